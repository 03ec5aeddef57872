/*
 * Reads and writes GNU checksum lines. Read passes the line straight to ReadGnuForm, which other
 * formats also call for their own prefixes. Writes accepts every form except Tagged, as long as
 * the algorithm is not one of the BLAKE2b lengths. Write refuses names that cannot be written and
 * then builds the text with GnuLine. kGnuFormat bundles these into a single ChecksumFormat.
 */
#include "gnu_format.h"

#include "engine/calculation/blake2b_lengths.h"
#include "escaped_names.h"
#include "line_text.h"

namespace engine {

namespace {

using namespace linetext;
using Kind = ChecksumLine::Kind;
using Mark = ChecksumLine::Mark;

LineReading Read(std::string_view line, LineEnd, ChecksumLine* out) {
    return ReadGnuForm(line, out);
}

// Every plain line but of the BLAKE2b lengths, which a GNU line would give
// another algorithm of that length.
bool Writes(const digest::AlgorithmDescription& algorithm, LineForm form) {
    return form != LineForm::Tagged && !IsBlake2bLength(algorithm);
}

bool Write(const LineToWrite& entry, LineStyle style, std::string* line, std::string* refusal) {
    // RefusesName has already put the reason into `refusal`.
    if (RefusesName(entry.name, refusal)) return false;
    *line = GnuLine(entry.hex, entry.name, entry.binary, style);
    return true;
}

}  // namespace

LineReading ReadGnuForm(std::string_view text, ChecksumLine* out) {
    // Leading blanks are skipped before the optional escape backslash is looked for.
    text = WithoutLeadingBlanks(text);
    const bool escaped = !text.empty() && text[0] == '\\';
    if (escaped) text.remove_prefix(1);
    const std::size_t hexLength = HexRunFrom(text, 0);
    // For "d41d8cd9  f", the hex run is 8 characters long and is followed by a blank. A line with
    // no hex, or one that is only hex, is left to other formats.
    if (hexLength == 0 || hexLength == text.size() || !IsBlank(text[hexLength])) {
        return LineReading::NotMine;
    }
    // HEX, one blank, an optional ' ' or '*' (the text or binary mark), NAME.
    ChecksumLine line;
    line.kind = Kind::Gnu;
    line.hex = LowerHex(text.substr(0, hexLength));
    std::string_view rest = text.substr(hexLength + 1);
    // Requiring more than one character keeps a one-character name from being taken as a mark. In
    // "HEX *", the rest is "*", which becomes the name.
    if (rest.size() > 1 && (rest[0] == ' ' || rest[0] == '*')) {
        line.mark = rest[0] == '*' ? Mark::Binary : Mark::Text;
        rest.remove_prefix(1);
    }
    // An empty name or an odd number of digits still counts as this format's line, but it gives an
    // empty ChecksumLine rather than an entry.
    if (rest.empty() || line.hex.size() % 2 != 0) {
        *out = ChecksumLine{};
        return LineReading::Read;
    }
    if (!escaped) {
        line.name = std::string(rest);
    } else if (!UnescapeName(rest, &line.name)) {
        *out = ChecksumLine{};
        // A malformed escape empties the result in the same way.
        return LineReading::Read;
    }
    *out = std::move(line);
    return LineReading::Read;
}

std::string GnuLine(std::string_view hex, std::string_view name, bool binary, LineStyle style) {
    // Escaping is decided on the raw name; the leading backslash then tells readers to unescape
    // it.
    const bool escape = NeedsEscape(name, style);
    std::string line;
    if (escape) line += '\\';
    line.append(hex);
    // These two characters match what the reader expects: one blank, then the space or '*' mark.
    line += binary ? " *" : "  ";
    line += escape ? EscapedName(name) : std::string(name);
    line += LineEndOf(style);
    return line;
}

const ChecksumFormat kGnuFormat = {"GNU", ListFormat::Checksums, Read, Writes, Write};

}  // namespace engine
