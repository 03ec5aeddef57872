// File data: the chunk loop, the same digests as the bytes given as one
// buffer, and the statuses of files that cannot be opened or read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "digest/legacy/edonkey.h"
#include "engine/calculation/calculator.h"
#include "engine/calculation/hasher.h"
#include "engine/calculation/parallel_pass.h"
#include "run_support.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using runsupport::Request;
using runsupport::Results;
using runsupport::RunExpecting;
using runsupport::RunOk;

constexpr int kCount = engine::SelectableAlgorithmCount;

// Bytes 1 to 255, so the same bytes can be given as text data.
std::string TextBytes(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = char(1 + i * 7 % 255);
    return bytes;
}

class FileDigest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = ProcessTempFolder(info->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return PathOf(name);
    }

    fs::path dir_;
};

// A file gives the same entries as its bytes given as text, for every
// algorithm, with and without HMAC.
TEST_F(FileDigest, SameEntriesAsTheBytesAsOneBuffer) {
    const std::size_t sizes[] = {0, 1, 8191, 8192, 8193, 3 * 8192,
                                 // across the eDonkey/eMule chunk boundary
                                 digest::EdonkeyChunkSize + 12345};
    for (std::size_t size : sizes) {
        const std::string bytes = TextBytes(size);
        const std::string path = Write("data.bin", bytes);
        EXPECT_EQ(RunOk({engine::DataFile, path}), RunOk({engine::DataText, bytes})) << size;
        EXPECT_EQ(RunOk({engine::DataFile, path, 1, engine::KeyText, "key"}),
                  RunOk({engine::DataText, bytes, 1, engine::KeyText, "key"}))
            << size;
    }
}

TEST_F(FileDigest, EmptyFileGivesTheEmptyMessageDigests) {
    const Results results = RunOk({engine::DataFile, Write("empty", "")});
    ASSERT_EQ(results.size(), std::size_t(kCount));
    EXPECT_EQ(results[0], "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(results[10], "00000001");
    EXPECT_EQ(results[11], "00000000");
}

// Records the length of every Update it receives.
class RecordingHasher final : public engine::Hasher {
public:
    explicit RecordingHasher(std::vector<std::uint32_t>* lengths) : lengths_(lengths) {}
    void Update(const void*, std::uint32_t length) override { lengths_->push_back(length); }
    void Final(std::uint8_t*) override {}
    void HexDigest(char* text) override { text[0] = '\0'; }
    std::int32_t DigestSize() const override { return 0; }

private:
    std::vector<std::uint32_t>* lengths_;
};

// Reads of a whole chunk until a shorter one, which may hold 0 bytes; every
// hasher sees every read.
TEST_F(FileDigest, ChunkLoopEndsWithTheFirstShortRead) {
    constexpr std::uint32_t chunk = engine::kPassChunkSize;
    const std::pair<std::size_t, std::vector<std::uint32_t>> cases[] = {
        {0, {0}},
        {1, {1}},
        {chunk, {chunk, 0}},
        {chunk + 1, {chunk, 1}},
        {2 * chunk, {chunk, chunk, 0}},
    };
    for (const auto& [size, reads] : cases) {
        const std::string path = Write("chunks.bin", std::string(size, 'x'));
        std::vector<std::uint32_t> first, last;
        engine::HasherSlots slots;
        slots[0] = std::make_unique<RecordingHasher>(&first);
        slots[kCount - 1] = std::make_unique<RecordingHasher>(&last);
        engine::Calculator calculator;
        EXPECT_EQ(calculator.DigestFile(slots, path.c_str()), engine::StatusSuccess);
        EXPECT_EQ(first, reads) << size;
        EXPECT_EQ(last, reads) << size;
    }
}

TEST_F(FileDigest, PathsThatCannotBeRead) {
    Write("present", "abc");
    const std::pair<std::string, int> cases[] = {
        {PathOf("missing"), engine::StatusNotFound},
        {PathOf("no folder") + "/file", engine::StatusNotFound},
        {dir_.string(), engine::StatusAccessDenied},  // a folder
    };
    for (const auto& [path, status] : cases) {
        // With or without algorithms the file is opened and read.
        for (const auto& selection : {runsupport::AllSelected(), runsupport::Selection{}}) {
            Request r{engine::DataFile, path};
            r.selection = selection;
            EXPECT_EQ(RunExpecting(status, r), Results{}) << path;
        }
    }
    Request none{engine::DataFile, PathOf("present")};
    none.selection = runsupport::Selection{};
    EXPECT_EQ(RunOk(none), Results(kCount));
}

#ifdef _WIN32
// The file is opened letting others read but not write: a file that is open
// for writing elsewhere cannot be opened.
TEST_F(FileDigest, FileOpenForWritingElsewhereIsDenied) {
    const std::string path = Write("busy", "abc");
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RunExpecting(engine::StatusAccessDenied, {engine::DataFile, path}), Results{});
    CloseHandle(writer);
    EXPECT_EQ(RunOk({engine::DataFile, path}).size(), std::size_t(kCount));
}
#endif

}  // namespace
