// Reading a mapped file's bytes where they lie. Touching a page of a mapping
// whose file has shrunk since, or whose disk fails, raises a fault (SIGBUS,
// EXCEPTION_IN_PAGE_ERROR) that would end the process; inside ReadMapped it
// ends only that read.
#ifndef QUANDREL_ENGINE_MAPPED_READ_H
#define QUANDREL_ENGINE_MAPPED_READ_H

#include <cstddef>
#include <cstdint>

namespace engine {

// Runs `read(context)`, which may touch the `length` mapped bytes at `bytes`.
// Returns 0, or the system's error code when touching them faulted: `read`
// was then broken off where it stood, its frames left without unwinding, so
// it must own nothing that needs a destructor. A fault anywhere else keeps
// the course it would have taken without this. Any thread, any number at
// once; exceptions from `read` pass through.
int ReadMapped(const std::uint8_t* bytes, std::size_t length, void (*read)(void*), void* context);

// The same for any callable.
template <class Read>
int ReadMapped(const std::uint8_t* bytes, std::size_t length, Read& read) {
    return ReadMapped(
        bytes, length, [](void* context) { (*static_cast<Read*>(context))(); }, &read);
}

namespace detail {

// What both platforms' ReadMapped do once the landing is set: `current` (the
// thread's guard) points at `guard` while `read` runs, and is cleared
// however it ends. Reads are never nested.
template <class Guard>
void RunGuarded(Guard*& current, Guard& guard, void (*read)(void*), void* context) {
    current = &guard;
    try {
        read(context);
    } catch (...) {
        current = nullptr;
        throw;
    }
    current = nullptr;
}

}  // namespace detail

}  // namespace engine

#endif
