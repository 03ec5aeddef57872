// BLAKE3, unkeyed hash mode with a 32-byte output: row 46. The message is cut
// into chunks of 1024 bytes (16 blocks of 64) that form the leaves of a binary
// tree; complete subtrees are merged as soon as the input shows they are not
// the root, so the context keeps at most 54 chaining values and no heap.
#ifndef QUANDREL_DIGEST_BLAKE3_H
#define QUANDREL_DIGEST_BLAKE3_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

constexpr std::size_t kBlake3ChunkSize = 1024;
constexpr std::size_t kBlake3MaxDepth = 54;  // 2^54 chunks of 2^10 bytes: 2^64 bytes

struct Blake3Context {
    // Chaining values of the complete subtrees before `counter`, largest first.
    std::uint8_t stack[kBlake3MaxDepth * 32];
    std::uint8_t chunkCv[32];  // the current chunk's chaining value so far
    // The current chunk's last block, from its start; or, when `pendingOrder`
    // is not 0, the two children of a whole subtree not yet known to be inner.
    std::uint8_t block[64];
    std::uint8_t counter[8];  // the first chunk of what is still pending, little-endian
    std::uint8_t blockLength;
    std::uint8_t blocksDone;    // blocks of the current chunk compressed
    std::uint8_t stackDepth;    // chaining values in `stack`
    std::uint8_t pendingOrder;  // 0: a chunk is pending; k: a subtree of 2^k chunks is
};

void Blake3Init(Blake3Context* ctx);
void Blake3Update(Blake3Context* ctx, const void* data, std::uint32_t length);
void Blake3Final(Blake3Context* ctx, std::uint8_t digest[32]);
void Blake3Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length);
KernelChoice* Blake3Kernels();

// Subtrees for callers that hash parts of one message on several threads. A
// subtree is `length` bytes, a power-of-two multiple of 1024, starting at chunk
// `firstChunk`, a multiple of its chunk count (so it is a subtree of the tree).

// The chaining value of a subtree that is not the whole message.
void Blake3SubtreeChainingValue(const std::uint8_t* data, std::size_t length,
                                std::uint64_t firstChunk, std::uint8_t cv[32]);
// The chaining values of the two halves of a subtree of 2048 bytes or more,
// left then right: what Blake3AppendSubtree takes.
void Blake3SubtreeChildren(const std::uint8_t* data, std::size_t length,
                           std::uint64_t firstChunk, std::uint8_t children[64]);

// Both continue a message at a chunk boundary (everything before it given as
// whole chunks) that is a multiple of `chunkCount`, a power of two.
// Push: a subtree by its chaining value; more input must follow before Final.
void Blake3PushSubtree(Blake3Context* ctx, const std::uint8_t cv[32], std::uint64_t chunkCount);
// Append: a subtree of 2 chunks or more by its two halves; it may end the message.
void Blake3AppendSubtree(Blake3Context* ctx, const std::uint8_t children[64],
                         std::uint64_t chunkCount);

inline constexpr AlgorithmDescription Blake3Algorithm =
    detail::Describe<Blake3Context, Blake3Init, Blake3Update, Blake3Final, Blake3Calculate>(
        {46, "BLAKE3", "blake3", "BLAKE3", 32, 1, HexForm::InPlace, /*offersHmac*/ false},
        Blake3Kernels);
static_assert(detail::IsRecordOf<Blake3Context, 1836>(), "BLAKE3 context must match its table row");

}  // namespace digest

#endif
