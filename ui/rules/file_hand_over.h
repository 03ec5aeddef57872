// How files started one a process (Explorer runs a verb once per selected
// file) come together in one window: how long the first process collects,
// and what it takes from the others. Plain rules, without Windows.
#ifndef QUANDREL_UI_FILE_HAND_OVER_H
#define QUANDREL_UI_FILE_HAND_OVER_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ui {

// The moment in which the first process collects. It ends
// kFirstQuietMilliseconds after the first process's own start when no other
// file comes, so that one file opens its window at once. Once a second file
// has come the starts are a selection's, and the moment ends
// kQuietMilliseconds after the last arrival: a loaded machine may start the
// rest of the selection slowly. Never later than kLongestMilliseconds after
// the start, so that a steady stream of starts cannot keep the window from
// opening.
class CollectingMoment {
public:
    static constexpr std::uint64_t kFirstQuietMilliseconds = 400;
    static constexpr std::uint64_t kQuietMilliseconds = 1500;
    static constexpr std::uint64_t kLongestMilliseconds = 10000;

    explicit CollectingMoment(std::uint64_t start)
        : start_(start), end_(start + kFirstQuietMilliseconds) {}
    // A file came at `now`.
    void Arrived(std::uint64_t now);
    // When collecting ends, and how long is left of it at `now`.
    std::uint64_t End() const { return end_; }
    std::uint64_t Remaining(std::uint64_t now) const { return now >= end_ ? 0 : end_ - now; }

private:
    std::uint64_t start_;
    std::uint64_t end_;
};

// What one hand-over says: a file to add, and whether it came from the
// Compare verb (the window then opens on its "identical?" line).
struct HandedFile {
    std::string path;  // UTF-8
    bool compare = false;
};

// The kinds of hand-over, as the message's number gives them.
constexpr std::uintptr_t kHandedFileKind = 0x51464c31;     // a file
constexpr std::uintptr_t kHandedCompareKind = 0x51464c32;  // a file to compare

// The longest path a hand-over carries, in UTF-16 units.
constexpr std::size_t kLongestHandedPath = 32767;

// Reads a hand-over from another process as untrusted data: `kind` one of the
// two above, `bytes` a whole number of UTF-16 units (little-endian), at most
// kLongestHandedPath of them, well-formed (every surrogate paired), without
// NUL, and a full Windows path ("C:\...", "\\server\share\...", or either in
// the long form "\\?\..."). Nothing otherwise.
std::optional<HandedFile> ReadHandedFile(std::uintptr_t kind, const void* bytes,
                                         std::size_t size);

}  // namespace ui

#endif
