/*
 * Turns one checksum-file line into a ChecksumLine. ParseChecksumLine trims a trailing carriage
 * return, ignores empty and '#' lines, strips leading blanks and a leading backslash that marks an
 * escaped name, then takes the GNU form when a hex run is followed by a blank and the tagged form
 * otherwise. Either result must then carry a name and an even, non-empty run of hex digits, and an
 * escaped name must unescape; every rejection is the default value, whose kind is Malformed.
 */
#include "checksum_line.h"

#include <cctype>

namespace cli {

namespace {

using Kind = ChecksumLine::Kind;

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Length of the hex run starting at start; 0 when that character is not hex or start is the end of
// the text.
std::size_t HexRunFrom(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && IsHexDigit(text[end])) ++end;
    return end - start;
}

std::string LowerHex(std::string_view hex) {
    std::string out(hex);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Undoes the escaping of a name: \\, \n and \r; anything else is malformed.
bool Unescape(std::string_view name, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            *out += name[i];
            continue;
        }
        // A backslash ending the name has nothing to escape, so a name like "a\" is malformed.
        if (++i == name.size()) return false;
        switch (name[i]) {
            case '\\':
                *out += '\\';
                break;
            case 'n':
                *out += '\n';
                break;
            case 'r':
                *out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

ChecksumLine Malformed() { return {}; }

// HEX, one blank, an optional ' ' or '*' (the text or binary mark), NAME.
ChecksumLine ParsePlain(std::string_view text, std::size_t hexLength) {
    ChecksumLine line;
    line.kind = Kind::Plain;
    line.hex = LowerHex(text.substr(0, hexLength));
    // Skips exactly the one blank the caller found after the hex: "ab12  f" leaves " f", whose
    // leading mark is dropped to give "f". A mark that is the whole rest stays as the name.
    std::string_view rest = text.substr(hexLength + 1);
    if (!rest.empty() && (rest[0] == ' ' || rest[0] == '*') && rest.size() > 1) {
        rest.remove_prefix(1);
    }
    line.name = std::string(rest);
    return line;
}

// TAG, an optional space, (NAME), blanks, '=', blanks, HEX at the very end.
ChecksumLine ParseTagged(std::string_view text) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || open == 0) return Malformed();
    std::string_view tag = text.substr(0, open);
    if (tag.back() == ' ') tag.remove_suffix(1);
    if (tag.empty() || tag.find_first_of(" \t") != std::string_view::npos) return Malformed();

    // Scanned from the end, so a name holding ')' or '=' still parses. Trace "SHA256 (a b) = ff":
    // open 7, hexStart 15, back over the blank to '=' at 13, over the next blank to ')' at 11,
    // giving the name text[8..10] = "a b".
    std::size_t hexStart = text.size();
    while (hexStart > open && IsHexDigit(text[hexStart - 1])) --hexStart;
    std::size_t close = hexStart;
    while (close > open && IsBlank(text[close - 1])) --close;
    if (close == open || text[close - 1] != '=') return Malformed();
    --close;
    while (close > open && IsBlank(text[close - 1])) --close;
    // When close == open + 1, the character before close is the '(' itself, which must not be
    // taken for the closing parenthesis.
    if (close == open + 1 || text[close - 1] != ')') return Malformed();
    --close;

    ChecksumLine line;
    line.kind = Kind::Tagged;
    line.tag = std::string(tag);
    line.hex = LowerHex(text.substr(hexStart));
    line.name = std::string(text.substr(open + 1, close - open - 1));
    return line;
}

}  // namespace

ChecksumLine ParseChecksumLine(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // The '#' test comes before blanks are stripped, so "  # note" goes on to be parsed instead of
    // being ignored.
    if (text.empty() || text[0] == '#') return {Kind::Ignored, {}, {}, {}};
    while (!text.empty() && IsBlank(text[0])) text.remove_prefix(1);
    const bool escaped = !text.empty() && text[0] == '\\';
    if (escaped) text.remove_prefix(1);

    const std::size_t hexLength = HexRunFrom(text, 0);
    ChecksumLine line = hexLength > 0 && hexLength < text.size() && IsBlank(text[hexLength])
                            ? ParsePlain(text, hexLength)
                            : ParseTagged(text);
    // An odd digit count such as "abc" cannot spell whole bytes.
    if (line.kind == Kind::Malformed || line.name.empty() || line.hex.empty() ||
        line.hex.size() % 2 != 0) {
        return Malformed();
    }
    if (escaped) {
        std::string name;
        if (!Unescape(line.name, &name)) return Malformed();
        line.name = std::move(name);
    }
    return line;
}

}  // namespace cli
