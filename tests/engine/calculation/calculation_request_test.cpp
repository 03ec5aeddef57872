// Run with a request record: the same entries as the classic call, UTF-8 file
// paths, and the observer that watches every piece of data and can stop it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/calculation/calculation_observer.h"
#include "engine/calculation/calculation_request.h"
#include "engine/calculation/calculator.h"
#include "engine/calculation/parallel_pass.h"
#include "run_support.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::CalculationRequest;
using runsupport::Results;

// Reads, progress calls and the cutting of text data all step by the pass chunk size, so the
// expected call lists are computed from it rather than written as fixed numbers.
constexpr std::uint64_t kChunk = engine::kPassChunkSize;
// The well-known MD5 hex digest of "abc", used where a single result is checked.
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";

// Records what it hears and refuses the call numbered `stopAt` (1 for the
// first; 0 never).
class RecordingObserver final : public engine::CalculationObserver {
public:
    // A stopAt of 0 never matches, because the call count is at least 1 once the first call is
    // recorded.
    explicit RecordingObserver(int stopAt = 0) : stopAt_(stopAt) {}
    // Records the call before deciding, so the refusing call is itself counted; the cancel test
    // therefore expects exactly stopAt calls.
    bool OnProgress(std::uint64_t done, std::uint64_t total) override {
        calls.emplace_back(done, total);
        return int(calls.size()) != stopAt_;
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;

private:
    int stopAt_;
};

// Selects every algorithm, so the whole result list can be compared with what the classic call
// gives for the same input.
CalculationRequest MakeRequest(engine::DataFormat format, std::string data) {
    CalculationRequest request;
    request.dataFormat = format;
    request.data = std::move(data);
    request.selection = runsupport::AllSelected();
    return request;
}

// The calls a watched input of `size` bytes gives, one per piece of the chunk
// size: a file is read until a read comes back short (so a file whose size is
// a multiple of the chunk ends with a read of 0 bytes), text and hex data are
// cut into as few pieces as will hold them (at least one).
std::vector<std::pair<std::uint64_t, std::uint64_t>> ExpectedCalls(std::uint64_t size, bool file) {
    // Worked example: a file of 3*kChunk+5 bytes gives 3+1 = 4 calls, at kChunk, 2*kChunk,
    // 3*kChunk and 3*kChunk+5. A file of exactly kChunk gives 2 calls, both at kChunk. Text of
    // 2*kChunk+100 gives 3 calls, and empty text gives max(1, 0) = 1 call at 0.
    const std::uint64_t count =
        file ? size / kChunk + 1 : std::max<std::uint64_t>(1, (size + kChunk - 1) / kChunk);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    // min caps the last piece at the size, so the final done value always equals the total.
    for (std::uint64_t i = 1; i <= count; ++i) calls.emplace_back(std::min(i * kChunk, size), size);
    return calls;
}

std::string PatternBytes(std::size_t n) {
    std::string bytes(n, '\0');
    // % binds before +, so each byte lies in 1 to 251 and is never zero.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = char(1 + i * 13 % 251);
    return bytes;
}

// Lowercase hex, high nibble first (0x3a gives "3a"). Hashing the same bytes given as DataHex
// gives the reference results for file and text runs.
std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

class CalculationRequestTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder named after it, and TearDown removes it with errors ignored,
    // so a file left behind does not fail the test.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = ProcessTempFolder(info->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Writes the file `utf8Name` and returns its path in UTF-8.
    std::string Write(const std::string& utf8Name, const std::string& bytes) const {
        // u8path reads the name as UTF-8, so non-ASCII names are created as given. The returned
        // u8string is the form a CalculationRequest carries in data.
        const fs::path path = dir_ / fs::u8path(utf8Name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path.u8string();
    }
    // The path of `name` in the system's narrow encoding (plain ASCII names).
    std::string NarrowPath(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Each case runs one input through the classic call and through Calculator::Run with a request,
// and the entries must match exactly. The file case gives the classic call the narrow path and the
// request the UTF-8 path. The hex cases carry the same bytes as the text ones; HmacKeyBytes below
// confirms this for the key.
TEST_F(CalculationRequestTest, GivesTheSameEntriesAsTheClassicCall) {
    const std::string file = Write("data.bin", PatternBytes(20000));
    struct Case {
        const char* name;
        runsupport::Request classic;
        CalculationRequest request;
    };
    CalculationRequest hmacText = MakeRequest(engine::DataText, "abc");
    hmacText.hmacKey = engine::HmacKey{engine::KeyText, "key"};
    CalculationRequest hmacHex = MakeRequest(engine::DataHex, "616263");
    hmacHex.hmacKey = engine::HmacKey{engine::KeyHex, "6b6579"};
    const Case cases[] = {
        {"text", {engine::DataText, "abc"}, MakeRequest(engine::DataText, "abc")},
        {"empty text", {engine::DataText, ""}, MakeRequest(engine::DataText, "")},
        {"hex", {engine::DataHex, "616263"}, MakeRequest(engine::DataHex, "616263")},
        {"file", {engine::DataFile, NarrowPath("data.bin")}, MakeRequest(engine::DataFile, file)},
        {"HMAC with a text key", {engine::DataText, "abc", 1, engine::KeyText, "key"}, hmacText},
        {"HMAC with a hex key", {engine::DataHex, "616263", 1, engine::KeyHex, "6b6579"}, hmacHex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Results expected = runsupport::RunOk(c.classic);
        engine::Calculator calculator;
        Results results;
        ASSERT_EQ(calculator.Run(c.request, results), engine::StatusSuccess);
        EXPECT_EQ(results, expected);
    }
}

// A failing run returns its status and leaves results untouched, as the surviving "kept" entry
// shows. Odd-length or non-hex data or key gives InvalidHex, a missing file gives NotFound, and
// the test folder itself gives AccessDenied.
TEST_F(CalculationRequestTest, RefusesBrokenHexAndReportsFilesItCannotOpen) {
    CalculationRequest oddKey = MakeRequest(engine::DataText, "abc");
    oddKey.hmacKey = engine::HmacKey{engine::KeyHex, "6b6"};
    const std::pair<CalculationRequest, int> cases[] = {
        {MakeRequest(engine::DataHex, "616"), engine::StatusInvalidHex},
        {MakeRequest(engine::DataHex, "61zz"), engine::StatusInvalidHex},
        {oddKey, engine::StatusInvalidHex},
        {MakeRequest(engine::DataFile, (dir_ / "missing.bin").u8string()), engine::StatusNotFound},
        {MakeRequest(engine::DataFile, dir_.u8string()), engine::StatusAccessDenied},
    };
    for (const auto& [request, status] : cases) {
        SCOPED_TRACE(request.data);
        engine::Calculator calculator;
        Results results{"kept"};
        EXPECT_EQ(calculator.Run(request, results), status);
        EXPECT_EQ(results, Results{"kept"});
    }
}

TEST_F(CalculationRequestTest, AUtf8PathOpensAFileNamedInAnyScript) {
    // Cyrillic, Greek and CJK: outside any one ANSI code page.
    const std::string name =
        "quandrel-\xd0\x96\xd1\x91\xd0\xbb\xd1\x83\xd0\xb4\xd1\x8c-"
        "\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1-\xe6\xbc\xa2\xe5\xad\x97.txt";
    // The file is created through u8path and handed over only as UTF-8. Getting the MD5 of "abc"
    // back shows the engine opened it by that UTF-8 path.
    CalculationRequest request = MakeRequest(engine::DataFile, Write(name, "abc"));
    engine::Calculator calculator;
    Results results;
    ASSERT_EQ(calculator.Run(request, results), engine::StatusSuccess);
    EXPECT_EQ(results[0], kMd5Abc);
}

// A pipe whose writer gives `pieces` one at a time, with pauses, then closes
// it: a source that delivers less than asked before its end.
class SlowPipe {
public:
    // Uses a named pipe keyed by the process id on Windows and a FIFO in the test folder
    // elsewhere. The writer thread waits for the reader, writes each piece with a 20 ms pause,
    // then closes, so the reader sees short reads before the end.
    SlowPipe([[maybe_unused]] const fs::path& folder, std::vector<std::string> pieces) {
#ifdef _WIN32
        path_ = "\\\\.\\pipe\\quandrel-engine-tests-" + std::to_string(GetCurrentProcessId());
        HANDLE pipe = CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_OUTBOUND,
                                       PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
        writer_ = std::thread([pipe, pieces] {
            // ERROR_PIPE_CONNECTED means the reader opened the pipe before this call, which still
            // counts as connected.
            if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
                for (const std::string& piece : pieces) {
                    DWORD written = 0;
                    WriteFile(pipe, piece.data(), DWORD(piece.size()), &written, nullptr);
                    // On a pipe, flushing waits until the reader has taken the bytes, so each
                    // piece arrives separately.
                    FlushFileBuffers(pipe);
                    Sleep(20);
                }
            }
            CloseHandle(pipe);
        });
#else
        path_ = (folder / "pipe").string();
        mkfifo(path_.c_str(), 0600);
        writer_ = std::thread([path = path_, pieces] {
            // Opening a FIFO for writing blocks until the calculator opens it for reading.
            const int fd = open(path.c_str(), O_WRONLY);
            for (const std::string& piece : pieces) {
                if (write(fd, piece.data(), piece.size()) < 0) break;
                usleep(20000);
            }
            close(fd);
        });
#endif
    }
    // The test cannot end until the writer has finished, and the writer only finishes once a
    // reader has opened the pipe.
    ~SlowPipe() { writer_.join(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::thread writer_;
};

// The pipe gives one byte at a time. The run must keep reading past the short reads until end of
// file and hash all three bytes as "abc".
TEST_F(CalculationRequestTest, APipeIsReadToItsEndThoughItDeliversInPieces) {
    SlowPipe pipe(dir_, {"a", "b", "c"});
    RecordingObserver observer;
    engine::Calculator calculator;
    Results results;
    ASSERT_EQ(calculator.Run(MakeRequest(engine::DataFile, pipe.Path()), results, &observer),
              engine::StatusSuccess);
    EXPECT_EQ(results[0], kMd5Abc);
    // One short chunk, of a size the pipe cannot tell.
    EXPECT_EQ(observer.calls, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{3, 0}}));
}

// The sizes cover empty, one byte, exactly one chunk (which ends with a 0-byte read) and several
// chunks plus a tail. Results must equal hashing the same bytes given as hex.
TEST_F(CalculationRequestTest, TheObserverHearsOfEveryChunkOfAFile) {
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(kChunk),
                             std::size_t(kChunk + 1), std::size_t(3 * kChunk + 5)}) {
        SCOPED_TRACE(size);
        const std::string bytes = PatternBytes(size);
        // Every pass reuses one name; std::ofstream truncates, so the file has exactly the new
        // size.
        const std::string path = Write("chunks.bin", bytes);
        RecordingObserver observer;
        engine::Calculator calculator;
        Results results;
        ASSERT_EQ(calculator.Run(MakeRequest(engine::DataFile, path), results, &observer),
                  engine::StatusSuccess);
        EXPECT_EQ(observer.calls, ExpectedCalls(size, true));
        EXPECT_EQ(results, runsupport::RunOk({engine::DataHex, Hex(bytes)}));
    }
}

// Hex data is twice as long as its bytes, yet its calls use the decoded size, bytes.size(), for
// both done and total. Empty text still gives one call, (0, 0).
TEST_F(CalculationRequestTest, TextAndHexDataAreWatchedInPiecesOfTheChunkSize) {
    const std::string bytes = PatternBytes(2 * kChunk + 100);
    const Results expected = runsupport::RunOk({engine::DataHex, Hex(bytes)});
    for (const CalculationRequest& request :
         {MakeRequest(engine::DataText, bytes), MakeRequest(engine::DataHex, Hex(bytes)),
          MakeRequest(engine::DataText, "")}) {
        SCOPED_TRACE(request.data.size());
        RecordingObserver observer;
        engine::Calculator calculator;
        Results results;
        ASSERT_EQ(calculator.Run(request, results, &observer), engine::StatusSuccess);
        // The empty case checks only the calls; its results are not compared here.
        if (request.data.empty()) {
            EXPECT_EQ(observer.calls, ExpectedCalls(0, false));
        } else {
            EXPECT_EQ(observer.calls, ExpectedCalls(bytes.size(), false));
            EXPECT_EQ(results, expected);
        }
    }
}

// The run ends with StatusCancelled right after the refusing call, with exactly stopAt calls and
// "kept" left in place. The hex case refuses at the fifth and last piece of 5*kChunk, so a refusal
// after all data has been read still cancels.
TEST_F(CalculationRequestTest, AnObserverThatRefusesStopsBeforeTheNextPiece) {
    const std::string bytes = PatternBytes(5 * kChunk);
    const std::string path = Write("stopped.bin", bytes);
    struct Case {
        const char* name;
        CalculationRequest request;
        int stopAt;
    };
    const Case cases[] = {
        {"file, first chunk", MakeRequest(engine::DataFile, path), 1},
        {"file, third chunk", MakeRequest(engine::DataFile, path), 3},
        {"text, second piece", MakeRequest(engine::DataText, bytes), 2},
        {"hex, last piece", MakeRequest(engine::DataHex, Hex(bytes)), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingObserver observer(c.stopAt);
        engine::Calculator calculator;
        Results results{"kept"};
        EXPECT_EQ(calculator.Run(c.request, results, &observer), engine::StatusCancelled);
        EXPECT_EQ(observer.calls.size(), std::size_t(c.stopAt));
        EXPECT_EQ(results, Results{"kept"});
    }
}

// Text keys are taken as they are, so "6b6579" as text stays six characters. Hex keys decode in
// either case, empty hex gives an empty key, and "00ff" gives the bytes 0x00 and 0xff. Odd length
// or a non-hex digit returns false, and bytes are compared only on success.
TEST(HmacKeyBytes, TextAsItIsHexDecodedAndBadHexRefused) {
    const struct {
        engine::KeyFormat format;
        const char* text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {engine::KeyText, "key", true, "key"},
        {engine::KeyText, "6b6579", true, "6b6579"},
        {engine::KeyHex, "6b6579", true, "key"},
        {engine::KeyHex, "6B65", true, "ke"},
        {engine::KeyHex, "", true, ""},
        {engine::KeyHex, "00ff", true, std::string("\0\xff", 2)},
        {engine::KeyHex, "6b6", false, ""},
        {engine::KeyHex, "6g", false, ""},
    };
    for (const auto& c : cases) {
        std::string bytes;
        EXPECT_EQ(engine::HmacKeyBytes(engine::HmacKey{c.format, c.text}, &bytes), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

}  // namespace
