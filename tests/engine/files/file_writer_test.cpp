// The one writer: a new file in place in one step, or the old one exactly as
// it was and no file left beside it; the reason in the system's words. The
// failures are real ones: a full disk (a small tmpfs natively, a small drive
// under Wine), a folder the writer may not write to, a file-size limit.
#include "engine/files/file_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::ExistingFile;
using engine::WriteOutcome;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The names in a folder: the writer leaves none of its own behind.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    // The library's iterator stops at 260 characters; the system's call does not.
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder.wstring() + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.push_back(fs::path(name).u8string());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
#else
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().u8string());
    }
#endif
    std::sort(names.begin(), names.end());
    return names;
}

std::string Utf8(const fs::path& path) { return path.u8string(); }

// A path as the test itself reaches it past 260 characters.
std::string LongForm(const std::string& path) {
#ifdef _WIN32
    std::string form = "\\\\?\\" + path;
    std::replace(form.begin(), form.end(), '/', '\\');
    return form;
#else
    return path;
#endif
}

const std::string kOld = "the old list\n";

#ifdef _WIN32
// A failed write: the reason, the old file byte for byte, nothing beside it.
void ExpectFailureKeepsTheOldFile(const fs::path& folder, const fs::path& file,
                                  const std::string& content, const std::string& reason) {
    const std::string old = ReadAll(file);
    const std::vector<std::string> before = NamesIn(folder);
    std::string why;
    EXPECT_EQ(engine::WriteFileAtomically(Utf8(file), content, ExistingFile::Replace, &why),
              WriteOutcome::Failed);
    EXPECT_EQ(why, reason);
    EXPECT_EQ(ReadAll(file), old);
    EXPECT_EQ(NamesIn(folder), before);
}
#endif

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = ProcessTempFolder("writer-" + std::string(test->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

TEST_F(FileWriterTest, WritesReplacesAndAsksBeforeReplacing) {
    const fs::path file = dir_ / "x.sha256";
    std::string reason;
    EXPECT_EQ(engine::WriteFileAtomically(Utf8(file), kOld, ExistingFile::Keep, &reason),
              WriteOutcome::Written);
    EXPECT_EQ(ReadAll(file), kOld);
    // Keep: a file that appeared since the user was asked is left alone.
    EXPECT_EQ(engine::WriteFileAtomically(Utf8(file), "new", ExistingFile::Keep, &reason),
              WriteOutcome::Exists);
    EXPECT_EQ(ReadAll(file), kOld);
    ASSERT_TRUE(engine::WriteWholeFile(Utf8(file), "new\n", &reason)) << reason;
    EXPECT_EQ(ReadAll(file), "new\n");
    ASSERT_TRUE(engine::WriteWholeFile(Utf8(file), "", &reason)) << reason;
    EXPECT_EQ(ReadAll(file), "");
    EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"x.sha256"});
}

TEST_F(FileWriterTest, SaysWhyAndLeavesNothingWhenItCannot) {
    std::string reason;
    EXPECT_FALSE(engine::WriteWholeFile(Utf8(dir_ / "missing" / "x.md5"), "text", &reason));
    EXPECT_EQ(reason, "No such file or directory");
    fs::create_directories(dir_ / "folder");
    EXPECT_FALSE(engine::WriteWholeFile(Utf8(dir_ / "folder"), "text", &reason));
    EXPECT_EQ(reason, "Is a directory");
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"folder"});
}

// A name of 250 characters (the longest many file systems take) and a path
// past Windows' 260.
TEST_F(FileWriterTest, LongNamesAndPaths) {
    std::string folder = Utf8(dir_);
    for (int i = 0; i < 3; ++i) folder += "/" + std::string(100, char('a' + i));
    const std::string file = folder + "/" + std::string(246, 'n') + ".md5";
    ASSERT_GT(file.size(), 300u);
    // The test's own look goes through the long form on Windows; the writer
    // gets the path as a user gives it.
    const fs::path seen = fs::u8path(LongForm(folder));
    fs::create_directories(seen);
    std::string reason;
    ASSERT_TRUE(engine::WriteWholeFile(file, kOld, &reason)) << reason;
    ASSERT_TRUE(engine::WriteWholeFile(file, "new", &reason)) << reason;
    EXPECT_EQ(ReadAll(seen / (std::string(246, 'n') + ".md5")), "new");
    EXPECT_EQ(NamesIn(seen).size(), 1u);
#ifdef _WIN32
    // The library cannot remove it past 260 characters: the system can.
    DeleteFileW(fs::u8path(LongForm(file)).c_str());
    for (std::string left = folder; left.size() > Utf8(dir_).size();
         left.resize(left.find_last_of('/'))) {
        RemoveDirectoryW(fs::u8path(LongForm(left)).c_str());
    }
#endif
}

#ifndef _WIN32

TEST_F(FileWriterTest, KeepsPermissionsAndWritesThroughALink) {
    const fs::path target = dir_ / "real.md5";
    const fs::path link = dir_ / "link.md5";
    WriteBytes(target, kOld);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    fs::create_symlink("real.md5", link);
    std::string reason;
    ASSERT_TRUE(engine::WriteWholeFile(Utf8(link), "new", &reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new");
    struct stat status;
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// Runs `body` in a child process (for limits, users and mounts of its own);
// its text is the failure, empty when all went well, "SKIP: ..." when the
// system does not allow the setting.
std::string InChild(const std::function<std::string()>& body) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& e) {
            text = e.what();
        }
        (void)!::write(pipe[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[256];
    ssize_t count;
    while ((count = ::read(pipe[0], buffer, sizeof buffer)) > 0) text.append(buffer, count);
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) text += " (the child died)";
    return text;
}

// What a check in a child found.
std::string Check(bool ok, const std::string& what) { return ok ? "" : what + "; "; }

std::string FailureKeepsOldFile(const fs::path& folder, const fs::path& file,
                                const std::string& content, const std::string& reason) {
    const std::string old = ReadAll(file);
    const std::vector<std::string> before = NamesIn(folder);
    std::string why;
    const WriteOutcome outcome =
        engine::WriteFileAtomically(Utf8(file), content, ExistingFile::Replace, &why);
    return Check(outcome == WriteOutcome::Failed, "the write did not fail") +
           Check(why == reason, "reason '" + why + "', not '" + reason + "'") +
           Check(ReadAll(file) == old, "the old file changed") +
           Check(NamesIn(folder) == before, "a file was left beside it");
}

void ExpectInChild(const std::function<std::string()>& body) {
    const std::string text = InChild(body);
    if (text.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << text.substr(6);
    EXPECT_EQ(text, "");
}

// A tmpfs of 64 KiB, mounted in a mount namespace of the child's own.
TEST_F(FileWriterTest, AFullDiskKeepsTheOldFile) {
    const fs::path small = dir_ / "small";
    fs::create_directories(small);
    ExpectInChild([&]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0) {
            const uid_t uid = getuid();
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                return "SKIP: no mount namespace for a small tmpfs";
            }
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return "SKIP: cannot mount a small tmpfs";
        }
        const fs::path file = small / "x.sha256";
        WriteBytes(file, kOld);
        // Fill the disk but for a few blocks.
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
        filler.close();
        fs::resize_file(small / "filler", fs::file_size(small / "filler") - 8192);
        return FailureKeepsOldFile(small, file, std::string(100000, 'n'),
                                   "No space left on device");
    });
}

TEST_F(FileWriterTest, AFolderItMayNotWriteToKeepsTheOldFile) {
    const fs::path folder = dir_ / "locked";
    fs::create_directories(folder);
    WriteBytes(folder / "x.md5", kOld);
    ExpectInChild([&]() -> std::string {
        if (geteuid() == 0) {
            // Root writes anywhere: write as nobody instead.
            if (chmod(dir_.c_str(), 0755) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
                return "SKIP: cannot become nobody";
            }
        } else if (chmod(folder.c_str(), 0555) != 0) {
            return "SKIP: cannot lock the folder";
        }
        return FailureKeepsOldFile(folder, folder / "x.md5", "new", "Permission denied");
    });
    chmod(folder.c_str(), 0755);
}

TEST_F(FileWriterTest, AFileSizeLimitKeepsTheOldFile) {
    const fs::path file = dir_ / "x.sha512";
    WriteBytes(file, kOld);
    ExpectInChild([&]() -> std::string {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "SKIP: no file-size limit";
        return FailureKeepsOldFile(dir_, file, std::string(10000, 'n'), "File too large");
    });
}

#else

// Drives that fail, which the test command maps under Wine (a 64 KiB tmpfs,
// a read-only one): named by the environment.
std::string DriveFromEnvironment(const char* variable) {
    const char* drive = std::getenv(variable);
    return drive == nullptr ? std::string() : std::string(drive);
}

TEST(FileWriterDrives, AFullDriveKeepsTheOldFile) {
    const std::string drive = DriveFromEnvironment("QUANDREL_SMALL_DRIVE");
    if (drive.empty()) GTEST_SKIP() << "QUANDREL_SMALL_DRIVE names no small drive";
    const fs::path folder = fs::u8path(drive);
    const fs::path file = folder / "x.sha256";
    WriteBytes(file, kOld);
    {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
    }
    fs::resize_file(folder / "filler", fs::file_size(folder / "filler") - 8192);
    ExpectFailureKeepsTheOldFile(folder, file, std::string(100000, 'n'), "No space left on device");
}

TEST(FileWriterDrives, AReadOnlyDriveKeepsTheOldFile) {
    const std::string drive = DriveFromEnvironment("QUANDREL_READ_ONLY_DRIVE");
    if (drive.empty()) GTEST_SKIP() << "QUANDREL_READ_ONLY_DRIVE names no read-only drive";
    const fs::path folder = fs::u8path(drive);
    ASSERT_EQ(ReadAll(folder / "x.md5"), kOld);
    std::string why;
    EXPECT_EQ(
        engine::WriteFileAtomically(Utf8(folder / "x.md5"), "new", ExistingFile::Replace, &why),
        WriteOutcome::Failed);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ReadAll(folder / "x.md5"), kOld);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"x.md5"});
}

// The test command runs this one with a file-size limit (ulimit -f) of the
// size it names.
TEST(FileWriterDrives, AFileSizeLimitKeepsTheOldFile) {
    const std::string limit = DriveFromEnvironment("QUANDREL_FILE_SIZE_LIMIT");
    if (limit.empty()) GTEST_SKIP() << "QUANDREL_FILE_SIZE_LIMIT gives no limit";
    const fs::path folder = ProcessTempFolder("writer-limit");
    fs::create_directories(folder);
    const fs::path file = folder / "x.sha512";
    WriteBytes(file, kOld);
    std::string why;
    EXPECT_EQ(engine::WriteFileAtomically(Utf8(file), std::string(4 * std::stoul(limit), 'n'),
                                          ExistingFile::Replace, &why),
              WriteOutcome::Failed);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ReadAll(file), kOld);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"x.sha512"});
    fs::remove_all(folder);
}

#endif

}  // namespace
