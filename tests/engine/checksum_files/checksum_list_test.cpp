// Whole checksum lists: which file, algorithm and digest each line of every
// kind of list stands for, which lines are bad and why; where listed names
// lead; and the files and lines written for one algorithm reading back.
#include "engine/checksum_files/checksum_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/blake2b_lengths.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Algorithm = digest::AlgorithmDescription;
using engine::LineEnd;
using engine::ListRules;

// Digests of the right lengths; the reader never computes them.
std::string Hex(std::size_t digits, char digit = 'a') { return std::string(digits, digit); }

// One expected entry: its 1-based line in the list, the name after unescaping, the algorithm
// compared by pointer identity, whether it is an HMAC, and the digest in lower case.
struct Entry {
    std::size_t line;
    std::string name;
    const Algorithm* algorithm;
    bool hmac;
    std::string hex;
};
// An expected bad line, by number. ExpectList requires an empty problem when problemStart is
// empty, and otherwise only that the problem text begins with it.
struct Bad {
    std::size_t line;
    std::string problemStart;  // empty: improperly formatted
};
// One list to read. what labels the trace, and listName is passed as the list's file name, which
// can decide the algorithm. entries and bad must both match in order.
struct ListCase {
    const char* what;
    std::string content;
    std::string listName;
    ListRules rules;
    std::vector<Entry> entries;
    std::vector<Bad> bad;
};

// Rules as with -a: GNU lines are matched by digest length against only these algorithms, and key
// additionally sets hmacKey.
ListRules WithAlgorithms(std::vector<const Algorithm*> algorithms, bool key = false) {
    ListRules rules;
    rules.algorithms = std::move(algorithms);
    rules.hmacKey = key;
    return rules;
}

// With hmacKey, untagged lines are read as HMACs and HMAC- tags are accepted, while plain tags
// stay plain, as the cases below expect.
ListRules WithKey() {
    ListRules rules;
    rules.hmacKey = true;
    return rules;
}

// With taggedHmacKey, only lines tagged HMAC- are HMACs; untagged lines stay plain digests.
ListRules WithKeyForTaggedLines() {
    ListRules rules;
    rules.taggedHmacKey = true;
    return rules;
}

// Lines end at NUL instead of a line feed, so a name can hold LF.
ListRules NulEnded() {
    ListRules rules;
    rules.end = LineEnd::Nul;
    return rules;
}

// The list reads as the case says: its entries, and its bad lines with the
// start of their problem.
void ExpectList(const ListCase& c) {
    // Counts are asserted before indexing, so a short result stops the check instead of reading
    // past the end of a vector.
    SCOPED_TRACE(c.what);
    const engine::ChecksumList list = engine::ReadChecksumList(c.content, c.listName, c.rules);
    ASSERT_EQ(list.entries.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const engine::ListEntry& got = list.entries[i];
        const Entry& want = c.entries[i];
        EXPECT_EQ(got.line, want.line) << i;
        EXPECT_EQ(got.name, want.name) << i;
        EXPECT_EQ(got.algorithm, want.algorithm)
            << i << ": " << (got.algorithm ? got.algorithm->name : "null");
        EXPECT_EQ(got.hmac, want.hmac) << i;
        EXPECT_EQ(got.hex, want.hex) << i;
    }
    ASSERT_EQ(list.badLines.size(), c.bad.size());
    for (std::size_t i = 0; i < c.bad.size(); ++i) {
        EXPECT_EQ(list.badLines[i].line, c.bad[i].line) << i;
        if (c.bad[i].problemStart.empty()) {
            EXPECT_EQ(list.badLines[i].problem, "") << i;
        } else {
            // rfind with position 0 can only match at the start, so this is a starts-with test.
            EXPECT_EQ(list.badLines[i].problem.rfind(c.bad[i].problemStart, 0), 0u)
                << i << ": " << list.badLines[i].problem;
        }
    }
}

// 64 'b' digits fit SHA-256 by length. kCrcUpper is eight upper-case digits that the reader should
// hand back in lower case.
const std::string kSha256 = Hex(64, 'b');
const std::string kCrcUpper = "0BADC0DE";

TEST(ChecksumList, ReadsEveryKindOfList) {
    // The start of the message for a length that more than one algorithm has; the rest names the
    // candidates, as the -a case spells out in full.
    const std::string ambiguous = "a checksum of 16 hex digits could be ";
    const ListCase cases[] = {
        {"sha256sum's lines: text and binary marks, an escaped name",
         kSha256 + "  a.txt\n" + kSha256 + " *b.bin\n\\" + kSha256 + "  c\\\\d\\ne\n",
         "SHA256SUMS",
         ListRules(),
         {{1, "a.txt", &digest::Sha256Algorithm, false, kSha256},
          {2, "b.bin", &digest::Sha256Algorithm, false, kSha256},
          {3, "c\\d\ne", &digest::Sha256Algorithm, false, kSha256}},
         {}},
        {"upper-case digests read as lower case; a folder in the list's path",
         "ABCDEF" + Hex(58) + "  x\n",
         "some/dir/x.sha256",
         ListRules(),
         {{1, "x", &digest::Sha256Algorithm, false, "abcdef" + Hex(58)}},
         {}},
        {"the list's name decides a length the everyday rule would take otherwise",
         Hex(64) + "  x\n",
         "x.sha3-256",
         ListRules(),
         {{1, "x", &digest::Sha3_256Algorithm, false, Hex(64)}},
         {}},
        {"no name: the everyday rule by length",
         Hex(32) + "  m\n" + Hex(40) + "  s1\n" + Hex(64) + "  s256\n" + Hex(128) + "  s512\n" +
             Hex(8) + "  crc\n",
         "",
         ListRules(),
         {{1, "m", &digest::Md5Algorithm, false, Hex(32)},
          {2, "s1", &digest::Sha1Algorithm, false, Hex(40)},
          {3, "s256", &digest::Sha256Algorithm, false, Hex(64)},
          {4, "s512", &digest::Sha512Algorithm, false, Hex(128)},
          {5, "crc", &digest::Crc32Algorithm, false, Hex(8)}},
         {}},
        {"tagged lines of several algorithms, OpenSSL's spelling too",
         "SHA3-256 (a) = " + Hex(64) + "\nBLAKE2b (b) = " + Hex(128) + "\nMD5 (c) = " + Hex(32) +
             "\nSHA2-256(d)= " + Hex(64) + "\nXXH128 (e) = " + Hex(32) + "\n",
         "CHECKSUMS",
         ListRules(),
         {{1, "a", &digest::Sha3_256Algorithm, false, Hex(64)},
          {2, "b", &digest::Blake2bAlgorithm, false, Hex(128)},
          {3, "c", &digest::Md5Algorithm, false, Hex(32)},
          {4, "d", &digest::Sha256Algorithm, false, Hex(64)},
          {5, "e", &digest::Xxh128Algorithm, false, Hex(32)}},
         {}},
        {".sfv with CRLF, ';' comments and an empty line",
         "; made by hand\r\nfile one.bin " + kCrcUpper + "\r\n\r\n;x\r\nother\t\tdeadbeef\r\n",
         "Disc.SFV",
         ListRules(),
         {{2, "file one.bin", &digest::Crc32Algorithm, false, "0badc0de"},
          {5, "other", &digest::Crc32Algorithm, false, "deadbeef"}},
         {}},
        {"a byte-order mark before the first line",
         "\xEF\xBB\xBF" + kSha256 + "  first\r\n",
         "",
         ListRules(),
         {{1, "first", &digest::Sha256Algorithm, false, kSha256}},
         {}},
        {"bad lines among good ones, with their numbers",
         "garbage\n" + kSha256 + "  ok\n# comment\n" + Hex(10) + "  fits no length\n" + Hex(16) +
             "  could be several\n" + Hex(63) + "  odd\nFOO (x) = " + Hex(64) + "\n" + Hex(64) +
             "  last\n",
         "",
         ListRules(),
         {{2, "ok", &digest::Sha256Algorithm, false, kSha256},
          {8, "last", &digest::Sha256Algorithm, false, Hex(64)}},
         {{1, ""}, {4, ""}, {5, ambiguous}, {6, ""}, {7, "unsupported algorithm FOO"}}},
        {"a length that does not fit the list's algorithm",
         Hex(64) + "  x\n" + Hex(32) + "  y\n",
         "x.md5",
         ListRules(),
         {{2, "y", &digest::Md5Algorithm, false, Hex(32)}},
         {{1, ""}}},
        {"a tag whose length does not fit it",
         "SHA256 (x) = " + Hex(32) + "\n",
         "",
         ListRules(),
         {},
         {{1, ""}}},
        {"HMAC lines need a key",
         "HMAC-SHA256 (x) = " + Hex(64) + "\n",
         "",
         ListRules(),
         {},
         {{1, "HMAC lines are checked with their key (--hmac or --hmac-hex)"}}},
        {"with a key: untagged lines are HMACs, plain tags stay plain",
         "HMAC-SHA256 (x) = " + Hex(64) + "\n" + Hex(40) + "  y\nMD5 (z) = " + Hex(32) + "\n",
         "",
         WithKey(),
         {{1, "x", &digest::Sha256Algorithm, true, Hex(64)},
          {2, "y", &digest::Sha1Algorithm, true, Hex(40)},
          {3, "z", &digest::Md5Algorithm, false, Hex(32)}},
         {}},
        {"with a key for tagged lines: only HMAC- tags are HMACs",
         "HMAC-SHA256 (x) = " + Hex(64) + "\n" + Hex(40) + "  y\nMD5 (z) = " + Hex(32) + "\n",
         "",
         WithKeyForTaggedLines(),
         {{1, "x", &digest::Sha256Algorithm, true, Hex(64)},
          {2, "y", &digest::Sha1Algorithm, false, Hex(40)},
          {3, "z", &digest::Md5Algorithm, false, Hex(32)}},
         {}},
        {"-a decides GNU lines by length; the list's name is ignored then",
         Hex(32) + "  m\n" + Hex(64) + "  s\n" + Hex(40) + "  none\n",
         "x.sha3-256",
         WithAlgorithms({&digest::Md5Algorithm, &digest::Sha256Algorithm}),
         {{1, "m", &digest::Md5Algorithm, false, Hex(32)},
          {2, "s", &digest::Sha256Algorithm, false, Hex(64)}},
         {{3, ""}}},
        {"-a with two algorithms of one length",
         Hex(64) + "  s\n",
         "",
         WithAlgorithms({&digest::Sha256Algorithm, &digest::Sha3_256Algorithm}),
         {},
         {{1,
           "a checksum of 64 hex digits could be sha256, sha3-256; name the algorithm with -a"}}},
        {"HMAC of an algorithm without one",
         Hex(8) + "  c\n",
         "",
         WithAlgorithms({&digest::Crc32Algorithm}, true),
         {},
         {{1, "HMAC is not defined for crc32"}}},
        {"NUL-ended lines keep newlines in names",
         kSha256 + "  a\nb" + std::string(1, '\0') + kSha256 + "  c" + std::string(1, '\0'),
         "",
         NulEnded(),
         {{1, "a\nb", &digest::Sha256Algorithm, false, kSha256},
          {2, "c", &digest::Sha256Algorithm, false, kSha256}},
         {}},
    };
    // Each case runs under its own trace label set inside ExpectList.
    for (const ListCase& c : cases) ExpectList(c);
}

// byName is the algorithm the list's own file name points to, either a SUMS-style name inside a
// folder or an extension such as .b3 or .sfv. Generic or empty names give null.
TEST(ChecksumList, TellsTheAlgorithmItsNameStandsFor) {
    EXPECT_EQ(engine::ReadChecksumList("", "dir/SHA512SUMS").byName, &digest::Sha512Algorithm);
    EXPECT_EQ(engine::ReadChecksumList("", "x.b3").byName, &digest::Blake3Algorithm);
    EXPECT_EQ(engine::ReadChecksumList("", "x.sfv").byName, &digest::Crc32Algorithm);
    EXPECT_EQ(engine::ReadChecksumList("", "CHECKSUMS").byName, nullptr);
    EXPECT_EQ(engine::ReadChecksumList("", "").byName, nullptr);
}

// A relative listed name is joined to the folder of the list's path as written, with no cleanup of
// "./". An absolute name, or a list with no folder, leaves the name unchanged. On Windows either
// slash separates, and names tied to a drive, a root or a UNC share, even drive-relative "D:a",
// are kept as given. Elsewhere a backslash is an ordinary name byte, so "dir\SHA256SUMS" has no
// folder.
TEST(ChecksumList, ListedNamesLeadFromTheListsFolder) {
    struct Case {
        const char* list;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"SHA256SUMS", "a.iso", "a.iso"},
        {"dir/SHA256SUMS", "a.iso", "dir/a.iso"},
        {"dir/SHA256SUMS", "sub/a.iso", "dir/sub/a.iso"},
        {"/srv/dl/SHA256SUMS", "./a.iso", "/srv/dl/./a.iso"},
        {"/SHA256SUMS", "a", "/a"},
        {"", "a", "a"},
        {"dir/SHA256SUMS", "/abs/a.iso", "/abs/a.iso"},
#ifdef _WIN32
        {"C:\\dl\\SHA256SUMS", "a.iso", "C:\\dl\\a.iso"},
        {"C:/dl/SHA256SUMS", "sub\\a.iso", "C:/dl/sub\\a.iso"},
        {"C:\\dl/x\\SHA256SUMS", "a", "C:\\dl/x\\a"},
        {"C:SHA256SUMS", "a", "C:a"},
        {"C:\\dl\\SHA256SUMS", "D:\\other\\a", "D:\\other\\a"},
        {"C:\\dl\\SHA256SUMS", "D:a", "D:a"},
        {"C:\\dl\\SHA256SUMS", "\\root\\a", "\\root\\a"},
        {"\\\\server\\share\\SHA256SUMS", "a", "\\\\server\\share\\a"},
        {"C:\\dl\\SHA256SUMS", "\\\\server\\share\\a", "\\\\server\\share\\a"},
#else
        {"dir\\SHA256SUMS", "a", "a"},  // a backslash is part of a name here
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ListedFilePath(c.list, c.name), c.path) << c.list << " + " << c.name;
    }
}

TEST(ChecksumList, ExtensionsReadBackAsTheirAlgorithms) {
    EXPECT_EQ(engine::ChecksumFileExtension(digest::Md5Algorithm), "md5");
    EXPECT_EQ(engine::ChecksumFileExtension(digest::Sha1Algorithm), "sha1");
    EXPECT_EQ(engine::ChecksumFileExtension(digest::Sha256Algorithm), "sha256");
    EXPECT_EQ(engine::ChecksumFileExtension(digest::Sha512Algorithm), "sha512");
    EXPECT_EQ(engine::ChecksumFileExtension(digest::Sha3_256Algorithm), "sha3-256");
    EXPECT_EQ(engine::ChecksumFileExtension(digest::Blake3Algorithm), "b3");
    EXPECT_EQ(engine::ChecksumFileExtension(digest::Xxh128Algorithm), "xxh128");
    EXPECT_EQ(engine::ChecksumFileExtension(digest::Crc32Algorithm), "sfv");
    // For every listed algorithm, the extension must be one plain word, with no slash, backslash,
    // dot or space. "x.iso.<ext>" must also map back to the same algorithm, so a written file is
    // recognised by its name.
    for (const Algorithm* algorithm : engine::ListedAlgorithms) {
        const std::string extension = engine::ChecksumFileExtension(*algorithm);
        EXPECT_EQ(extension.find_first_of("/\\. "), std::string::npos) << extension;
        EXPECT_EQ(engine::FromChecksumFileName("x.iso." + extension), algorithm) << extension;
    }
}

// Each algorithm writes one line per tricky name and reads it back from a list named x.<ext>, so
// algorithms that share a digest length are told apart by the list name.
TEST(ChecksumList, WrittenLinesReadBackForEveryAlgorithm) {
    for (const Algorithm* algorithm : engine::ListedAlgorithms) {
        // Two hex digits per digest byte, for example 64 digits for a 32-byte digest.
        const std::string hex = Hex(2 * algorithm->digestSize, 'c');
        const std::string listName = "x." + engine::ChecksumFileExtension(*algorithm);
        for (const std::string name : {"plain.iso", "with space", "back\\slash", "new\nline"}) {
            // An .sfv line cannot carry a line break.
            if (algorithm == &digest::Crc32Algorithm && name.find('\n') != std::string::npos) {
                continue;
            }
            // ChecksumFileLine includes the line feed, so its result is a whole one-line list.
            const std::string line = engine::ChecksumFileLine(*algorithm, name, hex);
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line.back(), '\n');
            const engine::ChecksumList list = engine::ReadChecksumList(line, listName);
            ASSERT_EQ(list.entries.size(), 1u) << listName << ": " << line;
            EXPECT_EQ(list.entries[0].name, name) << listName;
            EXPECT_EQ(list.entries[0].algorithm, algorithm) << listName;
            EXPECT_EQ(list.entries[0].hex, hex) << listName;
        }
    }
}

// A GNU line escapes a backslash in the name by doubling it and marking the line with a leading
// backslash. An .sfv line is the name, one space, and the digits in upper case.
TEST(ChecksumList, WritesLinesAsSha256sumAndSfvToolsDo) {
    const std::string hex = Hex(64, 'd');
    EXPECT_EQ(engine::ChecksumFileLine(digest::Sha256Algorithm, "a b.iso", hex),
              hex + "  a b.iso\n");
    EXPECT_EQ(engine::ChecksumFileLine(digest::Sha256Algorithm, "dir\\x", hex),
              "\\" + hex + "  dir\\\\x\n");
    EXPECT_EQ(engine::ChecksumFileLine(digest::Crc32Algorithm, "disc 1.bin", "0badc0de"),
              "disc 1.bin 0BADC0DE\n");
}

// Each test gets its own folder from ProcessTempFolder. It is removed afterwards with an
// error_code, so a failed removal does not throw from TearDown.
class ReadWholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ProcessTempFolder("list");
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Writes the bytes in binary mode, so there is no newline translation, and returns the file's
    // path as a string.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
        return (dir_ / name).string();
    }
    fs::path dir_;
};

TEST_F(ReadWholeFileTest, ReadsUpToItsLimitAndSaysWhyNot) {
    const std::string bytes(200000, 'q');  // more than one read
    const std::string path = Write("list", bytes);
    // content starts non-empty to show that a successful read replaces it rather than appending.
    std::string content = "stale";
    std::string reason;
    ASSERT_TRUE(engine::ReadWholeFile(path, &content, &reason));
    EXPECT_EQ(content, bytes);
    // A limit equal to the file's size still succeeds; one byte less fails and sets the reason.
    ASSERT_TRUE(engine::ReadWholeFile(path, &content, &reason, bytes.size()));
    EXPECT_EQ(content, bytes);

    EXPECT_FALSE(engine::ReadWholeFile(path, &content, &reason, bytes.size() - 1));
    EXPECT_EQ(reason, "File too large");
    // A missing file fails with the system's message for it.
    EXPECT_FALSE(engine::ReadWholeFile((dir_ / "missing").string(), &content, &reason));
    EXPECT_EQ(reason, "No such file or directory");

    // An empty file passes even with a limit of 0.
    ASSERT_TRUE(engine::ReadWholeFile(Write("empty", ""), &content, &reason, 0));
    EXPECT_EQ(content, "");
}

// The lists other tools write, read as they write them: OpenSSL's
// RIPEMD-160, cksum's and b2sum's BLAKE2b of other lengths, xxhsum's forms
// (XXH32 lists no longer taken for CRC-32 by their name), and lines of
// algorithms the program lacks said to be just that.
TEST(ChecksumList, ReadsThePeersForms) {
    // 64 digits make a 32-byte digest, the length BLAKE2b-256 writes.
    const std::string b256 = Hex(64, '2');
    // BLAKE2b tags carry their length in bits: -256 maps to Blake2bOfLength(32), -8 to a 1-byte
    // variant and -512 to the full Blake2bAlgorithm. In a list named B2SUMS, a 64-digit GNU line
    // is a 32-byte BLAKE2b, not SHA-256. An XXH3_ prefix on a GNU line names XXH3-64. An _LE tag
    // gives its digest byte-reversed, so 0011223344556677 reads as 7766554433221100.
    const ListCase cases[] = {
        {"OpenSSL's RIPEMD-160 and BLAKE2s",
         "RIPEMD-160(a)= " + Hex(40) + "\nBLAKE2S-256(b)= " + Hex(64) + "\n",
         "",
         ListRules(),
         {{1, "a", &digest::Ripemd160Algorithm, false, Hex(40)},
          {2, "b", &digest::Blake2sAlgorithm, false, Hex(64)}},
         {}},
        {"cksum -a blake2b -l 256 and -l 8, b2sum --tag",
         "BLAKE2b-256 (a) = " + b256 + "\nBLAKE2b-8 (b) = 2b\nBLAKE2b-512 (c) = " + Hex(128) + "\n",
         "CHECKSUMS",
         ListRules(),
         {{1, "a", engine::Blake2bOfLength(32), false, b256},
          {2, "b", engine::Blake2bOfLength(1), false, "2b"},
          {3, "c", &digest::Blake2bAlgorithm, false, Hex(128)}},
         {}},
        {"b2sum -l 256 in a list named for BLAKE2b",
         b256 + "  a\n" + Hex(128) + "  b\n",
         "B2SUMS",
         ListRules(),
         {{1, "a", engine::Blake2bOfLength(32), false, b256},
          {2, "b", &digest::Blake2bAlgorithm, false, Hex(128)}},
         {}},
        {"-a blake2b takes any length of it",
         b256 + "  a\n",
         "",
         WithAlgorithms({&digest::Blake2bAlgorithm}),
         {{1, "a", engine::Blake2bOfLength(32), false, b256}},
         {}},
        {"xxhsum: XXH3_ lines, little-endian tags, an XXH32 list",
         "XXH3_0123456789abcdef  a\nXXH64_LE (b) = 0011223344556677\n\\XXH3_" + Hex(16) +
             "  c\\\\d\n",
         "",
         ListRules(),
         {{1, "a", &digest::Xxh3_64Algorithm, false, "0123456789abcdef"},
          {2, "b", &digest::Xxh64Algorithm, false, "7766554433221100"},
          {3, "c\\d", &digest::Xxh3_64Algorithm, false, Hex(16)}},
         {}},
        {"xxhsum -H0 in a list named for XXH32",
         Hex(8) + "  a\n",
         "files.xxh32",
         ListRules(),
         {{1, "a", &digest::Xxh32Algorithm, false, Hex(8)}},
         {}},
        {"algorithms the program lacks, and lengths BLAKE2b has not",
         "SM3 (a) = " + Hex(64) + "\nBLAKE2b-520 (b) = " + Hex(130) + "\nBLAKE2b-12 (c) = aabb\n",
         "",
         ListRules(),
         {},
         {{1, "unsupported algorithm SM3"},
          {2, "unsupported algorithm BLAKE2b-520"},
          {3, "unsupported algorithm BLAKE2b-12"}}},
        {"a comment holding a NUL is a comment",
         std::string("# made by\0hand\n", 15) + Hex(64) + "  a\n",
         "",
         ListRules(),
         {{2, "a", &digest::Sha256Algorithm, false, Hex(64)}},
         {}},
    };
    // Besides its text, a bad line carries a kind and a detail, here the tag the program lacks.
    for (const ListCase& c : cases) ExpectList(c);
    const engine::ChecksumList sm3 = engine::ReadChecksumList("SM3 (a) = " + Hex(64), "");
    ASSERT_EQ(sm3.badLines.size(), 1u);
    EXPECT_EQ(sm3.badLines[0].kind, engine::LineProblem::UnsupportedAlgorithm);
    EXPECT_EQ(sm3.badLines[0].detail, "SM3");
}

// Encodes code units as UTF-16 bytes after a byte-order mark: FE FF for big-endian, FF FE for
// little-endian. A character beyond U+FFFF is already two surrogate units in the u16string.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Windows PowerShell 5's '>' writes UTF-16 with a byte-order mark and CRLF.
TEST(ChecksumList, ReadsUtf16ListsByTheirByteOrderMark) {
    // A GNU line whose name holds é and U+1F600 as a surrogate pair, then a comment, then a tagged
    // MD5 line, all ending in CRLF.
    const std::u16string text = u"" + std::u16string(64, u'a') +
                                u"  caf\u00e9 \U0001F600.txt\r\n# \u00e9\r\nMD5 (b) = " +
                                std::u16string(32, u'b') + u"\r\n";
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const engine::ChecksumList list =
            engine::ReadChecksumList(Utf16(text, bigEndian), "SHA256SUMS");
        ASSERT_EQ(list.entries.size(), 2u);
        // The name comes back as UTF-8: é as two bytes, U+1F600 as four.
        EXPECT_EQ(list.entries[0].name, "caf\xC3\xA9 \xF0\x9F\x98\x80.txt");
        EXPECT_EQ(list.entries[0].algorithm, &digest::Sha256Algorithm);
        EXPECT_EQ(list.entries[1].line, 3u);
        EXPECT_EQ(list.entries[1].name, "b");
        EXPECT_TRUE(list.badLines.empty());
    }
    // An unpaired surrogate is no character: U+FFFD stands for it.
    const std::u16string broken = u"" + std::u16string(64, u'a') + u"  x" + char16_t(0xD800) + u"y";
    // EF BF BD is the UTF-8 form of U+FFFD.
    EXPECT_EQ(engine::ReadChecksumList(Utf16(broken, false), "").entries.at(0).name,
              "x\xEF\xBF\xBDy");
}

// A list in the ANSI code page of older Windows programs: its lines that
// are not UTF-8 read in that code page on Windows; elsewhere names are bytes.
TEST(ChecksumList, LinesThatAreNotUtf8) {
    const std::string cafe = "caf\xE9.txt";  // é in Windows-1252 and ISO 8859-1
    // The first name is not valid UTF-8; the second is.
    const engine::ChecksumList list =
        engine::ReadChecksumList(Hex(64) + "  " + cafe + "\n" + Hex(64) + "  \xC3\xA9.txt\n", "");
    ASSERT_EQ(list.entries.size(), 2u);
#ifdef _WIN32
    // The expected name is built by converting the bytes from the ANSI code page through UTF-16 to
    // UTF-8, which is the result the reader should give.
    wchar_t wide[16] = {};
    ASSERT_GT(MultiByteToWideChar(CP_ACP, 0, cafe.data(), int(cafe.size()), wide, 16), 0);
    char utf8[32] = {};
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
    EXPECT_EQ(list.entries[0].name, utf8);
    // Confirms that the conversion changed the bytes, so the check above cannot pass by leaving
    // the name as it was.
    EXPECT_NE(list.entries[0].name, cafe);
#else
    // Outside Windows the bytes are kept as they are.
    EXPECT_EQ(list.entries[0].name, cafe);
#endif
    EXPECT_EQ(list.entries[1].name, "\xC3\xA9.txt");  // UTF-8 stays UTF-8
}

// The reader takes a list as its bytes come, in pieces of any size: each line
// before the next piece is asked for, a byte-order mark cut in two, and a line
// too long for any list dropped without holding it.
TEST(ChecksumList, ReadsAListAsItsBytesCome) {
    // A byte-order mark, a 64-digit CRLF line, a line of 1 MiB plus 100 'x' bytes, and a 32-digit
    // line with no end.
    const std::string list = "\xEF\xBB\xBF" + Hex(64) + "  a\r\n" +
                             std::string((1 << 20) + 100, 'x') + "\n" + Hex(32) + "  b";
    // Pieces of 1 and 2 bytes split the three-byte mark; 65536 is far shorter than the long line,
    // so that line spans many pieces.
    for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(65536)}) {
        SCOPED_TRACE(piece);
        std::size_t given = 0;
        // The source hands out the next piece-sized slice and counts it in given. After the last
        // byte it keeps returning true with an empty piece, and Next is expected to report End
        // then.
        engine::ChecksumListReader reader("", ListRules(), [&](std::string* out, std::string*) {
            *out = list.substr(given, piece);
            given += out->size();
            return true;
        });
        ASSERT_EQ(reader.Next(), engine::ChecksumListReader::Item::Entry);
        EXPECT_EQ(reader.entry().name, "a");
        // No more was asked for than the first line and what came with it.
        EXPECT_LE(given, 3 + 64 + 5 + piece + 2);
        ASSERT_EQ(reader.Next(), engine::ChecksumListReader::Item::BadLine);
        EXPECT_EQ(reader.badLine().line, 2u);
        // The overlong line is reported as TooLong with its number, 2, and reading goes on.
        EXPECT_EQ(reader.badLine().kind, engine::LineProblem::TooLong);
        ASSERT_EQ(reader.Next(), engine::ChecksumListReader::Item::Entry);
        // Numbering continues past the dropped line; 32 digits with no list name read as MD5.
        EXPECT_EQ(reader.entry().line, 3u);
        EXPECT_EQ(reader.entry().algorithm, &digest::Md5Algorithm);
        EXPECT_EQ(reader.Next(), engine::ChecksumListReader::Item::End);
    }
    // A source that fails ends the reading with its reason.
    int calls = 0;
    // Gives two lines on the first call, the second without an end, and fails on every later call.
    engine::ChecksumListReader failing("", ListRules(), [&](std::string* out, std::string* why) {
        if (calls++ > 0) {
            *why = "Input/output error";
            return false;
        }
        *out = Hex(64) + "  a\n" + Hex(64) + "  b";
        return true;
    });
    EXPECT_EQ(failing.Next(), engine::ChecksumListReader::Item::Entry);
    // The unterminated "b" still comes out as an entry before the failure is reported.
    EXPECT_EQ(failing.Next(), engine::ChecksumListReader::Item::Entry);
    EXPECT_EQ(failing.Next(), engine::ChecksumListReader::Item::Failed);
    // failure() returns the reason the source wrote.
    EXPECT_EQ(failing.failure(), "Input/output error");
}

}  // namespace
