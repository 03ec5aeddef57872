/*
 * Times how long the first process collects files that other processes hand over, and turns each
 * hand-over message into a checked UTF-8 path. CollectingMoment starts from the process's start
 * time, takes one Arrived call per file and answers Open and End. ReadHandedFile checks the kind,
 * size, UTF-16 form and path shape before decoding.
 */
#include "file_hand_over.h"

#include <algorithm>
#include <string_view>

#include "engine/files/text_decoding.h"

namespace ui {

namespace {

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// "C:\x", "\\server\share\x", "\\?\C:\x": a path that leads from a root, not
// from a current folder.
// Devices ("\\.\PhysicalDrive0") are no files.
bool IsFullWindowsPath(std::u16string_view path) {
    if (path.size() >= 3 && IsLetter(path[0]) && path[1] == u':' && IsSeparator(path[2])) {
        return true;
    }
    if (path.size() < 3 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return false;
    // Device paths after "\\.\" are refused; the long form "\\?\" must hold a drive path or
    // "UNC\server..." after its prefix.
    if (path.size() >= 4 && (path[2] == u'?' || path[2] == u'.') && IsSeparator(path[3])) {
        const std::u16string_view rest = path.substr(4);
        if (path[2] == u'.') return false;
        return IsFullWindowsPath(rest) || (rest.size() > 4 && (rest[0] == u'U' || rest[0] == u'u') &&
                                           (rest[1] == u'N' || rest[1] == u'n') &&
                                           (rest[2] == u'C' || rest[2] == u'c') &&
                                           IsSeparator(rest[3]) && !IsSeparator(rest[4]));
    }
    // A plain UNC path: two separators and then a server name, not a third separator or a leftover
    // "?" or ".".
    return !IsSeparator(path[2]) && path[2] != u'?' && path[2] != u'.';
}

}  // namespace

void CollectingMoment::Arrived(std::uint64_t now) {
    // Any arrival makes a selection, because the first process's own file is the other one.
    selection_ = true;
    last_ = std::max(last_, now);
    // Files that come before the window opens put the opening off.
    if (now < open_) {
        // Example: start 0, a file at 300 moves the opening from 400 to 700, never past 30000; a
        // file after the opening leaves it.
        open_ = std::max(open_, std::min(now + kOpenQuietMilliseconds, start_ + kLongestMilliseconds));
    }
}

std::uint64_t CollectingMoment::End() const {
    if (!selection_) return open_;
    // For a selection, collecting ends 3000 ms after the last file, at most 30000 ms after the
    // start, and never before the opening.
    return std::max(open_, std::min(last_ + kQuietMilliseconds, start_ + kLongestMilliseconds));
}

std::optional<HandedFile> ReadHandedFile(std::uintptr_t kind, const void* bytes,
                                         std::size_t size) {
    if (kind != kHandedFileKind && kind != kHandedCompareKind) return std::nullopt;
    if (bytes == nullptr || size == 0 || size % 2 != 0 || size / 2 > kLongestHandedPath) {
        return std::nullopt;
    }
    const auto* raw = static_cast<const unsigned char*>(bytes);
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Little-endian: the low byte comes first, whatever the host's byte order.
        units[i] = char16_t(raw[2 * i] | (raw[2 * i + 1] << 8));
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // A NUL or an unpaired surrogate refuses the whole message.
        if (unit == u'\0') return std::nullopt;
        if (unit >= 0xd800 && unit <= 0xdbff) {
            if (i + 1 == units.size() || units[i + 1] < 0xdc00 || units[i + 1] > 0xdfff) {
                return std::nullopt;
            }
            ++i;
        } else if (unit >= 0xdc00 && unit <= 0xdfff) {
            return std::nullopt;
        }
    }
    if (!IsFullWindowsPath(units)) return std::nullopt;
    HandedFile handed;
    engine::Utf16Decoder decoder(false);
    decoder.Decode(std::string_view(static_cast<const char*>(bytes), size), &handed.path);
    decoder.Finish(&handed.path);
    handed.compare = kind == kHandedCompareKind;
    return handed;
}

}  // namespace ui
