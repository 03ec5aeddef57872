#include "checksum_line.h"

namespace engine {

namespace {

using Kind = ChecksumLine::Kind;
using Mark = ChecksumLine::Mark;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::size_t HexRunFrom(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && IsHexDigit(text[end])) ++end;
    return end - start;
}

std::string LowerHex(std::string_view hex) {
    std::string out(hex);
    for (char& c : out) c = Lower(c);
    return out;
}

bool HasAny(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

// --- Writing ---------------------------------------------------------------

bool NeedsEscape(std::string_view name, LineStyle style) {
    if (style.end == LineEnd::Nul) return false;
    return HasAny(name, style.names == NameRule::Coreutils ? "\\\n\r" : "\n\r");
}

char EndOf(LineStyle style) { return style.end == LineEnd::Nul ? '\0' : '\n'; }

// --- Reading ---------------------------------------------------------------

// Undoes the escaping of a name: \\, \n and \r; anything else is malformed.
bool Unescape(std::string_view name, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            *out += name[i];
            continue;
        }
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

ChecksumLine Ignored() {
    ChecksumLine line;
    line.kind = Kind::Ignored;
    return line;
}

// HEX, one blank, an optional ' ' or '*' (the text or binary mark), NAME.
ChecksumLine ReadGnu(std::string_view text, std::size_t hexLength) {
    ChecksumLine line;
    line.kind = Kind::Gnu;
    line.hex = LowerHex(text.substr(0, hexLength));
    std::string_view rest = text.substr(hexLength + 1);
    if (rest.size() > 1 && (rest[0] == ' ' || rest[0] == '*')) {
        line.mark = rest[0] == '*' ? Mark::Binary : Mark::Text;
        rest.remove_prefix(1);
    }
    line.name = std::string(rest);
    return line;
}

bool StartsWithHmac(std::string_view tag) {
    constexpr std::string_view kPrefix = "hmac-";
    if (tag.size() <= kPrefix.size()) return false;
    for (std::size_t i = 0; i < kPrefix.size(); ++i) {
        if (Lower(tag[i]) != kPrefix[i]) return false;
    }
    return true;
}

// TAG, an optional space, (NAME), blanks, '=', blanks, HEX at the very end.
ChecksumLine ReadTagged(std::string_view text) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || open == 0) return Malformed();
    std::string_view tag = text.substr(0, open);
    if (tag.back() == ' ') tag.remove_suffix(1);
    if (tag.empty() || tag.find_first_of(" \t") != std::string_view::npos) return Malformed();

    std::size_t hexStart = text.size();
    while (hexStart > open && IsHexDigit(text[hexStart - 1])) --hexStart;
    std::size_t close = hexStart;
    while (close > open && IsBlank(text[close - 1])) --close;
    if (close == open || text[close - 1] != '=') return Malformed();
    --close;
    while (close > open && IsBlank(text[close - 1])) --close;
    if (close == open + 1 || text[close - 1] != ')') return Malformed();
    --close;

    ChecksumLine line;
    line.kind = Kind::Tagged;
    line.hmac = StartsWithHmac(tag);
    if (line.hmac) tag.remove_prefix(5);
    line.tag = std::string(tag);
    line.hex = LowerHex(text.substr(hexStart));
    line.name = std::string(text.substr(open + 1, close - open - 1));
    return line;
}

ChecksumLine ReadChecksums(std::string_view text) {
    if (text[0] == '#') return Ignored();
    while (!text.empty() && IsBlank(text[0])) text.remove_prefix(1);
    const bool escaped = !text.empty() && text[0] == '\\';
    if (escaped) text.remove_prefix(1);

    const std::size_t hexLength = HexRunFrom(text, 0);
    ChecksumLine line = hexLength > 0 && hexLength < text.size() && IsBlank(text[hexLength])
                            ? ReadGnu(text, hexLength)
                            : ReadTagged(text);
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

// NAME, blanks, the CRC-32 as 8 hex digits at the very end.
ChecksumLine ReadSfv(std::string_view text) {
    if (text[0] == ';') return Ignored();
    constexpr std::size_t kDigits = 8;
    std::size_t hexStart = text.size();
    while (hexStart > 0 && IsHexDigit(text[hexStart - 1])) --hexStart;
    if (text.size() - hexStart != kDigits) return Malformed();
    std::size_t nameEnd = hexStart;
    while (nameEnd > 0 && IsBlank(text[nameEnd - 1])) --nameEnd;
    if (nameEnd == hexStart || nameEnd == 0) return Malformed();

    ChecksumLine line;
    line.kind = Kind::Sfv;
    line.hex = LowerHex(text.substr(hexStart));
    line.name = std::string(text.substr(0, nameEnd));
    return line;
}

}  // namespace

std::string EscapedName(std::string_view name, bool carriageReturns) {
    std::string out;
    out.reserve(name.size() + 8);
    for (char c : name) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r' && carriageReturns) {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::string GnuLine(std::string_view hex, std::string_view name, bool binary, LineStyle style) {
    const bool escape = NeedsEscape(name, style);
    std::string line;
    if (escape) line += '\\';
    line.append(hex);
    line += binary ? " *" : "  ";
    line += escape ? EscapedName(name) : std::string(name);
    line += EndOf(style);
    return line;
}

std::string TaggedLine(std::string_view tag, std::string_view name, std::string_view hex,
                       LineStyle style) {
    const bool escape = NeedsEscape(name, style);
    std::string line;
    if (escape) line += '\\';
    line.append(tag);
    line += " (";
    line += escape ? EscapedName(name) : std::string(name);
    line += ") = ";
    line.append(hex);
    line += EndOf(style);
    return line;
}

ChecksumLine ReadChecksumLine(std::string_view line, ListFormat format, LineEnd end) {
    if (end == LineEnd::Newline && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return Ignored();
    if (line.find('\0') != std::string_view::npos) return Malformed();
    return format == ListFormat::Sfv ? ReadSfv(line) : ReadChecksums(line);
}

ChecksumListLines::ChecksumListLines(std::string_view content, LineEnd end)
    : rest_(content), end_(end == LineEnd::Nul ? '\0' : '\n') {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (rest_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        rest_.remove_prefix(kByteOrderMark.size());
    }
}

bool ChecksumListLines::Next(std::string_view* line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find(end_);
    *line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++number_;
    return true;
}

bool IsSfvFileName(std::string_view path) {
    constexpr std::string_view kExtension = ".sfv";
    if (path.size() < kExtension.size()) return false;
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        if (Lower(tail[i]) != kExtension[i]) return false;
    }
    return true;
}

}  // namespace engine
