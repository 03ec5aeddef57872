/*
 * Decides whether clipboard text stands for a shown result. The trimmed text is compared, letter
 * case aside, first as a whole and then as the hex field of one checksum line that the engine
 * reads.
 */
#include "clipboard_match.h"

#include <string>

#include "engine/checksum_files/checksum_line.h"

namespace ui {

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The hex field of one checksum line as md5sum, sha256sum (with their text
// or binary mark) or BSD tools write it; empty for anything else.
std::string ChecksumLineHex(std::string_view line) {
    // Trimmed text that still holds a line break spans several lines, so it is no single checksum
    // line.
    if (line.find_first_of("\r\n") != std::string_view::npos) return {};
    engine::ChecksumLine read = engine::ReadChecksumLine(line);
    // A GNU line counts only with its text or binary mark, while a tagged line counts as the
    // engine reads it.
    const bool gnu = read.kind == engine::ChecksumLine::Kind::Gnu &&
                     read.mark != engine::ChecksumLine::Mark::None;
    if (!gnu && read.kind != engine::ChecksumLine::Kind::Tagged) return {};
    return std::move(read.hex);
}

}  // namespace

bool MatchesClipboard(std::string_view result, std::string_view clipboard) {
    if (result.empty()) return false;
    const std::string_view text = Trim(clipboard);
    // Text that is not such a line yields an empty hex field, which never equals the result, since
    // an empty result was refused above.
    return EqualIgnoringCase(result, text) || EqualIgnoringCase(result, ChecksumLineHex(text));
}

}  // namespace ui
