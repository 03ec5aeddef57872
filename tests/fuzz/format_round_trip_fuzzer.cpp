// Every checksum-file format, through the list the program reads and writes
// with: random names and digests of every algorithm, written by each format
// that takes them (and by the writer the program chooses for each form), under
// both name rules and either line end, then read back as a whole list fed in
// random pieces. Each entry must read back to exactly its name, digest and
// algorithm, or have been refused with a reason: never silently different.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/blake2b_lengths.h"
#include "engine/calculation/hasher.h"
#include "engine/checksum_files/checksum_list.h"
#include "engine/checksum_files/formats/checksum_format.h"
#include "fuzz_support.h"

namespace {

using engine::LineEnd;
using engine::LineForm;
using engine::LineStyle;
using engine::NameRule;
using Algorithm = digest::AlgorithmDescription;

std::string Shown(std::string_view text) {
    return '"' + std::string(text) + "\" (" + fuzzsupport::Hex(text.data(), text.size()) + ')';
}

struct Written {
    std::string name;
    std::string hex;
    bool hmac;
};

// The list's name and rules that tell the reader what the writer knew: the
// algorithm of untagged lines (by the list's name), a key for HMAC lines.
engine::ListRules RulesFor(const Algorithm& algorithm, bool hmac, LineEnd end) {
    // hmac: a key is given, so HMAC lines are entries.
    engine::ListRules rules;
    rules.algorithms = {&algorithm};
    rules.hmacKey = hmac;
    rules.end = end;
    return rules;
}

void CheckReadBack(const std::string& list, const std::string& listName,
                   const engine::ListRules& rules, const Algorithm& algorithm,
                   const std::vector<Written>& written, FuzzedDataProvider& input,
                   const std::string& where) {
    std::size_t given = 0;
    engine::ChecksumListReader reader(listName, rules, [&](std::string* piece, std::string*) {
        const std::size_t size = input.ConsumeIntegralInRange<std::size_t>(1, 64);
        *piece = list.substr(given, size);
        given += piece->size();
        return true;
    });
    std::size_t next = 0;
    while (true) {
        const engine::ChecksumListReader::Item item = reader.Next();
        if (item == engine::ChecksumListReader::Item::End) break;
        FUZZ_CHECK(item == engine::ChecksumListReader::Item::Entry,
                   where + ": list " + Shown(list) + " has a bad line " +
                       std::to_string(reader.badLine().line) + ": " + reader.badLine().problem);
        FUZZ_CHECK(next < written.size(), where + ": more entries than written in " + Shown(list));
        const engine::ListEntry& entry = reader.entry();
        const Written& want = written[next++];
        FUZZ_CHECK(entry.line == next, where + ": entry on line " + std::to_string(entry.line));
        FUZZ_CHECK(entry.name == want.name, where + ": name " + Shown(want.name) +
                                                " read back as " + Shown(entry.name) + " from " +
                                                Shown(list));
        FUZZ_CHECK(entry.hex == want.hex, where + ": digest " + want.hex + " read as " + entry.hex);
        FUZZ_CHECK(entry.algorithm == &algorithm,
                   where + ": " + algorithm.name + " read as " + entry.algorithm->name);
        FUZZ_CHECK(entry.hmac == want.hmac, where + ": HMAC flag changed");
    }
    FUZZ_CHECK(next == written.size(), where + ": " + std::to_string(written.size() - next) +
                                           " entries lost from " + Shown(list));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Every listed algorithm, and the BLAKE2b lengths lists ask for.
    const std::size_t choices = engine::ListedAlgorithms.size() + 4;
    const std::size_t pick = input.ConsumeIntegralInRange<std::size_t>(0, choices - 1);
    const Algorithm& algorithm =
        pick < engine::ListedAlgorithms.size()
            ? *engine::ListedAlgorithms[pick]
            : *engine::Blake2bOfLength(input.ConsumeIntegralInRange<std::size_t>(1, 63));
    const LineStyle style{input.ConsumeBool() ? NameRule::Coreutils : NameRule::Windows,
                          input.ConsumeBool() ? LineEnd::Nul : LineEnd::Newline};
    const bool binary = input.ConsumeBool();
    const bool hmac = input.ConsumeBool() && engine::AcceptsHmac(algorithm);
    // A format by its place in the list, or the writer the program picks for a form.
    const std::size_t formats = std::size(engine::ChecksumFormats);
    const std::size_t way = input.ConsumeIntegralInRange<std::size_t>(0, formats + 2);
    const LineForm forms[] = {LineForm::Plain, LineForm::Tagged, LineForm::Sfv};

    const int count = input.ConsumeIntegralInRange(1, 3);
    std::string list;
    std::vector<Written> written;
    std::string listName = "list";
    LineEnd end = style.end;
    for (int i = 0; i < count; ++i) {
        std::string name = input.ConsumeRandomLengthString(64);
        std::string hex = fuzzsupport::Hex(input.ConsumeBytesAsString(algorithm.digestSize));
        hex.resize(2 * algorithm.digestSize, '0');
        engine::LineToWrite entry{&algorithm, name, hex, false, binary};
        std::string line, refusal;
        bool ok;
        std::string where;
        if (way < formats) {
            const engine::ChecksumFormat& format = *engine::ChecksumFormats[way];
            where = std::string(format.name) + " format";
            // Each format writes the algorithms it is for (the .sfv one
            // refuses others), the tagged one any.
            if (&format == &engine::kXxhsumFormat && &algorithm != &digest::Xxh3_64Algorithm) {
                return 0;
            }
            if (&format == &engine::kGnuFormat && engine::IsBlake2bLength(algorithm)) return 0;
            entry.hmac = hmac && &format == &engine::kTaggedFormat;
            if (&format == &engine::kSfvFormat) {
                listName = "list.sfv";
                end = LineEnd::Newline;
            }
            ok = format.write(entry, style, &line, &refusal);
        } else {
            const LineForm form = forms[way - formats];
            where = "the writer for form " + std::to_string(way - formats);
            entry.hmac = hmac && form == LineForm::Tagged;
            if (form == LineForm::Sfv) {
                listName = "list.sfv";
                end = LineEnd::Newline;
            }
            ok = engine::WriteChecksumLine(entry, form, style, &line, &refusal);
        }
        where += ", " + std::string(algorithm.name) + ", line " + std::to_string(i + 1);
        if (!ok) {
            FUZZ_CHECK(!refusal.empty(), where + ": " + Shown(name) + " refused without a reason");
            continue;
        }
        list += line;
        written.push_back({name, hex, entry.hmac});
    }
    bool anyHmac = false;
    for (const Written& each : written) anyHmac = anyHmac || each.hmac;
    const std::string where =
        "algorithm " + std::string(algorithm.name) + ", way " + std::to_string(way);
    CheckReadBack(list, listName, RulesFor(algorithm, anyHmac, end), algorithm, written, input,
                  where);
    return 0;
}
