// Checks of listed files side by side: the same reports in the same order as
// one file at a time, on a table of lists mixing small and large files,
// missing ones, folders, names reported in place and HMAC digests; the
// observer heard on one thread at a time; a bounded number of files under
// way; a stop in the middle; an exception out of the observer.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/calculation/hasher.h"
#include "engine/checksum_files/file_checks.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::DigestOutcome;

std::string DigestOf(const digest::AlgorithmDescription& algorithm, const std::string& bytes,
                     const std::string* key = nullptr) {
    const auto hasher =
        key == nullptr ? engine::MakeHasher(algorithm)
                       : engine::MakeHmacHasher(
                             algorithm, reinterpret_cast<const std::uint8_t*>(key->data()),
                             key->size());
    engine::Feed(*hasher, bytes.data(), bytes.size());
    return engine::HexDigest(*hasher);
}

// Counts the files opened, to see how far the checks run ahead of the reports.
struct CountingAccess final : engine::ListedFileAccess {
    std::uint64_t TotalSize(const std::vector<std::string>&) override { return 0; }
    int Open(const std::string& path, engine::FileReader& reader) override {
        ++opened;
        return engine::SystemFileAccess().Open(path, reader);
    }
    std::atomic<int> opened{0};
};

// Everything the observer hears, as lines, checked to come on the thread
// that runs the checks, one call at a time; a stop or a throw on demand.
struct Recorder final : engine::FileCheckObserver {
    void OnFile(const engine::FileCheck& check) override {
        Enter();
        EXPECT_EQ(told, "") << check.name << " told before " << told << " is reported";
        told = check.name;
        ++announced;
        events.push_back("file " + check.name + " " + std::to_string(check.size));
        Leave();
    }
    bool OnProgress(std::uint64_t done, std::uint64_t fileDone) override {
        Enter();
        EXPECT_GE(done, lastDone);
        EXPECT_LE(fileDone, done);
        lastDone = done;
        ++progressCalls;
        const bool carryOn = !(stopAtFile == reported && fileDone >= stopAtByte);
        Leave();
        return carryOn;
    }
    bool OnChecked(engine::FileCheck& check) override {
        Enter();
        // Files opened but not reported: the window, and one being added.
        EXPECT_LE(access.opened - reported, maxAhead);
        std::string line = "checked " + check.name + (check.opened ? " opened" : " not opened") +
                           (check.read ? " read" : "") + " " + check.error.reason + " " +
                           std::to_string(check.bytesRead) + ":";
        for (DigestOutcome outcome : check.outcomes) line += " " + std::to_string(int(outcome));
        events.push_back(line);
        outcomes.push_back(check.outcomes);
        EXPECT_EQ(told, check.path.empty() ? "" : check.name);
        told.clear();
        ++reported;
        if (reported == throwAt) {
            Leave();
            throw std::runtime_error("observer");
        }
        Leave();
        return true;
    }

    void Enter() {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_FALSE(inside.exchange(true)) << "two callbacks at once";
    }
    void Leave() { inside = false; }

    CountingAccess access;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> inside{false};
    std::vector<std::string> events;
    std::vector<std::vector<DigestOutcome>> outcomes;
    std::uint64_t lastDone = 0;
    int progressCalls = 0;
    std::string told;  // the name OnFile told, until its report
    int announced = 0;
    int reported = 0;
    int maxAhead = 1 << 30;
    int throwAt = -1;
    int stopAtFile = -1;
    std::uint64_t stopAtByte = 0;
};

// One row of a list: a file (or "" for a line reported in place) and its
// digests, each right or wrong.
struct Row {
    std::string name;
    std::vector<const digest::AlgorithmDescription*> algorithms;
    bool wrong = false;
    bool hmac = false;
};

class FileChecksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(ProcessTempFolder("file-checks"));
        fs::create_directories(*dir_);
        contents_ = new std::map<std::string, std::string>;
        const auto write = [](const std::string& name, std::string bytes) {
            std::ofstream(*dir_ / name, std::ios::binary) << bytes;
            (*contents_)[name] = std::move(bytes);
        };
        for (int i = 0; i < 60; ++i) {
            write("s" + std::to_string(i), std::string(std::size_t(i) * 37 % 5000, char('a' + i % 26)));
        }
        write("empty", "");
        write("chunks", std::string(700000, 'c'));  // several chunks, not large
        std::string large(5 * 1024 * 1024 + 3, '\0');
        for (std::size_t i = 0; i < large.size(); ++i) large[i] = char(i * 7 + i / 4096);
        write("large", large);
        fs::create_directory(*dir_ / "folder");
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(*dir_, ignored);
        delete dir_;
        delete contents_;
    }

    // The checks of `rows` on `workers` threads, as the observer heard them.
    static std::vector<std::string> Run(const std::vector<Row>& rows, unsigned workers,
                                        const std::string* key, Recorder* recorder = nullptr) {
        Recorder own;
        Recorder& heard = recorder != nullptr ? *recorder : own;
        const std::vector<std::uint8_t> keyBytes =
            key != nullptr ? std::vector<std::uint8_t>(key->begin(), key->end())
                           : std::vector<std::uint8_t>();
        engine::FileChecks checks(heard, heard.access, key != nullptr ? &keyBytes : nullptr, workers);
        heard.maxAhead = int(4 * workers + 5);
        bool carryOn = true;
        for (const Row& row : rows) {
            auto check = std::make_unique<engine::FileCheck>();
            check->name = row.name.empty() ? "(in place)" : row.name;
            if (!row.name.empty()) check->path = (*dir_ / row.name).u8string();
            const auto found = contents_->find(row.name);
            const std::string bytes = found != contents_->end() ? found->second : "abc";
            for (const auto* algorithm : row.algorithms) {
                std::string hex = DigestOf(*algorithm, bytes + (row.wrong ? "!" : ""),
                                           row.hmac && key != nullptr ? key : nullptr);
                check->digests.push_back({algorithm, row.hmac, hex});
            }
            carryOn = checks.Add(std::move(check));
            if (!carryOn) break;
        }
        if (carryOn) carryOn = checks.Drain();
        EXPECT_EQ(carryOn, !checks.Stopped());
        return heard.events;
    }

    static fs::path* dir_;
    static std::map<std::string, std::string>* contents_;
};

fs::path* FileChecksTest::dir_ = nullptr;
std::map<std::string, std::string>* FileChecksTest::contents_ = nullptr;

const digest::AlgorithmDescription* const kSha256 = &digest::Sha256Algorithm;
const digest::AlgorithmDescription* const kMd5 = &digest::Md5Algorithm;
const digest::AlgorithmDescription* const kBlake3 = &digest::Blake3Algorithm;

std::vector<Row> ManySmall() {
    std::vector<Row> rows;
    for (int i = 0; i < 60; ++i) rows.push_back({"s" + std::to_string(i), {kSha256}, i % 7 == 3});
    return rows;
}

// The large file with one plain hasher stays on a worker; with two, or with
// BLAKE3 (split over the cores), it waits for the whole machine.
std::vector<Row> Mixed() {
    return {
        {"s1", {kSha256}},          {"large", {kSha256, kMd5}}, {"s2", {kMd5}, true},
        {"missing", {kSha256}},     {"s3", {kSha256}},          {"large", {kSha256}},
        {"folder", {kMd5}},         {"", {kSha256}},            {"large", {kBlake3}, true},
        {"empty", {kSha256, kMd5}}, {"chunks", {kSha256, kMd5}}, {"s4", {kSha256}},
        {"s4", {kMd5}},             {"s5", {kSha256}, false, true},
        {"s6", {kMd5, kSha256}, false, true},
    };
}

TEST_F(FileChecksTest, SideBySideReportsWhatOneAtATimeReportsInTheSameOrder) {
    const std::string key = "a key";
    const struct {
        const char* what;
        std::vector<Row> rows;
        const std::string* key;
    } lists[] = {
        {"many small files", ManySmall(), nullptr},
        {"mixed, with the HMAC key", Mixed(), &key},
        {"mixed, no HMAC key", Mixed(), nullptr},
        {"a large file alone", {{"large", {kSha256, kMd5}}}, nullptr},
        {"nothing but lines in place", {{"", {kSha256}}, {"", {kMd5}}}, nullptr},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.what);
        const std::vector<std::string> alone = Run(list.rows, 0, list.key);
        for (unsigned workers : {1u, 3u}) {
            SCOPED_TRACE(std::to_string(workers) + " workers");
            EXPECT_EQ(Run(list.rows, workers, list.key), alone);
        }
    }
}

TEST_F(FileChecksTest, EachDigestGetsItsOutcome) {
    const std::string key = "a key";
    Recorder recorder;
    Run(Mixed(), 3, &key, &recorder);
    using O = DigestOutcome;
    const std::vector<std::vector<O>> expected = {
        {O::Matches},            {O::Matches, O::Matches}, {O::Differs},
        {O::NotRead},            {O::Matches},             {O::Matches},
        {O::NotRead},            {},                       {O::Differs},
        {O::Matches, O::Matches}, {O::Matches, O::Matches}, {O::Matches},
        {O::Matches},            {O::Matches},             {O::Matches, O::Matches},
    };
    EXPECT_EQ(recorder.outcomes, expected);
    EXPECT_EQ(recorder.announced, 14);  // all but the line in place

    Recorder keyless;
    Run({{"s5", {kSha256, kMd5}, false, true}}, 3, nullptr, &keyless);
    EXPECT_EQ(keyless.outcomes, (std::vector<std::vector<O>>{{O::NoKey, O::NoKey}}));
}

TEST_F(FileChecksTest, AStopLeavesTheRestUnreported) {
    const struct {
        const char* what;
        int file;             // the report after which the stop comes
        std::uint64_t byte;  // once that many bytes of the next are read
    } stops[] = {
        {"between small files", 5, 0},
        {"within the large file on every core", 1, 1},
        {"before the first report", 0, 0},
    };
    for (const auto& stop : stops) {
        for (unsigned workers : {0u, 3u}) {
            SCOPED_TRACE(std::string(stop.what) + ", " + std::to_string(workers) + " workers");
            Recorder recorder;
            recorder.stopAtFile = stop.file;
            recorder.stopAtByte = stop.byte;
            std::vector<Row> rows = {{"s1", {kSha256}}, {"large", {kSha256, kMd5}}};
            for (const Row& row : ManySmall()) rows.push_back(row);
            if (stop.file == 5) rows.erase(rows.begin() + 1);
            Run(rows, workers, nullptr, &recorder);
            EXPECT_EQ(recorder.reported, stop.file);
        }
    }
}

TEST_F(FileChecksTest, AnExceptionFromTheObserverEndsTheRunAndItsWorkers) {
    Recorder recorder;
    recorder.throwAt = 5;
    EXPECT_THROW(Run(ManySmall(), 3, nullptr, &recorder), std::runtime_error);
    EXPECT_EQ(recorder.reported, 5);
}

}  // namespace
