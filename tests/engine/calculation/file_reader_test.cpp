// The engine's file reader and its pass over a stream, as both front ends
// use them: why an open or a read failed, in the status and in words; whole
// chunks from pipes; sizes and folders; a read broken off from another
// thread; and the digests of a stream, small or large.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "engine/calculation/calculation_request.h"
#include "engine/calculation/calculator.h"
#include "engine/calculation/digest_stream.h"
#include "engine/calculation/file_reader.h"
#include "engine/calculation/hasher.h"
#include "engine/calculation/parallel_pass.h"

namespace {

namespace fs = std::filesystem;
using engine::FileReader;
using engine::kPassChunkSize;

std::string Pattern(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = char(i * 13 + i / 251);
    return bytes;
}

// How mappable files are read, for one test.
class MappedReadsFor {
public:
    explicit MappedReadsFor(engine::MappedReads choice) { engine::SetMappedReads(choice); }
    ~MappedReadsFor() { engine::SetMappedReads(engine::MappedReads::Measured); }
};

class FileReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps apart test runs of other builds at the same time.
#ifdef _WIN32
        const unsigned long process = GetCurrentProcessId();
#else
        const unsigned long process = static_cast<unsigned long>(getpid());
#endif
        dir_ = fs::temp_directory_path() / (std::string("quandrel-reader-") + info->name() + "-" +
                                            std::to_string(process));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
        return PathOf(name);
    }

    fs::path dir_;
};

TEST_F(FileReaderTest, MissingFilesAndFoldersAreNotFoundInTheSystemsWords) {
    for (const std::string& path : {PathOf("missing"), PathOf("no folder") + "/file"}) {
        for (bool utf8 : {false, true}) {
            FileReader reader;
            EXPECT_EQ(utf8 ? reader.OpenUtf8(path.c_str()) : reader.Open(path.c_str()),
                      engine::StatusNotFound)
                << path;
            EXPECT_EQ(reader.Error().status, engine::StatusNotFound) << path;
            EXPECT_EQ(reader.Error().reason, "No such file or directory") << path;
        }
    }
}

// A folder is no data: POSIX opens it and refuses the read, Windows refuses
// the open; either way the words are the same.
TEST_F(FileReaderTest, AFolderIsADirectory) {
    FileReader reader;
    const std::string path = dir_.string();
    if (reader.OpenUtf8(path.c_str()) == engine::StatusSuccess) {
        EXPECT_TRUE(reader.IsDirectory());
        std::uint8_t buffer[16];
        std::uint32_t count = 0;
        EXPECT_FALSE(reader.Read(buffer, sizeof buffer, &count));
    } else {
        EXPECT_TRUE(reader.IsDirectory());
    }
    EXPECT_EQ(reader.Error().status, engine::StatusAccessDenied);
    EXPECT_EQ(reader.Error().reason, "Is a directory");
}

TEST_F(FileReaderTest, ARegularFileTellsItsSizeAndFillsWholeChunks) {
    const std::string bytes = Pattern(3 * 1000 + 7);
    const std::string path = Write("data.bin", bytes);
    for (bool utf8 : {false, true}) {
        FileReader reader;
        ASSERT_EQ(utf8 ? reader.OpenUtf8(path.c_str()) : reader.Open(path.c_str()),
                  engine::StatusSuccess);
        EXPECT_TRUE(reader.HasSize());
        EXPECT_EQ(reader.Size(), bytes.size());
        EXPECT_FALSE(reader.IsDirectory());
        std::string read;
        std::vector<std::uint32_t> counts;
        std::uint8_t buffer[1000];
        std::uint32_t count = 0;
        do {
            ASSERT_TRUE(reader.Read(buffer, sizeof buffer, &count));
            read.append(reinterpret_cast<const char*>(buffer), count);
            counts.push_back(count);
        } while (count == sizeof buffer);
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(counts, (std::vector<std::uint32_t>{1000, 1000, 1000, 7}));
    }
}

TEST_F(FileReaderTest, AnyFileNameOpensFromUtf8) {
    // Cyrillic and CJK.
    const std::string name =
        "\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5-\xe6\x95\xb0\xe6\x8d\xae.bin";
    std::ofstream(dir_ / fs::u8path(name), std::ios::binary) << "abc";
    const std::string path = (dir_ / fs::u8path(name)).u8string();
    FileReader reader;
    ASSERT_EQ(reader.OpenUtf8(path.c_str()), engine::StatusSuccess);
    EXPECT_EQ(reader.Size(), 3u);
}

// Standard input from a pipe whose writer sends small pieces: every read but
// the last one is a whole chunk, and the size is unknown.
TEST(FileReaderInput, StandardInputFromAPipeFillsWholeChunks) {
    const std::string bytes = Pattern(300 * 1000 + 11);
#ifdef _WIN32
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 4096));
    const HANDLE saved = GetStdHandle(STD_INPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, readEnd);
    std::thread writer([&] {
        for (std::size_t at = 0; at < bytes.size(); at += 1000) {
            DWORD written = 0;
            const DWORD piece = DWORD(std::min<std::size_t>(1000, bytes.size() - at));
            WriteFile(writeEnd, bytes.data() + at, piece, &written, nullptr);
        }
        CloseHandle(writeEnd);
    });
#else
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int saved = dup(STDIN_FILENO);
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    std::thread writer([&] {
        for (std::size_t at = 0; at < bytes.size(); at += 1000) {
            const std::size_t piece = std::min<std::size_t>(1000, bytes.size() - at);
            if (write(ends[1], bytes.data() + at, piece) < 0) break;
        }
        close(ends[1]);
    });
#endif
    std::string read;
    std::vector<std::uint32_t> counts;
    {
        FileReader reader;
        reader.OpenStandardInput();
        EXPECT_FALSE(reader.HasSize());
        std::vector<std::uint8_t> chunk(kPassChunkSize);
        std::uint32_t count = 0;
        do {
            if (!reader.Read(chunk.data(), kPassChunkSize, &count)) break;
            read.append(reinterpret_cast<const char*>(chunk.data()), count);
            counts.push_back(count);
        } while (count == kPassChunkSize);
    }
    writer.join();
#ifdef _WIN32
    SetStdHandle(STD_INPUT_HANDLE, saved);
    CloseHandle(readEnd);
#else
    dup2(saved, STDIN_FILENO);
    close(saved);
#endif
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{kPassChunkSize,
                                                  std::uint32_t(bytes.size() - kPassChunkSize)}));
}

// Small inputs on the calling thread, large ones through the pass: the same
// digests as the bytes in one piece, and progress up to the whole size.
TEST_F(FileReaderTest, DigestStreamGivesTheDigestsOfTheBytes) {
    for (std::size_t size : {std::size_t(0), std::size_t(5), std::size_t(kPassChunkSize - 1),
                             std::size_t(kPassChunkSize), std::size_t(3 * kPassChunkSize + 9)}) {
        const std::string bytes = Pattern(size);
        const std::string path = Write("stream.bin", bytes);
        for (int count : {1, 3}) {
            std::vector<std::unique_ptr<engine::Hasher>> owned;
            std::vector<engine::Hasher*> hashers;
            for (const auto* algorithm : {&digest::Md5Algorithm, &digest::Sha256Algorithm,
                                          &digest::Crc32Algorithm}) {
                if (int(owned.size()) == count) break;
                owned.push_back(engine::MakeHasher(*algorithm));
                hashers.push_back(owned.back().get());
            }
            FileReader reader;
            ASSERT_EQ(reader.OpenUtf8(path.c_str()), engine::StatusSuccess);
            std::uint64_t lastDone = 0, lastTotal = 0;
            EXPECT_EQ(engine::DigestStream(reader, hashers,
                                           [&](std::uint64_t done, std::uint64_t total) {
                                               lastDone = done;
                                               lastTotal = total;
                                               return true;
                                           }),
                      engine::StatusSuccess);
            EXPECT_EQ(lastDone, size);
            EXPECT_EQ(lastTotal, size);
            for (std::size_t i = 0; i < owned.size(); ++i) {
                auto whole = engine::MakeHasher(i == 0   ? digest::Md5Algorithm
                                                : i == 1 ? digest::Sha256Algorithm
                                                         : digest::Crc32Algorithm);
                engine::Feed(*whole, bytes.data(), bytes.size());
                EXPECT_EQ(engine::HexDigest(*owned[i]), engine::HexDigest(*whole))
                    << size << " bytes, hasher " << i;
            }
        }
    }
}

TEST_F(FileReaderTest, DigestStreamStopsWhenProgressSaysSo) {
    for (std::size_t size : {std::size_t(10), std::size_t(4 * kPassChunkSize)}) {
        const std::string path = Write("stop.bin", Pattern(size));
        auto md5 = engine::MakeHasher(digest::Md5Algorithm);
        auto sha1 = engine::MakeHasher(digest::Sha1Algorithm);
        FileReader reader;
        ASSERT_EQ(reader.OpenUtf8(path.c_str()), engine::StatusSuccess);
        EXPECT_EQ(engine::DigestStream(reader, {md5.get(), sha1.get()},
                                       [](std::uint64_t, std::uint64_t) { return false; }),
                  engine::StatusCancelled)
            << size;
    }
}

// A file large enough to map gives the same digests mapped, copied, and read
// the way this system was measured to read faster (twice: measuring, then
// with the answer kept); the measuring leaves the file read from its start.
TEST_F(FileReaderTest, AMappableFileGivesTheSameDigestsHoweverItIsRead) {
    const std::string bytes = Pattern(2 * engine::kMapAtLeast + 7);
    const std::string path = Write("mappable.bin", bytes);
    auto whole = engine::MakeHasher(digest::Sha256Algorithm);
    engine::Feed(*whole, bytes.data(), bytes.size());
    const std::string expected = engine::HexDigest(*whole);
    for (engine::MappedReads choice : {engine::MappedReads::Always, engine::MappedReads::Never,
                                       engine::MappedReads::Measured,
                                       engine::MappedReads::Measured}) {
        const MappedReadsFor reads(choice);
        FileReader reader;
        ASSERT_EQ(reader.OpenUtf8(path.c_str()), engine::StatusSuccess);
        ASSERT_TRUE(reader.Mappable());
        auto sha256 = engine::MakeHasher(digest::Sha256Algorithm);
        auto md5 = engine::MakeHasher(digest::Md5Algorithm);
        std::uint64_t lastDone = 0;
        EXPECT_EQ(engine::DigestStream(reader, {sha256.get(), md5.get()},
                                       [&](std::uint64_t done, std::uint64_t) {
                                           lastDone = done;
                                           return true;
                                       }),
                  engine::StatusSuccess);
        EXPECT_EQ(lastDone, bytes.size()) << int(choice);
        EXPECT_EQ(engine::HexDigest(*sha256), expected) << int(choice);
    }
}

// Feeds another hasher and, at its first chunk, changes the file it is fed
// from: cut down to `cutTo` bytes, or grown by `grow` bytes.
class ChangingHasher final : public engine::Hasher {
public:
    ChangingHasher(std::string path, engine::Hasher& inner)
        : path_(std::move(path)), inner_(inner) {}
    void Update(const void* data, std::uint32_t length) override {
        if (!changed_) {
            changed_ = true;
            std::error_code error;
            if (cutTo) fs::resize_file(path_, *cutTo, error);
            if (!grow.empty()) {
                std::ofstream(path_, std::ios::binary | std::ios::app) << grow;
            }
            refused = bool(error);
        }
        inner_.Update(data, length);
    }
    void Final(std::uint8_t* digest) override { inner_.Final(digest); }
    void HexDigest(char* text) override { inner_.HexDigest(text); }
    std::int32_t DigestSize() const override { return inner_.DigestSize(); }

    std::optional<std::uint64_t> cutTo;
    std::string grow;
    bool refused = false;  // the system kept the file from being cut

private:
    const std::string path_;
    engine::Hasher& inner_;
    bool changed_ = false;
};

// A large file is mapped a window at a time. Cut down while it is read, it
// ends its pass with a read error instead of a crash, alone or beside other
// hashers, whether the cut leaves the current window or not; where the system
// refuses to cut a file that is being read (Windows), the digest is whole.
TEST_F(FileReaderTest, AMappedFileCutDownWhileReadEndsItsPassWithAReadError) {
    const MappedReadsFor mapped(engine::MappedReads::Always);
    const std::size_t size = 3 * engine::kMapAtLeast + 5;
    const std::string bytes = Pattern(size);
    for (std::uint64_t cutTo : {std::uint64_t(0), std::uint64_t(engine::kMapAtLeast + 3)}) {
        for (int count : {1, 2}) {
            const std::string path = Write("cut.bin", bytes);
            FileReader reader;
            ASSERT_EQ(reader.OpenUtf8(path.c_str()), engine::StatusSuccess);
            ASSERT_TRUE(reader.Mappable());
            auto sha256 = engine::MakeHasher(digest::Sha256Algorithm);
            auto md5 = engine::MakeHasher(digest::Md5Algorithm);
            ChangingHasher cutting(path, *sha256);
            cutting.cutTo = cutTo;
            std::vector<engine::Hasher*> hashers{&cutting};
            if (count == 2) hashers.push_back(md5.get());
            const int status = engine::DigestStream(reader, hashers);
            if (cutting.refused) {
                EXPECT_EQ(status, engine::StatusSuccess);
                auto whole = engine::MakeHasher(digest::Sha256Algorithm);
                engine::Feed(*whole, bytes.data(), bytes.size());
                EXPECT_EQ(engine::HexDigest(*sha256), engine::HexDigest(*whole));
                continue;
            }
            EXPECT_EQ(status, engine::StatusAccessDenied) << cutTo << ", " << count;
            EXPECT_EQ(reader.Error().reason, "Input/output error") << cutTo << ", " << count;
        }
    }
}

#ifndef _WIN32
// Bytes added while a mapped file is read are digested as a copied read would
// digest them: the mapping covers the size at opening, reads take the rest.
TEST_F(FileReaderTest, AMappedFileThatGrowsWhileReadIsDigestedToItsNewEnd) {
    const MappedReadsFor mapped(engine::MappedReads::Always);
    const std::string bytes = Pattern(2 * engine::kMapAtLeast + 7);
    const std::string added = Pattern(kPassChunkSize + 11);
    const std::string path = Write("grow.bin", bytes);
    FileReader reader;
    ASSERT_EQ(reader.OpenUtf8(path.c_str()), engine::StatusSuccess);
    ASSERT_TRUE(reader.Mappable());
    auto sha256 = engine::MakeHasher(digest::Sha256Algorithm);
    ChangingHasher growing(path, *sha256);
    growing.grow = added;
    EXPECT_EQ(engine::DigestStream(reader, {&growing}), engine::StatusSuccess);
    auto whole = engine::MakeHasher(digest::Sha256Algorithm);
    engine::Feed(*whole, bytes.data(), bytes.size());
    engine::Feed(*whole, added.data(), added.size());
    EXPECT_EQ(engine::HexDigest(*sha256), engine::HexDigest(*whole));
}
#endif

#ifdef _WIN32
TEST_F(FileReaderTest, AFileOpenForWritingElsewhereIsInUse) {
    const std::string path = Write("busy", "abc");
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    FileReader reader;
    EXPECT_EQ(reader.OpenUtf8(path.c_str()), engine::StatusAccessDenied);
    EXPECT_EQ(reader.Error().reason, "The file is in use by another program");
    CloseHandle(writer);
}

// A pipe that sends nothing, like a device waiting for input.
class SilentPipe {
public:
    SilentPipe() {
        name = "\\\\.\\pipe\\quandrel-reader-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++count_);
        pipe_ = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                 4096, 4096, 0, nullptr);
    }
    ~SilentPipe() { CloseHandle(pipe_); }
    bool ok() const { return pipe_ != INVALID_HANDLE_VALUE; }
    // Ends every read waiting on it.
    void Close() { DisconnectNamedPipe(pipe_); }

    std::string name;

private:
    static inline int count_ = 0;
    HANDLE pipe_;
};

// Runs `work` on a thread of its own and breaks off its reads with
// CancelSynchronousIo until it ends, as the window's Escape does. False when
// the system would not break the read off (the pipe is then closed).
bool RunCancelled(const std::function<void()>& work) {
    struct Call {
        static DWORD WINAPI Run(void* parameter) {
            (*static_cast<const std::function<void()>*>(parameter))();
            return 0;
        }
    };
    HANDLE thread = CreateThread(nullptr, 0, Call::Run, const_cast<std::function<void()>*>(&work),
                                 0, nullptr);
    if (thread == nullptr) return false;
    bool ended = false;
    for (int attempt = 0; attempt < 200 && !ended; ++attempt) {
        CancelSynchronousIo(thread);
        ended = WaitForSingleObject(thread, 20) == WAIT_OBJECT_0;
    }
    if (!ended) return false;
    CloseHandle(thread);
    return true;
}

TEST(FileReaderCancel, ABrokenOffReadIsCancelledAndSoIsTheCalculation) {
    SilentPipe pipe;
    ASSERT_TRUE(pipe.ok());
    FileReader reader;
    ASSERT_EQ(reader.OpenUtf8(pipe.name.c_str()), engine::StatusSuccess);
    bool read = true;
    const bool broken = RunCancelled([&] {
        std::uint8_t buffer[64];
        std::uint32_t count = 0;
        read = reader.Read(buffer, sizeof buffer, &count);
    });
    if (!broken) {
        pipe.Close();
        GTEST_SKIP() << "this system does not break off a pipe read";
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(reader.Error().status, engine::StatusCancelled);

    SilentPipe second;
    ASSERT_TRUE(second.ok());
    engine::CalculationRequest request;
    request.dataFormat = engine::DataFile;
    request.data = second.name;
    request.selection.fill(1);
    std::vector<std::string> results;
    int status = -1;
    ASSERT_TRUE(RunCancelled([&] { status = engine::Calculator().Run(request, results); }));
    EXPECT_EQ(status, engine::StatusCancelled);
    EXPECT_TRUE(results.empty());
}
#endif

}  // namespace
