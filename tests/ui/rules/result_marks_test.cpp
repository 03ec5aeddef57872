// Which result boxes are marked green or red, and by which source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/calculation/blake2b_lengths.h"
#include "ui/rules/result_marks.h"

namespace {

using Kind = ui::ResultMark::Kind;
using engine::ExpectedDigest;

// Stand-alone digests of the right lengths; each constant uses its own digit, so only the pairs a
// case intends are equal.
const std::string kMd5(32, 'a');
const std::string kMd4(32, 'b');
const std::string kSha256(64, 'c');
const std::string kRipemd128(32, 'd');
const std::string kOther32(32, 'e');
const std::string kOther64(64, 'f');

// MD5, MD4, SHA-1 (not shown), SHA-256, and RIPEMD-128 in the other row.
std::vector<ui::ShownResult> Results() {
    // SHA-1's empty digest is how a result that is not shown is given; the enum below names these
    // five rows by index.
    return {{&digest::Md5Algorithm, kMd5},
            {&digest::Md4Algorithm, kMd4},
            {&digest::Sha1Algorithm, ""},
            {&digest::Sha256Algorithm, kSha256},
            {&digest::Ripemd128Algorithm, kRipemd128}};
}
// Rows equals the number of results, 5, and sizes the check on the returned marks.
enum { Md5, Md4, Sha1, Sha256, Other, Rows };

// A default mark is None with an empty source; Match and Mismatch set a source that the cases
// compare exactly.
const ui::ResultMark kNone{};
ui::ResultMark Match(const char* source) { return {Kind::Match, source}; }
ui::ResultMark Mismatch(const char* source) { return {Kind::Mismatch, source}; }

// Upper-cases the hex letters a to f only, leaving digits and other characters unchanged.
std::string Upper(std::string text) {
    for (char& c : text) c = char(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    return text;
}

// plain becomes plainFileDigests, beside and naming become besideFile and namingFile, and
// clipboard is the raw text. marks holds the expected mark for each of the five rows.
struct Case {
    const char* name;
    bool plain;
    std::vector<ExpectedDigest> beside;
    std::vector<ExpectedDigest> naming;
    std::string clipboard;
    std::vector<ui::ResultMark> marks;
};

TEST(ResultMarks, TheFirstSourceThatJudgesABoxDecidesIt) {
    const auto md5 = &digest::Md5Algorithm;
    const auto sha256 = &digest::Sha256Algorithm;
    const auto sha1 = &digest::Sha1Algorithm;
    // Sources are tried in order: lists beside the file, then digests named in lines, then a bare
    // clipboard digest. The first source with a digest for a row decides it, so in "the first
    // checksum file decides" the wrong MD5 in x.md5 makes the row red, although MD5SUMS holds the
    // right one.
    const Case cases[] = {
        {"a checksum file that matches", true, {{sha256, kSha256, "x.sha256"}}, {}, "",
         {kNone, kNone, kNone, Match("x.sha256"), kNone}},
        {"one that does not", true, {{sha256, kOther64, "x.sha256"}}, {}, "",
         {kNone, kNone, kNone, Mismatch("x.sha256"), kNone}},
        {"upper-case digits match", true, {{sha256, Upper(kSha256), "SHA256SUMS"}}, {}, "",
         {kNone, kNone, kNone, Match("SHA256SUMS"), kNone}},
        {"the first checksum file decides", true,
         {{md5, kOther32, "x.md5"}, {md5, kMd5, "MD5SUMS"}, {sha256, kSha256, "SHA256SUMS"}},
         {},
         "",
         {Mismatch("x.md5"), kNone, kNone, Match("SHA256SUMS"), kNone}},
        {"checksum files before the clipboard's lines", true, {{sha256, kSha256, "x.sha256"}},
         {{sha256, kOther64, ""}, {md5, kOther32, ""}}, "",
         {Mismatch(""), kNone, kNone, Match("x.sha256"), kNone}},
        {"a named line before a bare digest", true, {}, {{md5, kOther32, ""}}, kMd5,
         {Mismatch(""), kNone, kNone, kNone, kNone}},
        {"an untagged line marks the equal result of its length", true, {},
         {{nullptr, kMd4, ""}}, "", {kNone, Match(""), kNone, kNone, kNone}},
        {"an untagged line equal to none marks nothing while an algorithm of its length is not "
         "shown",
         true, {}, {{nullptr, kOther32, ""}}, "", {kNone, kNone, kNone, kNone, kNone}},
        {"a result not shown is never marked", true, {{sha1, std::string(40, '0'), "x.sha1"}},
         {{nullptr, std::string(40, '1'), ""}}, "", {kNone, kNone, kNone, kNone, kNone}},
        {"a bare digest marks the equal result", true, {}, {}, " " + Upper(kRipemd128) + "\r\n",
         {kNone, kNone, kNone, kNone, Match("")}},
        {"a bare digest equal to nothing marks nothing", true, {}, {}, kOther32,
         {kNone, kNone, kNone, kNone, kNone}},
        {"HMACs and texts: only a bare digest", false, {{sha256, kOther64, "x.sha256"}},
         {{md5, kOther32, ""}}, kMd5, {Match(""), kNone, kNone, kNone, kNone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::MarkSources sources;
        // With plainFileDigests false only the clipboard's bare digest judges, so in the last case
        // the wrong SHA-256 beside the file and the wrong named MD5 mark nothing.
        sources.plainFileDigests = c.plain;
        sources.besideFile = c.beside;
        sources.namingFile = c.naming;
        sources.clipboard = c.clipboard;
        // Results() is rebuilt for each case, and the marks come back one per result in the same
        // order.
        const std::vector<ui::ResultMark> marks = ui::JudgeResults(Results(), sources);
        ASSERT_EQ(marks.size(), std::size_t(Rows));
        for (int row = 0; row < Rows; ++row) {
            SCOPED_TRACE(row);
            // Kinds are compared as int so that a failure prints a number.
            EXPECT_EQ(int(marks[row].kind), int(c.marks[row].kind));
            EXPECT_EQ(marks[row].source, c.marks[row].source);
        }
    }
}

// A digest without its algorithm (an untagged line whose list's name does not
// give it, or a clipboard line) judges alike wherever it comes from: green
// where a result equals it, red only when every algorithm of its length is
// shown and none equals it.
TEST(ResultMarks, DigestsWithoutAnAlgorithmJudgeAlikeFromEverySource) {
    // 64 digits suit both BLAKE3 and SHA-256, 80 suit RIPEMD-320 and 128 suit BLAKE2b. The two
    // "other" strings have those lengths but equal no result.
    const std::string blake3(64, '3'), sha256(64, '2'), ripemd320(80, '4'), blake2b(128, '5');
    const std::string other64(64, '9'), other80(80, '9');
    struct UntaggedCase {
        const char* name;
        std::vector<ui::ShownResult> results;
        std::string expected;  // the untagged digest
        std::vector<Kind> marks;
    };
    // In the second case the 64-digit line could be BLAKE3's, which is not shown, so SHA-256 is
    // not marked red. In the third, RIPEMD-320 holds the only 80-digit result shown, so its
    // unequal result is red.
    const UntaggedCase cases[] = {
        {"CHECKSUMS with b3sum's line beside an intact file: BLAKE3 green, no red",
         {{&digest::Sha256Algorithm, sha256}, {&digest::Blake3Algorithm, blake3}},
         blake3,
         {Kind::None, Kind::Match}},
        {"b3sum's line and only SHA-256 shown: no red, it may be BLAKE3's",
         {{&digest::Sha256Algorithm, sha256}},
         blake3,
         {Kind::None}},
        {"a length only one algorithm has, shown and unequal: red",
         {{&digest::Ripemd320Algorithm, ripemd320}, {&digest::Sha256Algorithm, sha256}},
         other80,
         {Kind::Mismatch, Kind::None}},
        {"that algorithm equal: green",
         {{&digest::Ripemd320Algorithm, ripemd320}},
         ripemd320,
         {Kind::Match}},
        {"an empty result is never marked", {{&digest::Ripemd320Algorithm, ""}}, other80,
         {Kind::None}},
        {"no result of its length: nothing", {{&digest::Blake2bAlgorithm, blake2b}}, other64,
         {Kind::None}},
    };
    for (const UntaggedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Source 0 puts the digest in a list beside the file named "CHECKSUMS", and source 1 among
        // the clipboard's lines with an empty name; both must give the same kinds.
        for (int source = 0; source < 2; ++source) {
            ui::MarkSources sources;
            sources.plainFileDigests = true;
            const char* name = source == 0 ? "CHECKSUMS" : "";
            (source == 0 ? sources.besideFile : sources.namingFile)
                .push_back({nullptr, c.expected, name});
            const std::vector<ui::ResultMark> marks = ui::JudgeResults(c.results, sources);
            ASSERT_EQ(marks.size(), c.marks.size());
            for (std::size_t i = 0; i < marks.size(); ++i) {
                EXPECT_EQ(int(marks[i].kind), int(c.marks[i])) << "result " << i << ", source "
                                                               << (source == 0 ? name : "clipboard");
                if (c.marks[i] != Kind::None) {
                    // A mark carries the name of the source that gave it: "CHECKSUMS", or the
                    // empty clipboard name.
                    EXPECT_EQ(marks[i].source, name);
                }
            }
        }
    }
}

// A BLAKE2b of another length shares the 64-byte row, not its results.
TEST(ResultMarks, ABlake2bLengthIsAnotherAlgorithm) {
    ui::MarkSources sources;
    sources.plainFileDigests = true;
    const std::string shown(128, '1');
    sources.besideFile.push_back({&digest::Blake2bAlgorithm, shown, "x.b2"});
    const std::vector<ui::ShownResult> results = {{&digest::Blake2bAlgorithm, shown}};
    EXPECT_EQ(ui::JudgeResults(results, sources)[0].kind, Kind::Match);
    // Blake2bOfLength(32) with 64 hex digits, against a shown 128-digit BLAKE2b result, leaves the
    // box unmarked instead of red.
    sources.besideFile[0] = {engine::Blake2bOfLength(32), std::string(64, '1'), "x.b2"};
    EXPECT_EQ(ui::JudgeResults(results, sources)[0].kind, Kind::None);
}

}  // namespace
