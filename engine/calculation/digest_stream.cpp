#include "digest_stream.h"

#include <algorithm>
#include <memory>

#include "calculation_types.h"
#include "file_reader.h"
#include "hasher.h"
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

}  // namespace

int DigestStream(FileReader& reader, const std::vector<Hasher*>& hashers,
                 const StreamProgress& progress) {
    if (reader.HasSize() && reader.Size() < kPassChunkSize) {
        return DigestSmall(reader, hashers, progress);
    }
    ReadResult failedRead = ReadResult::Ok;
    const ReadChunk read = [&reader, &failedRead](std::uint8_t* buffer, std::uint32_t capacity,
                                                  std::uint32_t* count) {
        failedRead = ReadFrom(reader, buffer, capacity, count);
        return failedRead;
    };
    AfterChunk afterChunk;
    if (progress) {
        const std::uint64_t total = reader.Size();
        afterChunk = [&progress, total](std::uint64_t done) { return progress(done, total); };
    }
    switch (RunPass(hashers, read, afterChunk)) {
        case PassResult::Complete:
            return StatusSuccess;
        case PassResult::Stopped:
        case PassResult::Cancelled:
            return StatusCancelled;
        case PassResult::ReadFailed:
            break;
    }
    return StatusOf(failedRead, reader);
}

}  // namespace engine
