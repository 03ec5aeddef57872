// The context record of the block hashes kept as plain bytes (no alignment,
// exactly the sizes of its fields): the chaining state, one block of buffer
// and a 64-bit byte count. Each operation loads the state into local words,
// gives every whole block to the algorithm's block function in one call and
// stores the state back.
#ifndef QUANDREL_DIGEST_BLOCK_RECORD_H
#define QUANDREL_DIGEST_BLOCK_RECORD_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bytes.h"

namespace digest::detail {

// Compresses `count` consecutive blocks into the state words.
template <class Word>
using BlockFunction = void (*)(Word* state, const std::uint8_t* blocks, std::size_t count);

template <class Word, std::size_t StateWords, std::size_t BlockSize>
struct BlockRecord {
    using StateWord = Word;
    static constexpr std::size_t kStateWords = StateWords;
    static constexpr std::size_t kBlockSize = BlockSize;

    std::uint8_t state[StateWords * sizeof(Word)];  // chaining words, in the machine's order
    std::uint8_t buffer[BlockSize];                 // an incomplete block, from its start
    std::uint8_t count[8];                          // bytes absorbed, modulo 2^64, little-endian
};

// Absorbs `length` bytes into a stream of blocks whose incomplete block holds
// `used` bytes in `buffer`: completes that block, gives every whole block to
// `blocks` straight from the caller's memory, and keeps the rest.
template <std::size_t BlockSize, class Word>
void AbsorbBlocks(Word* state, std::uint8_t* buffer, std::size_t used, BlockFunction<Word> blocks,
                  const std::uint8_t* in, std::size_t length) {
    if (used + length < BlockSize) {
        std::memcpy(buffer + used, in, length);
        return;
    }
    if (used > 0) {
        const std::size_t room = BlockSize - used;
        std::memcpy(buffer + used, in, room);
        blocks(state, buffer, 1);
        in += room;
        length -= room;
    }
    if (length >= BlockSize) {
        blocks(state, in, length / BlockSize);
        in += length / BlockSize * BlockSize;
        length %= BlockSize;
    }
    std::memcpy(buffer, in, length);
}

// The padded end of a stream of `count` bytes whose last `count % BlockSize`
// are in `buffer`: those bytes, `marker`, zeros, and a tail of `tailBytes`
// that `writeTail(tail, count)` fills at the end of the block, spilling into
// one more block when it does not fit. The buffer is not changed.
template <std::size_t BlockSize, class Word, class WriteTail>
void FinishBlocks(Word* state, const std::uint8_t* buffer, std::uint64_t count,
                  BlockFunction<Word> blocks, std::uint8_t marker, std::size_t tailBytes,
                  WriteTail writeTail) {
    const std::size_t used = std::size_t(count % BlockSize);
    const std::size_t length = used + 1 + tailBytes <= BlockSize ? BlockSize : 2 * BlockSize;
    std::uint8_t last[2 * BlockSize];
    std::memcpy(last, buffer, used);
    last[used] = marker;
    std::memset(last + used + 1, 0, length - used - 1);
    writeTail(last + length - tailBytes, count);
    blocks(state, last, length / BlockSize);
}

template <class Record>
void StartRecord(Record& r, const typename Record::StateWord* initial) {
    std::memcpy(r.state, initial, sizeof r.state);
    std::memset(r.count, 0, sizeof r.count);
}

template <class Record>
void AbsorbIntoRecord(Record& r, BlockFunction<typename Record::StateWord> blocks,
                      const void* data, std::size_t length) {
    if (length == 0) return;
    const std::uint64_t count = LoadLe64(r.count);
    StoreLe64(r.count, count + length);
    typename Record::StateWord state[Record::kStateWords];
    std::memcpy(state, r.state, sizeof state);
    AbsorbBlocks<Record::kBlockSize>(state, r.buffer, std::size_t(count % Record::kBlockSize),
                                     blocks, static_cast<const std::uint8_t*>(data), length);
    std::memcpy(r.state, state, sizeof state);
}

// Leaves the final chaining words in `state`; the record is not changed.
template <class Record, class WriteTail>
void FinishRecord(const Record& r, BlockFunction<typename Record::StateWord> blocks,
                  std::uint8_t marker, std::size_t tailBytes, WriteTail writeTail,
                  typename Record::StateWord* state) {
    std::memcpy(state, r.state, sizeof r.state);
    FinishBlocks<Record::kBlockSize>(state, r.buffer, LoadLe64(r.count), blocks, marker,
                                     tailBytes, writeTail);
}

}  // namespace digest::detail

#endif
