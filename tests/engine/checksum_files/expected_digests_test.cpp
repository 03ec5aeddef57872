// The digests a file is expected to have: from the checksum files beside it
// (which ones, in which order, which entries count) and from lines on the
// clipboard that name it.
#include "engine/checksum_files/expected_digests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using Algorithm = digest::AlgorithmDescription;

std::string Hex(std::size_t digits, char digit) { return std::string(digits, digit); }

struct Want {
    const Algorithm* algorithm;
    std::string hex;
    std::string source;
};

void ExpectDigests(const std::vector<engine::ExpectedDigest>& got, const std::vector<Want>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].algorithm, want[i].algorithm)
            << i << ": " << (got[i].algorithm ? got[i].algorithm->name : "null");
        EXPECT_EQ(got[i].hex, want[i].hex) << i;
        EXPECT_EQ(got[i].source, want[i].source) << i;
    }
}

class DigestsBesideFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ProcessTempFolder("beside");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(DigestsBesideFileTest, GathersEveryListNamingTheFileInOrder) {
    const std::string own = Hex(64, '1'), sums = Hex(64, '2'), tagged = Hex(128, '3');
    Write("x.iso", "the file itself");
    Write("x.iso.sha256", own + "  x.iso\n");
    Write("x.iso.md5", Hex(32, '9') + "  y.iso\n");  // names another file
    Write("SHA256SUMS",
          Hex(64, '8') + "  other.iso\n" + sums + " *./x.iso\n" + Hex(64, '7') + "  sub/x.iso\n");
    // Larger than any list read: skipped although it names the file first.
    std::string big = Hex(32, '6') + "  x.iso\n";
    big.resize(1024 * 1024 + 1, '#');
    Write("MD5SUMS", big);
    Write("CHECKSUMS",
          "BLAKE2b (x.iso) = " + tagged + "\nHMAC-SHA256 (x.iso) = " + Hex(64, '5') + "\n");
    Write("b.sfv", "; made by hand\r\nx.iso 0BADC0DE\r\n");
    Write("a.sfv", "other.iso 11111111\r\nX.ISO 22222222\r\n");
    Write("c.sfv", "y.iso 33333333\r\n");

    std::vector<Want> want = {
        {&digest::Sha256Algorithm, own, "x.iso.sha256"},
        {&digest::Sha256Algorithm, sums, "SHA256SUMS"},
        {&digest::Blake2bAlgorithm, tagged, "CHECKSUMS"},
    };
#ifdef _WIN32
    // Windows finds X.ISO as x.iso.
    want.push_back({&digest::Crc32Algorithm, "22222222", "a.sfv"});
#endif
    want.push_back({&digest::Crc32Algorithm, "0badc0de", "b.sfv"});
    ExpectDigests(engine::DigestsBesideFile(PathOf("x.iso")), want);
}

TEST_F(DigestsBesideFileTest, TheFilesOwnSfvComesFirstAndOnce) {
    Write("x.bin.sfv", "x.bin AAAAAAAA\n");
    Write("SHA1SUMS", Hex(40, 'b') + "  x.bin\n");
    Write("B3SUMS", Hex(64, 'c') + "  x.bin\n");
    ExpectDigests(engine::DigestsBesideFile(PathOf("x.bin")),
                  {{&digest::Crc32Algorithm, "aaaaaaaa", "x.bin.sfv"},
                   {&digest::Sha1Algorithm, Hex(40, 'b'), "SHA1SUMS"},
                   {&digest::Blake3Algorithm, Hex(64, 'c'), "B3SUMS"}});
}

TEST_F(DigestsBesideFileTest, TheFilesOwnListMayHoldTheDigestAlone) {
    // The hex alone (any case, CRLF) counts in x.iso.sha256; in a list named
    // after no file, or of the wrong length, it does not.
    Write("x.iso.sha256", "\xEF\xBB\xBF" + Hex(64, 'A') + "\r\n");
    Write("x.iso.md5", Hex(40, 'b') + "\n");
    Write("SHA1SUMS", Hex(40, 'c') + "\n");
    ExpectDigests(engine::DigestsBesideFile(PathOf("x.iso")),
                  {{&digest::Sha256Algorithm, Hex(64, 'a'), "x.iso.sha256"}});
}

// In a list whose name gives no algorithm, an untagged line's length alone
// does not tell it: b3sum's 64 digits in CHECKSUMS judge every result of that
// length, as a clipboard line does. Its tag, the list's name, or a length
// of one algorithm alone tell it.
TEST_F(DigestsBesideFileTest, AnUntaggedLineKeepsItsAlgorithmOpenUnlessSomethingTellsIt) {
    Write("x.iso", "the file itself");
    Write("CHECKSUMS", Hex(64, '3') + "  x.iso\nBLAKE3 (x.iso) = " + Hex(64, '4') + "\n");
    Write("B3SUMS", Hex(64, '5') + "  x.iso\n");
    Write("SHA512SUMS", Hex(64, '6') + "  x.iso\n");  // b2sum -l 256: not SHA-512's length
    ExpectDigests(engine::DigestsBesideFile(PathOf("x.iso")),
                  {{&digest::Blake3Algorithm, Hex(64, '5'), "B3SUMS"},
                   {nullptr, Hex(64, '3'), "CHECKSUMS"},
                   {&digest::Blake3Algorithm, Hex(64, '4'), "CHECKSUMS"}});
}

TEST_F(DigestsBesideFileTest, NothingBesideAFileWithoutListsOrInAMissingFolder) {
    Write("SHA256SUMS", Hex(64, '1') + "  other\n");
    EXPECT_TRUE(engine::DigestsBesideFile(PathOf("lonely")).empty());
    EXPECT_TRUE(engine::DigestsBesideFile(PathOf("no such folder/x")).empty());
}

TEST(DigestsNamingFile, TakesTheLinesNamingTheFileOrItsPath) {
#ifdef _WIN32
    const std::string path = "C:\\downloads\\x.iso";
    const std::string wholeAsWritten = "c:/Downloads/X.iso";
#else
    const std::string path = "/downloads/x.iso";
    const std::string wholeAsWritten = path;
#endif
    const std::string text = Hex(64, '1') + "  x.iso\r\n" +      //
                             Hex(64, '2') + " *other.iso\r\n" +  // another file
                             "SHA256 (" + wholeAsWritten + ") = " + Hex(64, '3') + "\r\n" +
                             "MD5 (./x.iso) = " + Hex(32, '4') + "\r\n" +   //
                             "SHA256 (x.iso) = " + Hex(32, '5') + "\r\n" +  // wrong length
                             "HMAC-SHA256 (x.iso) = " + Hex(64, '6') + "\r\n" +
                             "FOO (x.iso) = " + Hex(64, '7') + "\r\n" +  // unknown tag
                             Hex(64, '8') + "  elsewhere/x.iso\r\n" +    //
                             "just words\r\n" + Hex(40, 'a') + " *x.iso";
    ExpectDigests(engine::DigestsNamingFile(text, path),
                  {{nullptr, Hex(64, '1'), ""},
                   {&digest::Sha256Algorithm, Hex(64, '3'), ""},
                   {&digest::Md5Algorithm, Hex(32, '4'), ""},
                   {nullptr, Hex(40, 'a'), ""}});
    EXPECT_TRUE(engine::DigestsNamingFile(Hex(64, '1') + "  x.iso", "/downloads/y.iso").empty());
    EXPECT_TRUE(engine::DigestsNamingFile(Hex(64, '1'), path).empty());  // the digest alone
}

}  // namespace
