// Checksum files for whole folders: the lines of a tree in name order with
// names relative to the checksum file, the file itself left out, what could
// not be read reported, a stopped run, and the list read back by sha256sum
// where there is one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/calculation/calculation_types.h"
#include "engine/checksum_files/checksum_list.h"
#include "engine/checksum_files/folder_checksums.h"
#include "engine/files/file_writer.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The digest expected for every file written with "abc". Three of the four files in the tree share
// it, so ExpectedLines repeats it three times.
const std::string kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// Expected for a.txt, which is written empty. Its line comes first in the list because "a.txt"
// sorts before "b.txt".
const std::string kSha256Empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// Seen only when the list lies outside the tree. There the stale tree.sha256 is hashed like any
// other file of the tree.
const std::string kSha256Old =  // "old\n"
    "01d09d19c2139a46aebfb577780d123d7396e97201bc7ead210a2ebff8239dee";
// "Жёлудь", a folder, and "д.txt" in it.
const std::string kCyrillicFolder = "\xd0\x96\xd1\x91\xd0\xbb\xd1\x83\xd0\xb4\xd1\x8c";
// Its first byte, 0xD0, is above every ASCII letter. So in the expected name order this folder's
// line comes after sub/c.txt.
const std::string kCyrillicFile = "\xd0\xb4.txt";

// Stops the run when it comes to the file named `stopAt`; records the files
// it was told of and the last progress.
class RecordingObserver final : public engine::FolderObserver {
public:
    // Keeps the latest progress and records each file name once. Returning false asks the run to
    // stop.
    bool OnFolderProgress(const engine::FolderProgress& progress) override {
        last = progress;
        // Progress may come several times for the same file, or with no file at all. Comparing
        // with the last recorded name drops repeats that follow one another.
        if (!progress.currentFile.empty() &&
            (started.empty() || started.back() != progress.currentFile)) {
            started.push_back(progress.currentFile);
        }
        // The run is told to stop when it reaches stopAt. By then the name is already in started,
        // which the stopped-run test relies on. An empty stopAt never stops the run.
        return stopAt.empty() || progress.currentFile != stopAt;
    }

    // Relative name of the file at which to stop; empty means run to the end.
    std::string stopAt;
    // Names in the order first heard. Tests compare its size with result.files to see that each
    // file was announced once.
    std::vector<std::string> started;
    // The last progress heard. Tests read listed and filesFound from it once the run ends.
    engine::FolderProgress last;
};

class FolderChecksumsTest : public ::testing::Test {
protected:
    // Leftovers from an earlier run are removed first. That way every test starts from four files
    // holding 0+3+3+3 = 9 bytes.
    void SetUp() override {
        top_ = ProcessTempFolder("folder");
        fs::remove_all(top_);
        // The tree is a subfolder of top_, so a list can be put above it or in a folder beside it.
        tree_ = top_ / "tree";
        // Created in an order other than the names' order.
        Write("b.txt", "abc");
        Write("sub/c.txt", "abc");
        Write("a.txt", "");
        Write(kCyrillicFolder + "/" + kCyrillicFile, "abc");
    }
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(top_, ignored);
    }

    // Parent folders are made as needed. The name goes through u8path so UTF-8 names such as the
    // Cyrillic ones reach the filesystem intact.
    void Write(const std::string& relative, const std::string& bytes) const {
        const fs::path path = tree_ / fs::u8path(relative);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::string Tree() const { return tree_.u8string(); }
    std::string InTree(const std::string& name) const {
        return (tree_ / fs::u8path(name)).u8string();
    }

    // The lines of the whole tree, as sha256sum writes them from `prefix`.
    static std::string ExpectedLines(const std::string& prefix) {
        // Two spaces separate digest and name, each line ends in "\n", and lines follow the byte
        // order of the names. The prefix leads from the list's folder to the tree: empty, "tree/"
        // or "../tree/".
        return kSha256Empty + "  " + prefix + "a.txt\n" +  //
               kSha256Abc + "  " + prefix + "b.txt\n" +    //
               kSha256Abc + "  " + prefix + "sub/c.txt\n" + kSha256Abc + "  " + prefix +
               kCyrillicFolder + "/" + kCyrillicFile + "\n";
    }

    fs::path top_;
    fs::path tree_;
};

TEST_F(FolderChecksumsTest, ListsEveryFileInNameOrderRelativeToTheChecksumFile) {
    struct Case {
        const char* name;
        std::string listPath;
        std::string prefix;
    };
    const Case cases[] = {
        {"inside, left out of its own list", InTree("tree.sha256"), ""},
        {"in the folder above", (top_ / "tree.sha256").u8string(), "tree/"},
        {"in a folder beside", (top_ / "lists" / "tree.sha256").u8string(), "../tree/"},
    };
    // tree.sha256 is rewritten with "old\n" in every case. Only its place relative to listPath
    // decides whether it is listed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An older checksum file is there, inside the tree.
        Write("tree.sha256", "old\n");
        RecordingObserver observer;
        const engine::FolderChecksums result =
            engine::ComputeFolderChecksums(Tree(), digest::Sha256Algorithm, c.listPath, &observer);
        EXPECT_EQ(result.status, engine::StatusSuccess);
        const bool listInside = c.prefix.empty();
        // The checksum file itself is left out, so four files remain and no problem is reported.
        if (listInside) {
            EXPECT_EQ(result.text, ExpectedLines(""));
            EXPECT_EQ(result.files, 4u);
            EXPECT_TRUE(result.problems.empty());
        } else {
            // Elsewhere, the old list is a file of the tree like any other,
            // after sub/ and before the Cyrillic folder.
            std::string expected = ExpectedLines(c.prefix);
            // "tree.sha256" sorts after "sub/c.txt" ('t' is above 's') and before the Cyrillic
            // folder. So its line goes just before that folder's line.
            expected.insert(expected.find(kSha256Abc + "  " + c.prefix + kCyrillicFolder),
                            kSha256Old + "  " + c.prefix + "tree.sha256\n");
            EXPECT_EQ(result.text, expected);
            EXPECT_EQ(result.files, 5u);
        }
        // 9 bytes when the old list is left out; 13 when its four bytes "old\n" are hashed too.
        EXPECT_EQ(result.bytes, listInside ? 9u : 13u);
        EXPECT_TRUE(observer.last.listed);
        EXPECT_EQ(observer.last.filesFound, result.files);
        EXPECT_EQ(observer.started.size(), result.files);
    }
}

TEST_F(FolderChecksumsTest, Crc32GivesSfvLines) {
    const engine::FolderChecksums result = engine::ComputeFolderChecksums(
        InTree("sub"), digest::Crc32Algorithm, InTree("sub/sub.sfv"));
    // An .sfv line is the name relative to sub, one space, then the CRC in upper-case hex.
    EXPECT_EQ(result.text, "c.txt 352441C2\n");
}

// A name an .sfv line cannot give back (';' starts a comment there, a blank
// at its end is dropped) is a problem with the reason, not a line that
// reads as something else; the same names go into GNU lines, which hold them.
TEST_F(FolderChecksumsTest, NamesTheLinesCannotHoldAreProblemsNotOtherLines) {
    // A leading ';' would make the .sfv line read as a comment.
    Write("odd/;notes.txt", "abc");
#ifndef _WIN32
    Write("odd/blank ", "abc");  // Windows drops the blank itself
#endif
    Write("odd/plain.txt", "abc");
    const engine::FolderChecksums sfv = engine::ComputeFolderChecksums(
        InTree("odd"), digest::Crc32Algorithm, InTree("odd/odd.sfv"));
    // Only the name an .sfv line can hold is listed; the others become problems.
    EXPECT_EQ(sfv.text, "plain.txt 352441C2\n");
    std::vector<std::string> refused;
    for (const engine::FolderProblem& problem : sfv.problems) {
        refused.push_back(problem.name);
        EXPECT_NE(problem.reason.find("an .sfv line cannot hold"), std::string::npos)
            << problem.reason;
    }
#ifdef _WIN32
    EXPECT_EQ(refused, std::vector<std::string>{";notes.txt"});
#else
    EXPECT_EQ(refused, (std::vector<std::string>{";notes.txt", "blank "}));
#endif
    // The same tree listed into a .crc32 file gives GNU lines, which hold both names.
    const engine::FolderChecksums gnu = engine::ComputeFolderChecksums(
        InTree("odd"), digest::Crc32Algorithm, InTree("odd/odd.crc32"));
    EXPECT_TRUE(gnu.problems.empty());
    const engine::ChecksumList list = engine::ReadChecksumList(gnu.text, "odd.crc32");
    ASSERT_EQ(list.entries.size(), gnu.files);
    // ';' (0x3B) sorts before 'b' and 'p', so the odd name comes first when read back.
    EXPECT_EQ(list.entries[0].name, ";notes.txt");
}

#ifndef _WIN32
// A link to a folder outside the walked one is left out and shown.
TEST_F(FolderChecksumsTest, LinksLeadingOutOfTheFolderAreLeftOut) {
    // The ".." leads out of tree_ into top_/outside, a folder the walk of sub must not enter.
    Write("../outside/secret.txt", "abc");
    // A link inside sub pointing at that outside folder.
    fs::create_directory_symlink(top_ / "outside", tree_ / "sub" / "out");
    const engine::FolderChecksums result = engine::ComputeFolderChecksums(
        InTree("sub"), digest::Sha256Algorithm, InTree("sub/x.sha256"));
    // Only c.txt is listed; nothing under the link is hashed.
    EXPECT_EQ(result.text, kSha256Abc + "  c.txt\n");
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].name, "out");
    EXPECT_EQ(result.problems[0].reason, "leads outside the folder, not followed");
}
#endif

TEST_F(FolderChecksumsTest, AStoppedRunEndsCancelledWithTheFilesBefore) {
    RecordingObserver observer;
    observer.stopAt = "sub/c.txt";
    const engine::FolderChecksums result = engine::ComputeFolderChecksums(
        Tree(), digest::Sha256Algorithm, InTree("tree.sha256"), &observer);
    // A stop ends the run with the files finished before it. a.txt and b.txt are done, and
    // sub/c.txt, where the stop came, is not counted.
    EXPECT_EQ(result.status, engine::StatusCancelled);
    EXPECT_EQ(result.files, 2u);
    EXPECT_EQ(observer.started, (std::vector<std::string>{"a.txt", "b.txt", "sub/c.txt"}));
}

TEST_F(FolderChecksumsTest, FilesThatCannotBeReadAreReportedWithTheReason) {
#ifdef _WIN32
    // Held open by another program that lets nobody read it.
    const HANDLE held = CreateFileW(fs::u8path(InTree("b.txt")).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string reason = "The file is in use by another program";
#else
    // Root reads files whatever their mode, so the denial cannot be staged.
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    // Mode 0 takes away every permission, so opening b.txt for reading fails.
    ASSERT_EQ(chmod(InTree("b.txt").c_str(), 0), 0);
    const std::string reason = "Permission denied";
#endif
    const engine::FolderChecksums result =
        engine::ComputeFolderChecksums(Tree(), digest::Sha256Algorithm, InTree("tree.sha256"));
#ifdef _WIN32
    // The handle is closed before any assertion can return early, so TearDown can still remove the
    // tree.
    CloseHandle(held);
#else
    // Read permission is given back before the assertions for the same reason.
    chmod(InTree("b.txt").c_str(), 0644);
#endif
    // An unreadable file does not fail the run. It is left out of the text and reported once with
    // the system's reason.
    EXPECT_EQ(result.status, engine::StatusSuccess);
    EXPECT_EQ(result.files, 3u);
    EXPECT_EQ(result.text.find("b.txt"), std::string::npos);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].name, "b.txt");
    EXPECT_EQ(result.problems[0].reason, reason);
}

TEST_F(FolderChecksumsTest, AMissingFolderIsReported) {
    const engine::FolderChecksums result = engine::ComputeFolderChecksums(
        InTree("missing"), digest::Sha256Algorithm, InTree("tree.sha256"));
    EXPECT_EQ(result.files, 0u);
    ASSERT_EQ(result.problems.size(), 1u);
    // The problem is named by the folder's last component, not its full path.
    EXPECT_EQ(result.problems[0].name, "missing");
    EXPECT_EQ(result.problems[0].reason, "No such file or directory");
}

// Written whole and read back by coreutils from the folder, where it exists.
TEST_F(FolderChecksumsTest, TheWrittenFileIsReadBackBySha256sum) {
    const std::string listPath = InTree("tree.sha256");
    const engine::FolderChecksums result =
        engine::ComputeFolderChecksums(Tree(), digest::Sha256Algorithm, listPath);
    std::string reason;
    // The list is written before reading it back, so the bytes on disk must equal ExpectedLines.
    ASSERT_TRUE(engine::WriteWholeFile(listPath, result.text, &reason)) << reason;
    std::ifstream written(fs::u8path(listPath), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(written)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(content, ExpectedLines(""));
#ifndef _WIN32
    // Where sha256sum is not installed the read-back is skipped rather than failed.
    if (std::system("command -v sha256sum >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no sha256sum";
    }
    // Names in the list are relative to the tree, so sha256sum runs from there. --quiet prints
    // only failures, and the exit status is 0 only when every line matches.
    const std::string command = "cd '" + Tree() + "' && sha256sum -c --quiet tree.sha256";
    EXPECT_EQ(std::system(command.c_str()), 0);
#endif
}

TEST(FolderChecksumPaths, WriteWholeFileSaysWhyItCannot) {
    std::string reason;
    const std::string path =
        (fs::temp_directory_path() / "quandrel-no-such-folder" / "x.sha256").u8string();
    // The folder under the temp directory does not exist, so the write must fail and give the
    // system's reason.
    EXPECT_FALSE(engine::WriteWholeFile(path, "text", &reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(FolderChecksumPaths, NamesAreRelativeToTheChecksumFilesFolder) {
    struct Case {
        const char* listPath;
        const char* filePath;
        const char* name;
    };
    // "." and ".." are resolved and doubled slashes merged before names are compared. Results
    // always use '/'. On Windows, letter case is ignored, and a list on another drive or share
    // gets the full path of the file instead.
    const Case cases[] = {
        {"/data/photos/photos.sha256", "/data/photos/a.jpg", "a.jpg"},
        {"/data/photos/photos.sha256", "/data/photos/2024/b.jpg", "2024/b.jpg"},
        {"/data/photos.sha256", "/data/photos/b.jpg", "photos/b.jpg"},
        {"/data/lists/x.md5", "/data/photos/b.jpg", "../photos/b.jpg"},
        {"/data/./photos/../photos/x.md5", "/data/photos//b.jpg", "b.jpg"},
        {"/x.md5", "/b.jpg", "b.jpg"},
#ifdef _WIN32
        {"C:\\Data\\Photos\\photos.sha256", "C:\\Data\\Photos\\2024\\b.jpg", "2024/b.jpg"},
        {"c:\\data\\photos.sha256", "C:\\Data\\Photos\\b.jpg", "Photos/b.jpg"},
        {"C:/Data/lists/x.md5", "C:\\Data\\Photos\\b.jpg", "../Photos/b.jpg"},
        {"D:\\lists\\x.md5", "C:\\Data\\b.jpg", "C:/Data/b.jpg"},
        {"\\\\server\\share\\x.md5", "\\\\server\\share\\dir\\b.jpg", "dir/b.jpg"},
        {"\\\\server\\other\\x.md5", "\\\\server\\share\\b.jpg", "//server/share/b.jpg"},
#else
        {"/data/x.md5", "/Data/b.jpg", "../Data/b.jpg"},    // letter case counts
        {"/data/a\\b/x.md5", "/data/a\\b/c.jpg", "c.jpg"},  // a backslash is a letter
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::NameRelativeTo(c.listPath, c.filePath), c.name) << c.listPath;
    }
}

TEST(FolderChecksumPaths, TheDefaultChecksumFileIsNamedAfterTheFolder) {
    struct Case {
        const char* folder;
        const digest::AlgorithmDescription& algorithm;
        const char* path;
    };
    // The name comes from the folder's last component, with a trailing separator ignored, and the
    // extension from the algorithm. A root has no name of its own, so "checksums" is used.
    const Case cases[] = {
        {"/data/photos", digest::Sha256Algorithm, "/data/photos/photos.sha256"},
        {"/data/photos/", digest::Md5Algorithm, "/data/photos/photos.md5"},
        {"/data/photos", digest::Crc32Algorithm, "/data/photos/photos.sfv"},
        {"/data/photos", digest::Blake3Algorithm, "/data/photos/photos.b3"},
#ifdef _WIN32
        {"C:\\Data\\Photos", digest::Sha256Algorithm, "C:\\Data\\Photos\\Photos.sha256"},
        {"C:\\Data\\Photos\\", digest::Sha256Algorithm, "C:\\Data\\Photos\\Photos.sha256"},
        {"C:\\", digest::Sha256Algorithm, "C:\\checksums.sha256"},
#else
        {"/", digest::Sha256Algorithm, "/checksums.sha256"},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::DefaultChecksumFilePath(c.folder, c.algorithm), c.path) << c.folder;
    }
}

}  // namespace
