#include "digest_stream.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string_view>

#include "calculation_types.h"
#include "file_reader.h"
#include "hasher.h"
#include "mapped_read.h"
#include "parallel_pass.h"

namespace engine {

namespace {

ReadResult ReadFrom(FileReader& reader, std::uint8_t* buffer, std::uint32_t capacity,
                    std::uint32_t* count) {
    if (reader.Read(buffer, capacity, count)) return ReadResult::Ok;
    return reader.Error().status == StatusCancelled ? ReadResult::Cancelled : ReadResult::Failed;
}

int StatusOf(ReadResult read, const FileReader& reader) {
    return read == ReadResult::Cancelled ? StatusCancelled : reader.Error().status;
}

// A buffer one byte longer than the file, so that the first read already
// comes back short; a file that has grown meanwhile takes more rounds.
int DigestSmall(FileReader& reader, const std::vector<Hasher*>& hashers,
                const StreamProgress& progress) {
    const auto capacity = std::uint32_t(reader.Size() + 1);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[capacity]);
    std::uint64_t done = 0;
    std::uint32_t count = 0;
    do {
        const ReadResult read = ReadFrom(reader, buffer.get(), capacity, &count);
        if (read != ReadResult::Ok) return StatusOf(read, reader);
        for (Hasher* hasher : hashers) hasher->Update(buffer.get(), count);
        done += count;
        if (progress && !progress(done, reader.Size())) return StatusCancelled;
    } while (count == capacity);
    return StatusSuccess;
}

// Bytes mapped at a time: a few chunks' worth, so that memory stays small
// however large the file, while each mapping's cost is shared by many chunks.
constexpr std::uint64_t kWindowSize = 32 * std::uint64_t(kPassChunkSize);
static_assert(kPassChunkSize % kMapAlignment == 0, "every chunk can start a window");

// The whole chunks of a mappable file, as long as it was when opened, lent in
// place a window at a time; then the rest, and whatever the file has grown
// by, read as from any file. A window that cannot be mapped is read instead.
class MappedFileSource final : public ChunkSource {
public:
    explicit MappedFileSource(FileReader& reader)
        : reader_(reader), mappedEnd_(reader.Size() / kPassChunkSize * kPassChunkSize) {}
    ~MappedFileSource() {
        for (const Window& window : windows_) FileReader::Unmap(window.bytes, window.length);
    }

    ReadResult Next(std::uint8_t* buffer, Chunk* chunk) override {
        if (at_ < mappedEnd_ && Mapped()) {
            const Window& window = windows_.back();
            *chunk = {window.bytes + (at_ - window.offset), kPassChunkSize, true};
            at_ += kPassChunkSize;
            return ReadResult::Ok;
        }
        if (!reading_) {
            reading_ = true;
            if (!reader_.SeekTo(at_)) return ReadResult::Failed;
        }
        *chunk = {buffer, 0, false};
        const ReadResult read = ReadFrom(reader_, buffer, kPassChunkSize, &chunk->count);
        at_ += chunk->count;
        return read;
    }

    void GiveBack(std::uint64_t chunks) override {
        const std::uint64_t done = chunks * kPassChunkSize;
        while (!windows_.empty() && windows_.front().offset + windows_.front().length <= done) {
            FileReader::Unmap(windows_.front().bytes, windows_.front().length);
            windows_.pop_front();
        }
    }

    void Faulted(int code) override { reader_.FailRead(code); }

private:
    struct Window {
        std::uint64_t offset;
        const std::uint8_t* bytes;
        std::size_t length;
    };

    // Whether the window holding the chunk at at_ is mapped, mapping it
    // when at_ starts a new one.
    bool Mapped() {
        if (!windows_.empty() && at_ < windows_.back().offset + windows_.back().length) {
            return true;
        }
        if (mapFailed_) return false;
        const auto length = std::size_t(std::min(kWindowSize, mappedEnd_ - at_));
        const std::uint8_t* bytes = reader_.Map(at_, length);
        if (bytes == nullptr) {
            mapFailed_ = true;
            return false;
        }
        windows_.push_back({at_, bytes, length});
        return true;
    }

    FileReader& reader_;
    const std::uint64_t mappedEnd_;
    std::uint64_t at_ = 0;  // where the next chunk starts
    std::deque<Window> windows_;
    bool mapFailed_ = false;
    bool reading_ = false;
};

// QUANDREL_MAPPED_READS=always or never overrides the timing, for a
// system where it misjudges and for the tests that cut a mapped file.
MappedReads MappedReadsFromEnvironment() {
    const char* value = std::getenv("QUANDREL_MAPPED_READS");
    if (value == nullptr) return MappedReads::Measured;
    const std::string_view choice(value);
    if (choice == "always") return MappedReads::Always;
    if (choice == "never") return MappedReads::Never;
    return MappedReads::Measured;
}

std::atomic<MappedReads> mappedReads{MappedReadsFromEnvironment()};
// Whether mapping was measured to pay: -1 until it is measured.
std::atomic<int> mappingPays{-1};

// The bytes timed both ways: a window's worth, small beside any file mapped.
constexpr std::size_t kProbeSize = 1024 * 1024;
static_assert(kProbeSize <= kMapAtLeast && kProbeSize % kMapAlignment == 0,
              "every mappable file holds the probe, which starts a window");

// Times reading the probe at the start of `reader`'s file both ways, from the
// cache (a first read puts it there): copied by Read, and mapped with each of
// its pages touched. The best of three each. 1 when the mapped read was
// faster, 0 when the copy was, -1 when either failed (a file cut down
// meanwhile, a system that refuses the mapping).
int MeasureMapping(FileReader& reader) {
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kProbeSize]);
    std::uint32_t count = 0;
    if (!reader.Read(buffer.get(), kProbeSize, &count) || count != kProbeSize) return -1;
    Clock::duration copied = Clock::duration::max(), mapped = Clock::duration::max();
    for (int round = 0; round < 3; ++round) {
        Clock::time_point start = Clock::now();
        if (!reader.SeekTo(0) || !reader.Read(buffer.get(), kProbeSize, &count)) return -1;
        copied = std::min(copied, Clock::now() - start);

        start = Clock::now();
        const std::uint8_t* window = reader.Map(0, kProbeSize);
        if (window == nullptr) return -1;
        std::uint8_t sum = 0;
        auto touch = [&] {
            for (std::size_t at = 0; at < kProbeSize; at += 4096) {
                sum ^= static_cast<const volatile std::uint8_t*>(window)[at];
            }
        };
        const int fault = ReadMapped(window, kProbeSize, touch);
        FileReader::Unmap(window, kProbeSize);
        if (fault != 0) return -1;
        mapped = std::min(mapped, Clock::now() - start);
    }
    return mapped < copied ? 1 : 0;
}

// Whether to map `reader`'s file, which is at its start: 1 or 0, or -1 when
// measuring left it elsewhere and it cannot go back (reader.Error() tells).
int MapsFile(FileReader& reader) {
    if (!reader.Mappable()) return 0;
    switch (mappedReads.load()) {
        case MappedReads::Always:
            return 1;
        case MappedReads::Never:
            return 0;
        case MappedReads::Measured:
            break;
    }
    int pays = mappingPays.load();
    if (pays >= 0) return pays;
    // Files read at once may each measure; they store alike answers.
    pays = MeasureMapping(reader);
    if (pays >= 0) mappingPays.store(pays);
    if (!reader.SeekTo(0)) return -1;
    return pays == 1 ? 1 : 0;
}

}  // namespace

void SetMappedReads(MappedReads choice) { mappedReads.store(choice); }

int DigestStream(FileReader& reader, const std::vector<Hasher*>& hashers,
                 const StreamProgress& progress, std::size_t cores) {
    if (reader.HasSize() && reader.Size() < kPassChunkSize) {
        return DigestSmall(reader, hashers, progress);
    }
    AfterChunk afterChunk;
    if (progress) {
        const std::uint64_t total = reader.Size();
        afterChunk = [&progress, total](std::uint64_t done) { return progress(done, total); };
    }
    const int maps = MapsFile(reader);
    if (maps < 0) return reader.Error().status;
    PassResult result;
    if (maps == 1) {
        MappedFileSource source(reader);
        result = RunPass(hashers, source, afterChunk, cores);
    } else {
        const ReadChunk read = [&reader](std::uint8_t* buffer, std::uint32_t capacity,
                                         std::uint32_t* count) {
            return ReadFrom(reader, buffer, capacity, count);
        };
        result = RunPass(hashers, read, afterChunk, cores);
    }
    switch (result) {
        case PassResult::Complete:
            return StatusSuccess;
        case PassResult::Stopped:
        case PassResult::Cancelled:
            return StatusCancelled;
        case PassResult::ReadFailed:
            break;
    }
    return reader.Error().status;
}

}  // namespace engine
