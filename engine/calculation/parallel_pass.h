// One pass over a stream of chunks that feeds several hashers at once, on as
// many threads as there are cores (and hashers). Each hasher still sees every
// chunk, in order, exactly as a single loop would give them; the chunks live
// in a few reused buffers, or are lent in place from a mapped file a window
// at a time, so memory does not grow with the stream.
#ifndef QUANDREL_ENGINE_PARALLEL_PASS_H
#define QUANDREL_ENGINE_PARALLEL_PASS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Hasher;

// Bytes per chunk of a pass.
constexpr std::uint32_t kPassChunkSize = 256 * 1024;

enum class ReadResult { Ok, Failed, Cancelled };

// Fills `buffer` with up to `capacity` bytes; fewer only at the end of the
// stream. Failed on a read error, Cancelled when the read was broken off.
using ReadChunk =
    std::function<ReadResult(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count)>;

// One chunk of the stream as the hashers get it.
struct Chunk {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t count = 0;
    // Lent from a mapping: the pass touches the bytes only inside ReadMapped.
    bool mapped = false;
};

// Where the chunks of a pass come from, in order.
class ChunkSource {
public:
    // The next chunk: kPassChunkSize bytes, fewer only at the end of the
    // stream, either read into `buffer` (kPassChunkSize bytes of the pass's
    // own) or lent in place until they are given back.
    virtual ReadResult Next(std::uint8_t* buffer, Chunk* chunk) = 0;
    // Every hasher is done with the first `chunks` chunks: what was lent for
    // them may go. On the thread that calls Next.
    virtual void GiveBack(std::uint64_t chunks) { (void)chunks; }
    // Touching a lent chunk faulted with the system's error `code` (the
    // mapped file shrank, its disk failed); the pass ends as ReadFailed.
    virtual void Faulted(int code) { (void)code; }

protected:
    ~ChunkSource() = default;
};

// Told the bytes every hasher has had so far, after every chunk, on the
// calling thread; false stops the pass.
using AfterChunk = std::function<bool(std::uint64_t bytesDone)>;

enum class PassResult { Complete, ReadFailed, Stopped, Cancelled };

// Reads chunks until one comes back short (a stream of a whole number of
// chunks ends with an empty one) and gives each to every hasher, on at most
// `cores` threads (0: every core of the machine). A single hasher runs on
// the calling thread; when helper threads cannot be started, the pass runs
// on fewer. On a read failure, a cancelled read or a stop the hashers are
// left part-fed. An exception from the reader, `afterChunk` or a hasher
// stops the pass and leaves it unchanged; every thread has ended before this
// returns or throws.
PassResult RunPass(const std::vector<Hasher*>& hashers, ChunkSource& source,
                   const AfterChunk& afterChunk = nullptr, std::size_t cores = 0);
// The same for chunks that `read` reads into the pass's buffers.
PassResult RunPass(const std::vector<Hasher*>& hashers, const ReadChunk& read,
                   const AfterChunk& afterChunk = nullptr, std::size_t cores = 0);

// The threads RunPass takes for these hashers on at most `cores` (0: every
// core): 1 when the calling thread runs the pass alone.
std::size_t PassThreads(const std::vector<Hasher*>& hashers, std::size_t cores = 0);

}  // namespace engine

#endif
