// The small text rules every checksum-line format shares.
#ifndef QUANDREL_ENGINE_LINE_TEXT_H
#define QUANDREL_ENGINE_LINE_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::linetext {

// Both cases are accepted; LowerHex normalises the digits afterwards.
inline bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// Only ASCII A–Z is changed. Other bytes, including those of UTF-8 names, pass through unchanged.
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
inline char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The number of hex digits from `start` on.
inline std::size_t HexRunFrom(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && IsHexDigit(text[end])) ++end;
    // For "ab12 x" from 0 this gives 4. It gives 0 when `start` is at the end or on a non-hex
    // character.
    return end - start;
}

inline std::string LowerHex(std::string_view hex) {
    std::string out(hex);
    for (char& c : out) c = Lower(c);
    return out;
}

// Only spaces and tabs count as blanks; newlines are not stripped.
inline std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

}  // namespace engine::linetext

#endif
