/*
 * Decides whether clipboard text confirms a computed hex digest. The text is trimmed of ASCII
 * white space, then it matches when it equals the digest ignoring ASCII case, or when it is a
 * single checksum line whose hex field does. Two line shapes are read: "HEX  name" or "HEX *name",
 * with an optional leading backslash, and "NAME (name) = HEX".
 */
#include "clipboard_match.h"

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

// Only ASCII letters fold; other bytes, UTF-8 included, compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The hex field of one checksum line; empty when the line has none.
std::string_view ChecksumLineHex(std::string_view line) {
    // Text of several lines has no single hex field, so it only matches as a whole.
    if (line.find_first_of("\r\n") != std::string_view::npos) return {};

    // "HEX  name" or "HEX *name".
    const std::size_t space = line.find(' ');
    // At least one name character must follow the two-character separator: "ab  x" gives space 2
    // and 4 < 5, but "ab  " fails.
    if (space != std::string_view::npos && space + 2 < line.size() &&
        (line[space + 1] == ' ' || line[space + 1] == '*')) {
        std::string_view hex = line.substr(0, space);
        if (!hex.empty() && hex.front() == '\\') hex.remove_prefix(1);
        return hex;
    }

    // "NAME (name) = HEX".
    const std::size_t equals = line.rfind(" = ");
    if (equals == std::string_view::npos) return {};
    const std::string_view head = line.substr(0, equals);
    const std::size_t open = head.find(" (");
    // A name must come before " (", and the part before " = " must end with ')'.
    if (open == 0 || open == std::string_view::npos || head.back() != ')') return {};
    return line.substr(equals + 3);
}

}  // namespace

bool MatchesClipboard(std::string_view result, std::string_view clipboard) {
    // An empty result never matches, not even an empty clipboard.
    if (result.empty()) return false;
    const std::string_view text = Trim(clipboard);
    return EqualIgnoringCase(result, text) || EqualIgnoringCase(result, ChecksumLineHex(text));
}

}  // namespace ui
