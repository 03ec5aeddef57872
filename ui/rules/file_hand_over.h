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

// How long the first process collects. Its window opens once
// kOpenQuietMilliseconds pass without a file coming (its own start counts),
// so that one file, or a selection that came at once, shows at once. A
// selection (two files or more) goes on taking files into the open window
// until kQuietMilliseconds pass without one: a loaded machine may start the
// rest of a selection slowly. Never longer than kLongestMilliseconds after
// the start, so that a steady stream of starts cannot keep it open.
class CollectingMoment {
public:
    static constexpr std::uint64_t kOpenQuietMilliseconds = 400;
    static constexpr std::uint64_t kQuietMilliseconds = 3000;
    static constexpr std::uint64_t kLongestMilliseconds = 30000;

    explicit CollectingMoment(std::uint64_t start)
        : start_(start), last_(start), open_(start + kOpenQuietMilliseconds) {}
    // A file came at `now`.
    void Arrived(std::uint64_t now);
    // When the window opens (while no file comes).
    std::uint64_t Open() const { return open_; }
    // When collecting ends: at the opening for one file, later for a selection.
    std::uint64_t End() const;

private:
    std::uint64_t start_;
    std::uint64_t last_;
    std::uint64_t open_;
    bool selection_ = false;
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
