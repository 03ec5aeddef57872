// Checksum-file lines. Any line read must be ignored exactly when it is empty
// or a comment (a NUL in a comment too), be malformed when it holds a NUL
// otherwise, and else give a digest
// of an even number of lower-case hex digits and a name; a line read,
// written again in its form and read back must give the same. Every line
// written (GNU with either mark, or tagged, plain or HMAC; under both name
// rules; newline- or NUL-terminated) must read back as written.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/calculation/algorithm_names.h"
#include "engine/checksum_files/checksum_line.h"
#include "fuzz_support.h"

namespace {

using engine::ChecksumLine;
using engine::LineEnd;
using engine::LineStyle;
using engine::ListFormat;
using engine::NameRule;
using Kind = ChecksumLine::Kind;
using Mark = ChecksumLine::Mark;

constexpr NameRule kRules[] = {NameRule::Coreutils, NameRule::Windows};
constexpr LineEnd kEnds[] = {LineEnd::Newline, LineEnd::Nul};

std::string Shown(std::string_view text) {
    return '"' + std::string(text) + "\" (" + fuzzsupport::Hex(text.data(), text.size()) + ')';
}

bool operator==(const ChecksumLine& a, const ChecksumLine& b) {
    return a.kind == b.kind && a.tag == b.tag && a.hmac == b.hmac && a.hex == b.hex &&
           a.name == b.name && a.mark == b.mark;
}

std::string Shown(const ChecksumLine& line) {
    static const char* const kKinds[] = {"ignored", "malformed", "gnu", "tagged", "sfv"};
    static const char* const kMarks[] = {"none", "text", "binary"};
    return std::string(kKinds[int(line.kind)]) + (line.hmac ? " hmac" : "") + " tag " +
           Shown(line.tag) + " hex " + Shown(line.hex) + " name " + Shown(line.name) + " mark " +
           kMarks[int(line.mark)];
}

// The written line without its line end, as a reader gets it.
ChecksumLine ReadWritten(const std::string& written, LineEnd end) {
    const char last = end == LineEnd::Nul ? '\0' : '\n';
    FUZZ_CHECK(!written.empty() && written.back() == last, Shown(written));
    return engine::ReadChecksumLine(std::string_view(written).substr(0, written.size() - 1),
                                    ListFormat::Checksums, end);
}

void CheckAnyLine(std::string_view text, ListFormat format, LineEnd end) {
    const ChecksumLine line = engine::ReadChecksumLine(text, format, end);
    const std::string where = Shown(text) + (format == ListFormat::Sfv ? " (sfv" : " (list") +
                              (end == LineEnd::Nul ? ", NUL)" : ")") + " read as " + Shown(line);
    std::string_view content = text;
    if (end == LineEnd::Newline && !content.empty() && content.back() == '\r') {
        content.remove_suffix(1);
    }
    const bool hasNul = content.find('\0') != std::string_view::npos;
    const char commentMark = format == ListFormat::Sfv ? ';' : '#';
    const bool ignored = content.empty() || content[0] == commentMark;
    FUZZ_CHECK((line.kind == Kind::Ignored) == ignored, where);
    if (hasNul && !ignored) FUZZ_CHECK(line.kind == Kind::Malformed, where);
    if (line.kind == Kind::Ignored || line.kind == Kind::Malformed) return;

    FUZZ_CHECK(!line.hex.empty() && line.hex.size() % 2 == 0, where);
    FUZZ_CHECK(line.hex.find_first_not_of("0123456789abcdef") == std::string::npos, where);
    FUZZ_CHECK(!line.name.empty(), where);
    FUZZ_CHECK((line.kind == Kind::Sfv) == (format == ListFormat::Sfv), where);
    if (line.kind == Kind::Sfv) {
        FUZZ_CHECK(line.hex.size() == 8 && line.tag.empty() && !line.hmac, where);
        return;
    }
    if (line.kind == Kind::Gnu) {
        FUZZ_CHECK(line.tag.empty() && !line.hmac, where);
        // Written again with the mark it had (a text mark when it had none).
        ChecksumLine expected = line;
        if (expected.mark == Mark::None) expected.mark = Mark::Text;
        for (NameRule rule : kRules) {
            const std::string written =
                engine::GnuLine(line.hex, line.name, line.binary(), LineStyle{rule, end});
            const ChecksumLine again = ReadWritten(written, end);
            FUZZ_CHECK(again == expected,
                       where + ", written " + Shown(written) + " and read again " + Shown(again));
        }
        return;
    }
    FUZZ_CHECK(line.mark == Mark::None, where);
    FUZZ_CHECK(!line.tag.empty() && line.tag.find_first_of(" \t(") == std::string::npos, where);
    // Only the program's own tags are written again: a tag of hex digits
    // would read as a GNU line, one starting with '#' as a comment.
    if (engine::FindByTag(line.tag) == nullptr) return;
    const std::string tag = (line.hmac ? "HMAC-" : "") + line.tag;
    for (NameRule rule : kRules) {
        const std::string written =
            engine::TaggedLine(tag, line.name, line.hex, LineStyle{rule, end});
        const ChecksumLine again = ReadWritten(written, end);
        FUZZ_CHECK(again == line,
                   where + ", written " + Shown(written) + " and read again " + Shown(again));
    }
}

ChecksumLine Expected(Kind kind, std::string tag, bool hmac, std::string hex, std::string name,
                      Mark mark) {
    ChecksumLine line;
    line.kind = kind;
    line.tag = std::move(tag);
    line.hmac = hmac;
    line.hex = std::move(hex);
    line.name = std::move(name);
    line.mark = mark;
    return line;
}

void CheckWrittenLines(const digest::AlgorithmDescription& algorithm, const std::string& name,
                       const std::string& digest) {
    const std::string hex = fuzzsupport::Hex(digest);
    const std::string where = std::string(algorithm.tag) + ", name " + Shown(name) + ", hex " + hex;
    for (NameRule rule : kRules) {
        for (LineEnd end : kEnds) {
            const LineStyle style{rule, end};
            for (bool binary : {false, true}) {
                const std::string written = engine::GnuLine(hex, name, binary, style);
                const ChecksumLine read = ReadWritten(written, end);
                FUZZ_CHECK(read == Expected(Kind::Gnu, "", false, hex, name,
                                            binary ? Mark::Binary : Mark::Text),
                           where + ": " + Shown(written) + " read as " + Shown(read));
            }
            for (bool hmac : {false, true}) {
                const std::string tag = std::string(hmac ? "HMAC-" : "") + algorithm.tag;
                const std::string written = engine::TaggedLine(tag, name, hex, style);
                const ChecksumLine read = ReadWritten(written, end);
                FUZZ_CHECK(
                    read == Expected(Kind::Tagged, algorithm.tag, hmac, hex, name, Mark::None),
                    where + ": " + Shown(written) + " read as " + Shown(read));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const engine::AlgorithmList& algorithms = engine::ListedAlgorithms;
    const digest::AlgorithmDescription& algorithm =
        *algorithms[input.ConsumeIntegralInRange<std::size_t>(0, algorithms.size() - 1)];
    const std::string digest = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(1, 64));
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckAnyLine(text, ListFormat::Checksums, LineEnd::Newline);
    CheckAnyLine(text, ListFormat::Checksums, LineEnd::Nul);
    CheckAnyLine(text, ListFormat::Sfv, LineEnd::Newline);
    // Names hold no NUL: it ends a record, and a line holding one is malformed.
    if (!digest.empty() && !text.empty() && text.find('\0') == std::string::npos) {
        CheckWrittenLines(algorithm, text, digest);
    }
    return 0;
}
