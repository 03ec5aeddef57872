// The verification of a checksum list's entries against their files: each
// verdict, several algorithms of one file in one read, the bytes announced
// and reported, a stop in the middle, and names taken from the list's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "engine/calculation/hasher.h"
#include "engine/calculation/parallel_pass.h"
#include "engine/checksum_files/list_verification.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::EntryVerdict;

// Builds a fresh hasher for the algorithm, feeds the whole string in one call and returns its hex
// digest. This gives each entry its expected value without going through VerifyList's own reading.
std::string DigestOf(const digest::AlgorithmDescription& algorithm, const std::string& bytes) {
    const auto hasher = engine::MakeHasher(algorithm);
    engine::Feed(*hasher, bytes.data(), bytes.size());
    return engine::HexDigest(*hasher);
}

// Everything the observer hears, and a stop after `stopAfter` progress calls.
struct Recorder final : engine::VerificationObserver {
    // Keeps the announced total so that OnProgress can check every later call against it. This
    // holds only if the total is announced before the first progress call.
    void OnTotal(std::uint64_t bytes) override { total = bytes; }
    void OnFile(const std::string& name) override { files.push_back(name); }
    // Done may never go back and all must equal the announced total. The return is false only on
    // the call whose count reaches stopAfter: with stopAfter 2, call one gives 1 != 2 (go on) and
    // call two gives 2 != 2 (stop). With -1 the count, which starts at 1, does not reach it within
    // these runs.
    bool OnProgress(std::uint64_t done, std::uint64_t all) override {
        EXPECT_GE(done, lastDone);
        EXPECT_EQ(all, total);
        lastDone = done;
        return ++progressCalls != stopAfter;
    }
    // Results are keyed by the entry's zero-based position in list_.entries, so the tests read
    // results[0] for the first Add. A second report for one position fails the test.
    void OnResult(const engine::EntryResult& result) override {
        EXPECT_EQ(results.count(result.entry), 0u) << "entry " << result.entry << " twice";
        results[result.entry] = result;
    }

    std::uint64_t total = 0;
    std::uint64_t lastDone = 0;
    int progressCalls = 0;
    // -1 means no stop is asked for.
    int stopAfter = -1;
    std::vector<std::string> files;
    std::map<std::size_t, engine::EntryResult> results;
};

class ListVerificationTest : public ::testing::Test {
protected:
    // Each test gets its own folder, named after the test, so no test sees another's files.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = ProcessTempFolder("verify-" + std::string(info->name()));
        fs::create_directories(dir_);
    }
    // The error_code overload keeps a removal that fails from throwing out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Opened binary and truncated, so the file holds exactly these bytes. A name with a '/' needs
    // its folder made first.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream file(dir_ / name, std::ios::binary | std::ios::trunc);
        file << bytes;
    }
    // Numbers entries from 1 in the order they are added, while results use the zero-based
    // position. Only the algorithm's address is stored, so it must outlive list_. The flag is
    // false here; HmacEntriesNeedTheKey passes true.
    void Add(const std::string& name, const digest::AlgorithmDescription& algorithm,
             const std::string& hex) {
        list_.entries.push_back(
            engine::ListEntry{list_.entries.size() + 1, name, &algorithm, false, hex});
    }
    // The list file is never written. Its folder is where the entries' names are looked for.
    std::string ListPath() const { return (dir_ / "SHA256SUMS").u8string(); }

    fs::path dir_;
    engine::ChecksumList list_;
};

// Expected total: good.txt 3 + changed.txt 3 + both.bin 3072 = 3078. The missing file and the
// folder add nothing, and both.bin is counted once for its two entries.
TEST_F(ListVerificationTest, EachFileGetsItsVerdictAndSeveralAlgorithmsShareOneRead) {
    const std::string abc = "abc";
    const std::string both(3 * 1024, 'x');
    Write("good.txt", abc);
    Write("changed.txt", "abd");
    Write("both.bin", both);
    fs::create_directory(dir_ / "folder.txt");
    Add("good.txt", digest::Sha256Algorithm, DigestOf(digest::Sha256Algorithm, abc));
    Add("changed.txt", digest::Sha256Algorithm, DigestOf(digest::Sha256Algorithm, abc));
    Add("missing.txt", digest::Sha256Algorithm, DigestOf(digest::Sha256Algorithm, abc));
    Add("folder.txt", digest::Md5Algorithm, DigestOf(digest::Md5Algorithm, abc));
    Add("both.bin", digest::Md5Algorithm, DigestOf(digest::Md5Algorithm, both));
    Add("both.bin", digest::Sha256Algorithm, DigestOf(digest::Sha256Algorithm, both));

    Recorder recorder;
    const engine::VerificationSummary summary = engine::VerifyList(list_, ListPath(), recorder);

    // Indices follow the Add order. The folder's reason is the system's own text for reading a
    // directory.
    const struct {
        std::size_t entry;
        EntryVerdict verdict;
        const char* reason;
    } expected[] = {
        {0, EntryVerdict::Ok, ""},      {1, EntryVerdict::Failed, ""},
        {2, EntryVerdict::Missing, ""}, {3, EntryVerdict::Unreadable, "Is a directory"},
        {4, EntryVerdict::Ok, ""},      {5, EntryVerdict::Ok, ""},
    };
    ASSERT_EQ(recorder.results.size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(list_.entries[e.entry].name);
        EXPECT_EQ(recorder.results[e.entry].verdict, e.verdict);
        EXPECT_EQ(recorder.results[e.entry].reason, e.reason);
    }
    // The three Ok are good.txt and both of both.bin's entries.
    EXPECT_EQ(summary.ok, 3u);
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(summary.missing, 1u);
    EXPECT_EQ(summary.unreadable, 1u);
    EXPECT_FALSE(summary.stopped);
    // One read for both.bin; the folder and the missing file add no bytes.
    EXPECT_EQ(recorder.files, (std::vector<std::string>{"good.txt", "changed.txt", "missing.txt",
                                                        "folder.txt", "both.bin"}));
    EXPECT_EQ(recorder.total, abc.size() + 3 + both.size());
    // Progress ends exactly at the total, so no byte was counted twice, even though both.bin has
    // two entries.
    EXPECT_EQ(recorder.lastDone, recorder.total);
}

// Entries 0 and 2 name "a" with another entry between them. The file is still announced and read
// once, so the total is 3 + 3 = 6. Entry 2's SHA-1 is of "abd", so it fails while entry 0 passes.
TEST_F(ListVerificationTest, AFileListedTwiceApartIsReadAndCountedOnce) {
    Write("a", "abc");
    Write("b", "xyz");
    Add("a", digest::Md5Algorithm, DigestOf(digest::Md5Algorithm, "abc"));
    Add("b", digest::Md5Algorithm, DigestOf(digest::Md5Algorithm, "xyz"));
    Add("a", digest::Sha1Algorithm, DigestOf(digest::Sha1Algorithm, "abd"));
    Recorder recorder;
    const engine::VerificationSummary summary = engine::VerifyList(list_, ListPath(), recorder);
    EXPECT_EQ(recorder.files, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(recorder.total, 6u);
    EXPECT_EQ(recorder.lastDone, 6u);
    EXPECT_EQ(recorder.results[2].verdict, EntryVerdict::Failed);
    EXPECT_EQ(summary.ok, 2u);
    EXPECT_EQ(summary.failed, 1u);
}

TEST_F(ListVerificationTest, ManyFilesOfOneFolderAreCountedAsOne) {
    // Enough names in one folder that their sizes are read from its listing.
    std::uint64_t expected = 0;
    // File i holds 3*i bytes. Files f7, f17 … f97 are never written, making 10 missing. Total:
    // 3*(4950 - 520) = 13290.
    for (int i = 0; i < 100; ++i) {
        const std::string name = "f" + std::to_string(i);
        const std::string bytes(std::size_t(i) * 3, 'z');
        if (i % 10 != 7) {
            Write(name, bytes);
            expected += bytes.size();
        }
        Add(name, digest::Crc32Algorithm, DigestOf(digest::Crc32Algorithm, bytes));
    }
    // A folder under a listed name comes out as the one Unreadable entry.
    fs::create_directory(dir_ / "f100");
    Add("f100", digest::Crc32Algorithm, "00000000");
    Recorder recorder;
    const engine::VerificationSummary summary = engine::VerifyList(list_, ListPath(), recorder);
    EXPECT_EQ(recorder.total, expected);
    EXPECT_EQ(recorder.lastDone, expected);
    EXPECT_EQ(summary.ok, 90u);
    EXPECT_EQ(summary.missing, 10u);
    EXPECT_EQ(summary.unreadable, 1u);
}

TEST_F(ListVerificationTest, AStopInTheMiddleLeavesTheRestUnchecked) {
    // Five bytes past four whole chunks, so reading this file takes several progress calls.
    const std::string large(4 * engine::kPassChunkSize + 5, 'q');
    Write("first.txt", "abc");
    Write("large.bin", large);
    Write("last.txt", "abc");
    Add("first.txt", digest::Sha256Algorithm, DigestOf(digest::Sha256Algorithm, "abc"));
    Add("large.bin", digest::Sha256Algorithm, DigestOf(digest::Sha256Algorithm, large));
    Add("last.txt", digest::Sha256Algorithm, DigestOf(digest::Sha256Algorithm, "abc"));

    Recorder recorder;
    // Call one belongs to first.txt, so the stop lands on the large file's first chunk. That file
    // gets no result, and last.txt is never opened or reported.
    recorder.stopAfter = 2;  // the first chunk of the large file
    const engine::VerificationSummary summary = engine::VerifyList(list_, ListPath(), recorder);
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.ok, 1u);
    EXPECT_EQ(recorder.progressCalls, 2);
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results.begin()->first, 0u);
    EXPECT_EQ(recorder.files, (std::vector<std::string>{"first.txt", "large.bin"}));
    // The total is announced before any reading, so it still counts last.txt: 3 + large + 3.
    EXPECT_EQ(recorder.total, 3 + large.size() + 3);
    EXPECT_LT(recorder.lastDone, recorder.total);
}

// Files that cannot be opened bring no progress: the run still stops between
// them when asked.
TEST_F(ListVerificationTest, AStopBetweenFilesThatAreNotThereStopsToo) {
    struct StopAfterFiles final : engine::VerificationObserver {
        // Answers true for asks 0, 1 and 2 and false for ask 3. Of the ten missing entries, three
        // are reported before the run stops.
        bool KeepGoing() override { return asked++ < 3; }
        void OnResult(const engine::EntryResult&) override { ++results; }
        int asked = 0;
        int results = 0;
    } observer;
    for (int i = 0; i < 10; ++i) Add("gone" + std::to_string(i), digest::Md5Algorithm, "00");
    const engine::VerificationSummary summary = engine::VerifyList(list_, ListPath(), observer);
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.missing, 3u);
    EXPECT_EQ(observer.results, 3);
}

// The working folder holds a decoy sub/inner.txt of 12 bytes. A total of 3 shows the copy beside
// the list was read.
TEST_F(ListVerificationTest, NamesAreTakenFromTheListsFolderWhereverTheProgramRuns) {
    fs::create_directories(dir_ / "sub");
    fs::create_directories(dir_ / "elsewhere" / "sub");
    Write("sub/inner.txt", "abc");
    Write("elsewhere/sub/inner.txt", "not this one");
    Add("sub/inner.txt", digest::Sha256Algorithm, DigestOf(digest::Sha256Algorithm, "abc"));

    const fs::path before = fs::current_path();
    fs::current_path(dir_ / "elsewhere");
    Recorder recorder;
    const engine::VerificationSummary summary = engine::VerifyList(list_, ListPath(), recorder);
    // The working folder is restored before the expectations, so later tests run where they began.
    fs::current_path(before);
    EXPECT_EQ(summary.ok, 1u);
    EXPECT_EQ(recorder.total, 3u);
}

// An entry flagged for HMAC is Unreadable when no key is passed, and Ok when the key is given by
// pointer.
TEST_F(ListVerificationTest, HmacEntriesNeedTheKey) {
    Write("a", "what do ya want for nothing?");
    list_.entries.push_back(
        engine::ListEntry{1, "a", &digest::Md5Algorithm, true, "750c783e6ab0b503eaa86e310a5db738"});
    Recorder without;
    EXPECT_EQ(engine::VerifyList(list_, ListPath(), without).unreadable, 1u);
    const std::string key = "Jefe";
    Recorder with;
    EXPECT_EQ(engine::VerifyList(list_, ListPath(), with, &key).ok, 1u);
}

// Counts what the verification asks of the file system, and passes it on;
// files are opened from several threads at once.
struct CountingAccess final : engine::ListedFileAccess {
    // Records every path whose size is asked for, then asks a fresh SystemFileAccess.
    std::uint64_t TotalSize(const std::vector<std::string>& paths) override {
        sized.insert(sized.end(), paths.begin(), paths.end());
        return engine::SystemFileAccess().TotalSize(paths);
    }
    // Only the record is kept under the lock, so the real opens still run side by side.
    int Open(const std::string& path, engine::FileReader& reader) override {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            opened.push_back(path);
        }
        return engine::SystemFileAccess().Open(path, reader);
    }
    std::mutex mutex;
    std::vector<std::string> sized, opened;
};

// A list that names another computer, a pipe, a device or a data stream:
// on Windows each such entry is refused with the reason, and nothing, not
// even the size pass, touches it. The good file is checked as ever.
TEST_F(ListVerificationTest, NetworkAndDeviceNamesAreNeverTouched) {
    Write("good.txt", "abc");
    const std::string sha = DigestOf(digest::Sha256Algorithm, "abc");
    // Every entry carries good.txt's digest. What sets the outcome is the name alone.
    const char* const refusedNames[] = {
        "\\\\127.0.0.1\\share\\x",
        "\\\\?\\UNC\\127.0.0.1\\share\\x",
        "\\\\.\\pipe\\x",
        "C:x",
        "good.txt:stream",
        "COM1",
        "\\x.iso",
    };
    for (const char* name : refusedNames) Add(name, digest::Sha256Algorithm, sha);
    Add("good.txt", digest::Sha256Algorithm, sha);

    CountingAccess access;
    Recorder recorder;
    const engine::VerificationSummary summary =
        engine::VerifyList(list_, ListPath(), recorder, nullptr, access);
    ASSERT_EQ(recorder.results.size(), list_.entries.size());
    // Position 7 follows the seven refused names and is good.txt's own entry.
    EXPECT_EQ(recorder.results[std::size(refusedNames)].verdict, EntryVerdict::Ok);
#ifdef _WIN32
    for (std::size_t i = 0; i < std::size(refusedNames); ++i) {
        SCOPED_TRACE(refusedNames[i]);
        EXPECT_EQ(recorder.results[i].verdict, EntryVerdict::Refused);
        EXPECT_EQ(recorder.results[i].reason, engine::RefusalReason(recorder.results[i].refusal));
        EXPECT_NE(recorder.results[i].refusal, engine::NameRefusal::None);
    }
    // The access layer gets the name joined to the list's folder as UTF-8. The refused names show
    // up in neither the size pass nor the opens.
    const std::vector<std::string> good = {(dir_ / "good.txt").u8string()};
    EXPECT_EQ(access.sized, good);
    EXPECT_EQ(access.opened, good);
    EXPECT_EQ(summary.refused, std::size(refusedNames));
    EXPECT_EQ(recorder.results[0].reason, "names a network path");
    EXPECT_EQ(recorder.results[2].reason, "names a device path");
#else
    // Names are bytes here: each is a file of the list's folder, looked for there.
    EXPECT_EQ(access.opened.size(), list_.entries.size());
    // All eight names are opened and none is refused. Only good.txt exists, so the ok count is 1
    // on both platforms.
    EXPECT_EQ(summary.refused, 0u);
#endif
    EXPECT_EQ(summary.ok, 1u);
}

}  // namespace
