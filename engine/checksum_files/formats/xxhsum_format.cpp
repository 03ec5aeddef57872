// xxhsum's own forms besides its GNU and tagged lines: "XXH3_HEX  NAME", as
// xxhsum 0.8.2 writes XXH3 so that it cannot read as XXH64, and the
// little-endian tags of --little-endian ("XXH64_LE (NAME) = HEX"), read back
// as the digest's usual order. XXH3 is written as xxhsum -H3 of Debian's
// 0.8.1 writes it, "XXH3 (NAME) = HEX", which both versions read back.
#include "checksum_format.h"
#include "engine/calculation/algorithm_names.h"
#include "escaped_names.h"
#include "gnu_format.h"
#include "tagged_format.h"

namespace engine {

namespace {

using Kind = ChecksumLine::Kind;

constexpr std::string_view kXxh3Prefix = "XXH3_";
constexpr std::string_view kLittleEndian = "_LE";

const digest::AlgorithmDescription* const kXxhAlgorithms[] = {
    &digest::Xxh32Algorithm, &digest::Xxh64Algorithm, &digest::Xxh3_64Algorithm,
    &digest::Xxh128Algorithm};

std::string ReversedBytes(std::string_view hex) {
    std::string out;
    for (std::size_t at = hex.size(); at >= 2; at -= 2) out.append(hex.substr(at - 2, 2));
    return out;
}

LineReading ReadPrefixed(std::string_view text, ChecksumLine* out) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    const bool escaped = at < text.size() && text[at] == '\\';
    if (escaped) ++at;
    if (text.substr(at, kXxh3Prefix.size()) != kXxh3Prefix) return LineReading::NotMine;
    std::string rest = escaped ? "\\" : "";
    rest.append(text.substr(at + kXxh3Prefix.size()));
    const LineReading reading = ReadGnuForm(rest, out);
    if (reading != LineReading::Read) return reading;
    if (out->kind == Kind::Gnu) out->algorithm = &digest::Xxh3_64Algorithm;
    return reading;
}

LineReading ReadLittleEndian(std::string_view text, ChecksumLine* out) {
    ChecksumLine line;
    if (ReadTaggedForm(text, &line) != LineReading::Read || line.kind != Kind::Tagged ||
        line.hmac || line.tag.size() <= kLittleEndian.size() ||
        line.tag.compare(line.tag.size() - kLittleEndian.size(), kLittleEndian.size(),
                         kLittleEndian) != 0) {
        return LineReading::NotMine;
    }
    const std::string base = line.tag.substr(0, line.tag.size() - kLittleEndian.size());
    for (const digest::AlgorithmDescription* algorithm : kXxhAlgorithms) {
        if (base != algorithm->tag) continue;
        line.tag = base;
        line.algorithm = algorithm;
        line.hex = ReversedBytes(line.hex);
        *out = std::move(line);
        return LineReading::Read;
    }
    return LineReading::NotMine;
}

LineReading Read(std::string_view text, LineEnd, ChecksumLine* out) {
    const LineReading prefixed = ReadPrefixed(text, out);
    if (prefixed != LineReading::NotMine) return prefixed;
    return ReadLittleEndian(text, out);
}

// XXH3's GNU line would read as XXH64 in xxhsum: its tagged line instead.
bool Writes(const digest::AlgorithmDescription& algorithm, LineForm form) {
    return form != LineForm::Tagged && &algorithm == &digest::Xxh3_64Algorithm;
}

bool Write(const LineToWrite& entry, LineStyle style, std::string* line, std::string* refusal) {
    if (RefusesName(entry.name, refusal)) return false;
    *line = TaggedLine(entry.algorithm->tag, entry.name, entry.hex, style);
    return true;
}

}  // namespace

const ChecksumFormat kXxhsumFormat = {"xxhsum", ListFormat::Checksums, Read, Writes, Write};

}  // namespace engine
