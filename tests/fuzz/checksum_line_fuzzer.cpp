// The console program's checksum-file lines. Any line read must be ignored
// exactly when it is empty or a comment, and otherwise give a digest of an
// even number of lower-case hex digits and a name; a line read, written again
// in its form and read back must give the same. Every line the program writes
// (plain or tagged, for any name and any digest) must read back as written.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/algorithms.h"
#include "cli/checksum_line.h"
#include "cli/format.h"
#include "fuzz_support.h"

namespace {

using cli::ChecksumLine;
using Kind = ChecksumLine::Kind;

std::string Shown(std::string_view text) {
    return '"' + std::string(text) + "\" (" + fuzzsupport::Hex(text.data(), text.size()) + ')';
}

bool operator==(const ChecksumLine& a, const ChecksumLine& b) {
    return a.kind == b.kind && a.tag == b.tag && a.hex == b.hex && a.name == b.name;
}

std::string Shown(const ChecksumLine& line) {
    static const char* const kKinds[] = {"ignored", "malformed", "plain", "tagged"};
    return std::string(kKinds[int(line.kind)]) + " tag " + Shown(line.tag) + " hex " +
           Shown(line.hex) + " name " + Shown(line.name);
}

// The written line without its newline, as a reader gets it.
ChecksumLine ReadWritten(const std::string& written) {
    FUZZ_CHECK(!written.empty() && written.back() == '\n', Shown(written));
    return cli::ParseChecksumLine(std::string_view(written).substr(0, written.size() - 1));
}

void CheckAnyLine(std::string_view text) {
    const ChecksumLine line = cli::ParseChecksumLine(text);
    const std::string where = Shown(text) + " read as " + Shown(line);
    std::string_view content = text;
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    const bool comment = content.empty() || content[0] == '#';
    FUZZ_CHECK((line.kind == Kind::Ignored) == comment, where);
    if (line.kind != Kind::Plain && line.kind != Kind::Tagged) return;

    FUZZ_CHECK(!line.hex.empty() && line.hex.size() % 2 == 0, where);
    FUZZ_CHECK(line.hex.find_first_not_of("0123456789abcdef") == std::string::npos, where);
    FUZZ_CHECK(!line.name.empty(), where);
    if (line.kind == Kind::Plain) {
        FUZZ_CHECK(line.tag.empty(), where);
        const ChecksumLine again = ReadWritten(cli::DigestLine(line.hex, line.name));
        FUZZ_CHECK(again == line, where + ", written and read again " + Shown(again));
        return;
    }
    FUZZ_CHECK(!line.tag.empty() && line.tag.find_first_of(" \t(") == std::string::npos, where);
    // Only the program's own tags are written again: a tag of hex digits
    // would read as a plain line.
    if (cli::FindByTag(line.tag) != nullptr) {
        const ChecksumLine again = ReadWritten(cli::TaggedLine(line.tag, line.name, line.hex));
        FUZZ_CHECK(again == line, where + ", written and read again " + Shown(again));
    }
}

void CheckWrittenLines(const cli::Algorithm& algorithm, const std::string& name,
                       const std::string& digest) {
    const std::string hex = fuzzsupport::Hex(digest);
    const std::string where = std::string(algorithm.tag) + ", name " + Shown(name) + ", hex " + hex;

    const std::string plain = cli::DigestLine(hex, name);
    const ChecksumLine readPlain = ReadWritten(plain);
    FUZZ_CHECK(readPlain == (ChecksumLine{Kind::Plain, "", hex, name}),
               where + ": " + Shown(plain) + " read as " + Shown(readPlain));

    const std::string tagged = cli::TaggedLine(algorithm.tag, name, hex);
    const ChecksumLine readTagged = ReadWritten(tagged);
    FUZZ_CHECK(readTagged == (ChecksumLine{Kind::Tagged, algorithm.tag, hex, name}),
               where + ": " + Shown(tagged) + " read as " + Shown(readTagged));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<cli::Algorithm>& algorithms = cli::AllAlgorithms();
    const cli::Algorithm& algorithm =
        algorithms[input.ConsumeIntegralInRange<std::size_t>(0, algorithms.size() - 1)];
    const std::string digest = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(1, 64));
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckAnyLine(text);
    if (!digest.empty() && !text.empty()) CheckWrittenLines(algorithm, text, digest);
    return 0;
}
