// .sfv lines (Simple File Verification): "NAME CRC32" with the CRC-32 in
// eight hex digits at the very end, ';' starting a comment. Read in lists
// named .sfv only.
#include "checksum_format.h"
#include "escaped_names.h"
#include "line_text.h"

namespace engine {

namespace {

using namespace linetext;
using Kind = ChecksumLine::Kind;

constexpr std::size_t kDigits = 8;

// NAME, blanks, the CRC-32 as 8 hex digits at the very end.
LineReading Read(std::string_view text, LineEnd, ChecksumLine* out) {
    *out = ChecksumLine{};
    std::size_t hexStart = text.size();
    while (hexStart > 0 && IsHexDigit(text[hexStart - 1])) --hexStart;
    if (text.size() - hexStart != kDigits) return LineReading::Read;
    std::size_t nameEnd = hexStart;
    while (nameEnd > 0 && IsBlank(text[nameEnd - 1])) --nameEnd;
    if (nameEnd == hexStart || nameEnd == 0) return LineReading::Read;
    out->kind = Kind::Sfv;
    out->hex = LowerHex(text.substr(hexStart));
    out->name = std::string(text.substr(0, nameEnd));
    out->algorithm = &digest::Crc32Algorithm;
    return LineReading::Read;
}

// Every line of a file named .sfv, which its readers take for CRC-32s only.
bool Writes(const digest::AlgorithmDescription&, LineForm form) { return form == LineForm::Sfv; }

// Why an .sfv line cannot hold `name` so that it reads back the same, or
// nothing when it can.
std::string_view SfvRefusal(std::string_view name) {
    const std::string_view unwritable = UnwritableName(name);
    if (!unwritable.empty()) return unwritable;
    if (name.front() == ';') {
        return "an .sfv line cannot hold a name that starts with ';', which makes it a comment";
    }
    if (name.find_first_of("\n\r") != std::string_view::npos) {
        return "an .sfv line cannot hold a name with a line break";
    }
    if (IsBlank(name.back())) {
        return "an .sfv line cannot hold a name that ends in a blank, which its readers drop";
    }
    // A byte-order mark (UTF-8, UTF-16) at the start of a list is taken as the list's encoding.
    for (std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (name.substr(0, mark.size()) == mark) {
            return "an .sfv line cannot hold a name that starts with a byte-order mark";
        }
    }
    return {};
}

bool Write(const LineToWrite& entry, LineStyle, std::string* line, std::string* refusal) {
    if (entry.algorithm != &digest::Crc32Algorithm || entry.hmac) {
        *refusal = "an .sfv file holds CRC-32 digests only";
        return false;
    }
    const std::string_view problem = SfvRefusal(entry.name);
    if (!problem.empty()) {
        *refusal = std::string(problem) +
                   " (a checksum file named .crc32 gets sha256sum-style lines, which can hold it)";
        return false;
    }
    *line = std::string(entry.name);
    *line += ' ';
    for (char c : entry.hex) *line += Upper(c);
    *line += '\n';  // .sfv lists know no other line end
    return true;
}

}  // namespace

const ChecksumFormat kSfvFormat = {".sfv", ListFormat::Sfv, Read, Writes, Write};

}  // namespace engine
