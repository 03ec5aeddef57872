// The checksum file the window saves: the name it gives the file, its lines,
// and, where coreutils is at hand, sha256sum and cksum reading it back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ui/rules/saved_checksums.h"

namespace {

// The coreutils test below writes "abc" and has sha256sum and cksum verify the MD5, SHA-1 and
// SHA-256 values, so these must be the real digests of those bytes.
const std::string kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";
const std::string kSha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kCrc32Abc = "352441c2";

// ProposedExtension looks only at the digests and the HMAC flag: one digest gives its algorithm's
// extension ("sfv" for CRC-32), while several digests or an HMAC give "hash". WritesTaggedLines
// also looks at the path, so a ".HASH" name in any case gets tagged lines even for one digest.
TEST(SavedChecksums, OneDigestGetsItsOwnLineSeveralOrHmacsTaggedLines) {
    const ui::ShownDigest md5{&digest::Md5Algorithm, kMd5Abc};
    const ui::ShownDigest sha256{&digest::Sha256Algorithm, kSha256Abc};
    const ui::ShownDigest crc32{&digest::Crc32Algorithm, kCrc32Abc};
    struct Case {
        const char* name;
        std::vector<ui::ShownDigest> digests;
        bool hmac;
        const char* path;
        const char* extension;
        std::string text;
    };
    const Case cases[] = {
        {"SHA-256", {sha256}, false, "C:\\x.sha256", "sha256", kSha256Abc + "  a b.txt\n"},
        {"MD5", {md5}, false, "C:\\x.md5", "md5", kMd5Abc + "  a b.txt\n"},
        {"CRC-32", {crc32}, false, "C:\\x.sfv", "sfv", "a b.txt 352441C2\n"},
        {"one digest in a .hash file", {sha256}, false, "C:\\x.HASH", "sha256",
         "SHA256 (a b.txt) = " + kSha256Abc + "\n"},
        {"several, in the given order", {sha256, md5, crc32}, false, "C:\\x.hash", "hash",
         "SHA256 (a b.txt) = " + kSha256Abc + "\nMD5 (a b.txt) = " + kMd5Abc +
             "\nCRC32 (a b.txt) = " + kCrc32Abc + "\n"},
        {"one HMAC", {md5}, true, "C:\\x.md5", "hash", "HMAC-MD5 (a b.txt) = " + kMd5Abc + "\n"},
    };
    // The tagged flag worked out here is the one ChecksumFileText is given, so each case checks
    // the two calls together.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::ProposedExtension(c.digests, c.hmac), c.extension);
        const bool tagged = ui::WritesTaggedLines(c.digests, c.hmac, c.path);
        std::string text, refusal;
        EXPECT_TRUE(ui::ChecksumFileText(c.digests, "a b.txt", tagged, c.hmac, c.path, &text,
                                         &refusal));
        EXPECT_EQ(text, c.text);
    }
}

// A name an .sfv line cannot hold is refused with the reason, and the same
// digest in a file named .crc32 gets the line that holds it; XXH3 is written
// as xxhsum -H3 writes it.
TEST(SavedChecksums, ANameTheLinesCannotHoldIsRefused) {
    const std::vector<ui::ShownDigest> crc32 = {{&digest::Crc32Algorithm, kCrc32Abc}};
    // text starts as "stale" to show that a refusal empties it rather than leaving old text.
    std::string text = "stale", refusal;
    EXPECT_FALSE(ui::ChecksumFileText(crc32, ";notes.txt", false, false, "C:\\notes.txt.sfv",
                                      &text, &refusal));
    EXPECT_EQ(text, "");
    EXPECT_NE(refusal.find("starts with ';'"), std::string::npos) << refusal;
    // Under a ".crc32" name the same digest takes the digest, two spaces, name form in lower case,
    // which can hold a name starting with ';'.
    EXPECT_TRUE(ui::ChecksumFileText(crc32, ";notes.txt", false, false, "C:\\notes.txt.crc32",
                                     &text, &refusal));
    EXPECT_EQ(text, kCrc32Abc + "  ;notes.txt\n");
    const std::vector<ui::ShownDigest> xxh3 = {{&digest::Xxh3_64Algorithm, "78af5f94892f3950"}};
    // A lone XXH3 digest gets a tagged line even though tagged is false.
    EXPECT_TRUE(ui::ChecksumFileText(xxh3, "abc.txt", false, false, "abc.txt.xxh3", &text, &refusal));
    EXPECT_EQ(text, "XXH3 (abc.txt) = 78af5f94892f3950\n");
}

#ifndef _WIN32
// Whether the shell finds `tool`.
bool HasTool(const std::string& tool) {
    // std::system returns the shell's status, which is 0 when `command -v` finds the tool; all
    // output is discarded.
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode, so the text is written byte for byte with no line-end conversion.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SavedChecksums, CoreutilsReadsTheSavedFilesBack) {
    // Skipped rather than failed where either tool is missing.
    if (!HasTool("sha256sum") || !HasTool("cksum")) GTEST_SKIP() << "coreutils not found";
    // mkdtemp replaces the six X's in place, so the folder name is read from the array after the
    // call.
    char folderTemplate[] = "/tmp/quandrel-saved-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    WriteText(folder + "/abc.txt", "abc");
    const std::string checksumFile = folder + "/abc.txt.sha256";
    const std::string hashFile = folder + "/sums.hash";
    const std::vector<ui::ShownDigest> one = {{&digest::Sha256Algorithm, kSha256Abc}};
    const std::vector<ui::ShownDigest> several = {{&digest::Md5Algorithm, kMd5Abc},
                                                  {&digest::Sha1Algorithm, kSha1Abc},
                                                  {&digest::Sha256Algorithm, kSha256Abc}};
    std::string text, refusal;
    ASSERT_TRUE(ui::ChecksumFileText(one, "abc.txt", false, false, checksumFile, &text, &refusal));
    WriteText(checksumFile, text);
    // Three digests with tagged set give one tagged line each, which lets cksum -c check several
    // algorithms from one file.
    ASSERT_TRUE(ui::ChecksumFileText(several, "abc.txt", true, false, hashFile, &text, &refusal));
    WriteText(hashFile, text);
    // Both checks run inside the folder because the saved lines hold the bare name "abc.txt".
    const std::string inFolder = "cd '" + folder + "' && ";
    // --strict turns any badly formatted line into a failure, so a zero status means every line
    // was read and matched.
    EXPECT_EQ(std::system((inFolder + "sha256sum -c --strict --quiet abc.txt.sha256").c_str()), 0);
    EXPECT_EQ(std::system((inFolder + "cksum -c --strict --quiet sums.hash").c_str()), 0);
    // A changed file fails both.
    WriteText(folder + "/abc.txt", "abd");
    EXPECT_NE(std::system((inFolder + "sha256sum -c --status abc.txt.sha256").c_str()), 0);
    EXPECT_NE(std::system((inFolder + "cksum -c --status sums.hash").c_str()), 0);
    // Files go first and the folder last, because std::remove removes a folder only when it is
    // empty.
    for (const std::string& file : {folder + "/abc.txt", checksumFile, hashFile}) {
        std::remove(file.c_str());
    }
    std::remove(folder.c_str());
}
#endif

}  // namespace
