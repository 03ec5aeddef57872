/*
 * Reads and writes tagged lines of the form "TAG (NAME) = HEX". ReadTaggedForm parses the shape
 * without resolving the tag, so formats with tags of their own can reuse it. This format's Read
 * then looks the tag up with FindByTag. Write builds the line with TaggedLine, putting "HMAC-"
 * before the tag for HMAC entries. Writes accepts the Tagged form for any algorithm, and any form
 * for the BLAKE2b lengths.
 */
#include "tagged_format.h"

#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/blake2b_lengths.h"
#include "escaped_names.h"
#include "line_text.h"

namespace engine {

namespace {

using namespace linetext;
using Kind = ChecksumLine::Kind;

// The prefix is matched without regard to case. At least one character must follow it, so a bare
// "hmac-" is an ordinary tag.
bool StartsWithHmac(std::string_view tag) {
    constexpr std::string_view kPrefix = "hmac-";
    if (tag.size() <= kPrefix.size()) return false;
    for (std::size_t i = 0; i < kPrefix.size(); ++i) {
        if (Lower(tag[i]) != kPrefix[i]) return false;
    }
    return true;
}

LineReading Read(std::string_view text, LineEnd, ChecksumLine* out) {
    const LineReading reading = ReadTaggedForm(text, out);
    // An unknown tag stays a tagged line; the list says its algorithm is not supported.
    if (reading == LineReading::Read && out->kind == Kind::Tagged) {
        // The lookup happens here rather than in ReadTaggedForm so that wrapping formats can
        // resolve their own tags.
        out->algorithm = FindByTag(out->tag);
    }
    return reading;
}

// Any algorithm when asked for tags; the BLAKE2b lengths always, since their
// GNU lines would read as another algorithm of that length.
bool Writes(const digest::AlgorithmDescription& algorithm, LineForm form) {
    return form == LineForm::Tagged || IsBlake2bLength(algorithm);
}

bool Write(const LineToWrite& entry, LineStyle style, std::string* line, std::string* refusal) {
    if (RefusesName(entry.name, refusal)) return false;
    // An HMAC entry whose algorithm tag is SHA256 gets the tag "HMAC-SHA256".
    const std::string tag = (entry.hmac ? "HMAC-" : "") + std::string(entry.algorithm->tag);
    *line = TaggedLine(tag, entry.name, entry.hex, style);
    return true;
}

}  // namespace

LineReading ReadTaggedForm(std::string_view text, ChecksumLine* out) {
    text = WithoutLeadingBlanks(text);
    const bool escaped = !text.empty() && text[0] == '\\';
    if (escaped) text.remove_prefix(1);

    // TAG, an optional space, (NAME), blanks, '=', blanks, HEX at the very end.
    const std::size_t open = text.find('(');
    // Without a '(' there is no tag to name, and a '(' at the very start leaves the tag empty.
    if (open == std::string_view::npos || open == 0) return LineReading::NotMine;
    std::string_view tag = text.substr(0, open);
    // Removing a single space before '(' lets both "TAG (NAME)" and OpenSSL's "TAG(NAME)" read.
    // Any blank still left in the tag rejects the line.
    if (tag.back() == ' ') tag.remove_suffix(1);
    if (tag.empty() || tag.find_first_of(" \t") != std::string_view::npos) {
        return LineReading::NotMine;
    }
    // The line is parsed from its end, so the hex is the trailing run of hex digits.
    std::size_t hexStart = text.size();
    while (hexStart > open && IsHexDigit(text[hexStart - 1])) --hexStart;
    std::size_t close = hexStart;
    while (close > open && IsBlank(text[close - 1])) --close;
    // After the hex and any blanks, an '=' must come next.
    if (close == open || text[close - 1] != '=') return LineReading::NotMine;
    --close;
    while (close > open && IsBlank(text[close - 1])) --close;
    // The close == open + 1 test stops the '(' itself from being taken as ')'. Because parsing
    // runs from the end, "MD5 (a) = b) = 0123" reads the name "a) = b".
    if (close == open + 1 || text[close - 1] != ')') return LineReading::NotMine;
    --close;

    ChecksumLine line;
    line.kind = Kind::Tagged;
    line.hmac = StartsWithHmac(tag);
    // The five characters of "hmac-" are removed, and the rest of the tag keeps its own case.
    if (line.hmac) tag.remove_prefix(5);
    line.tag = std::string(tag);
    line.hex = LowerHex(text.substr(hexStart));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    // An empty name, missing hex, an odd number of digits or a bad escape still counts as a tagged
    // line, but the result is an empty ChecksumLine.
    if (name.empty() || line.hex.empty() || line.hex.size() % 2 != 0 ||
        (escaped && !UnescapeName(name, &line.name))) {
        *out = ChecksumLine{};
        return LineReading::Read;
    }
    if (!escaped) line.name = std::string(name);
    *out = std::move(line);
    return LineReading::Read;
}

std::string TaggedLine(std::string_view tag, std::string_view name, std::string_view hex,
                       LineStyle style) {
    const bool escape = NeedsEscape(name, style);
    std::string line;
    if (escape) line += '\\';
    line.append(tag);
    line += " (";
    line += escape ? EscapedName(name) : std::string(name);
    // Lines are always written in the spaced form, never in OpenSSL's unspaced one.
    line += ") = ";
    line.append(hex);
    line += LineEndOf(style);
    return line;
}

const ChecksumFormat kTaggedFormat = {"tagged", ListFormat::Checksums, Read, Writes, Write};

}  // namespace engine
