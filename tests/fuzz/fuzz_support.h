// Shared by the fuzz targets: memory laid out so that AddressSanitizer sees
// every access outside it, property checks that stop the run with a message,
// and hex text for comparisons.
#ifndef QUANDREL_TESTS_FUZZ_FUZZ_SUPPORT_H
#define QUANDREL_TESTS_FUZZ_FUZZ_SUPPORT_H

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzzsupport {

// Stops the run: libFuzzer saves the input that led here.
[[noreturn]] inline void Fail(const char* file, int line, const char* what,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property violated: %s\n%s\n", file, line, what, detail.c_str());
    std::abort();
}

}  // namespace fuzzsupport

#define FUZZ_CHECK(condition, detail)                                                    \
    do {                                                                                 \
        if (!(condition)) ::fuzzsupport::Fail(__FILE__, __LINE__, #condition, (detail)); \
    } while (false)

namespace fuzzsupport {

// `size` bytes that end exactly where their heap block ends, `offset` bytes
// past the block's start: AddressSanitizer reports any access past the end,
// the whole 8-byte units in front are poisoned, and the bytes in front keep a
// pattern that Intact() checks, so a write just before the start is seen too.
// Offsets 0 to 15 give every alignment.
class GuardedBytes {
public:
    GuardedBytes(std::size_t size, std::size_t offset, std::uint8_t fill = 0xA5)
        : block_(static_cast<std::uint8_t*>(std::malloc(offset + size))),
          offset_(offset),
          size_(size) {
        if (block_ == nullptr) std::abort();
        std::memset(block_, kHeadPattern, offset);
        std::memset(block_ + offset, fill, size);
        ASAN_POISON_MEMORY_REGION(block_, offset);
    }
    GuardedBytes(const void* bytes, std::size_t size, std::size_t offset)
        : GuardedBytes(size, offset) {
        if (size != 0) std::memcpy(data(), bytes, size);
    }
    ~GuardedBytes() {
        ASAN_UNPOISON_MEMORY_REGION(block_, offset_);
        std::free(block_);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    std::uint8_t* data() { return block_ + offset_; }
    const std::uint8_t* data() const { return block_ + offset_; }
    char* chars() { return reinterpret_cast<char*>(data()); }
    std::size_t size() const { return size_; }
    std::string str() const { return std::string(reinterpret_cast<const char*>(data()), size_); }

    // Whether nothing was written in front of the bytes.
    bool Intact() const {
        ASAN_UNPOISON_MEMORY_REGION(block_, offset_);
        bool intact = true;
        for (std::size_t i = 0; i < offset_; ++i) intact = intact && block_[i] == kHeadPattern;
        ASAN_POISON_MEMORY_REGION(block_, offset_);
        return intact;
    }

private:
    static constexpr std::uint8_t kHeadPattern = 0xC3;
    std::uint8_t* block_;
    std::size_t offset_;
    std::size_t size_;
};

inline std::string Hex(const void* bytes, std::size_t count, bool upperCase = false) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[in[i] >> 4];
        text += digits[in[i] & 15];
    }
    return text;
}

inline std::string Hex(const std::string& bytes, bool upperCase = false) {
    return Hex(bytes.data(), bytes.size(), upperCase);
}

}  // namespace fuzzsupport

#endif
