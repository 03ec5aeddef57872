/*
 * Hashes BLAKE3 by building its binary tree of 1024-byte chunks in a fixed-size context. Compress
 * is the one-block function. The Many kernels apply it to several chunks or parent pairs at once,
 * and SmallSubtree and Subtree use them to reduce aligned runs of chunks to one chaining value.
 * Update holds back one block and compresses it only once more input proves it is not the chunk's
 * last; Settle and Push then move finished chunks and subtrees onto the stack, merging pairs as
 * they complete. Final folds the held node and the stack into the root.
 */
#include "blake3.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "blake3_kernels.h"
#include "digest/core/bytes.h"

namespace digest {

namespace detail {

namespace {

inline void G(std::uint32_t* v, int a, int b, int c, int d, std::uint32_t x, std::uint32_t y) {
    v[a] += v[b] + x;
    v[d] = Rotr32(v[d] ^ v[a], 16);
    v[c] += v[d];
    v[b] = Rotr32(v[b] ^ v[c], 12);
    v[a] += v[b] + y;
    v[d] = Rotr32(v[d] ^ v[a], 8);
    v[c] += v[d];
    v[b] = Rotr32(v[b] ^ v[c], 7);
}

// The compression function; `cv` becomes the first half of its output, the
// chaining value of the block.
void Compress(std::uint32_t cv[8], const std::uint8_t block[64], std::uint32_t blockLength,
              std::uint64_t counter, std::uint32_t flags) {
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = LoadLe32(block + 4 * i);
    // Row 3 holds the counter halves, the block's length in bytes (below 64 only for a short last
    // block) and the domain flags.
    std::uint32_t v[16] = {cv[0],
                           cv[1],
                           cv[2],
                           cv[3],
                           cv[4],
                           cv[5],
                           cv[6],
                           cv[7],
                           kBlake3Iv[0],
                           kBlake3Iv[1],
                           kBlake3Iv[2],
                           kBlake3Iv[3],
                           std::uint32_t(counter),
                           std::uint32_t(counter >> 32),
                           blockLength,
                           flags};
    for (const std::uint8_t* s : kBlake3Schedule) {
        G(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
        G(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
        G(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
        G(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
        G(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
        G(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
        G(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
        G(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
    }
    // The input cv is not fed forward; only the first eight output words, the new chaining value,
    // are formed.
    for (int i = 0; i < 8; ++i) cv[i] = v[i] ^ v[i + 8];
}

}  // namespace

// Each of the count inputs is `blocks` whole 64-byte blocks and starts from the IV. One 32-byte
// chaining value is written per input. start goes on each input's first block, end on its last,
// and flags on every block.
void Blake3ManyPortable(const std::uint8_t* inputs, std::size_t count, std::size_t blocks,
                        std::uint64_t counter, bool advance, std::uint8_t flags,
                        std::uint8_t start, std::uint8_t end, std::uint8_t* cvs) {
    for (std::size_t i = 0; i < count; ++i, inputs += 64 * blocks, cvs += 32) {
        std::uint32_t cv[8];
        std::memcpy(cv, kBlake3Iv, sizeof cv);
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::uint32_t blockFlags =
                flags | (b == 0 ? start : 0) | (b + 1 == blocks ? end : 0);
            Compress(cv, inputs + 64 * b, 64, counter, blockFlags);
        }
        for (int w = 0; w < 8; ++w) StoreLe32(cvs + 4 * w, cv[w]);
        // Chunks advance the counter once per input; parents pass advance false and keep counter
        // 0.
        if (advance) ++counter;
    }
}

}  // namespace detail

namespace {

using detail::Blake3Many;
using detail::Compress;
using detail::kBlake3Iv;
using detail::LoadLe32;
using detail::LoadLe64;
using detail::StoreLe32;
using detail::StoreLe64;

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<Blake3Many> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"AVX-512", detail::Blake3ManyAvx512, detail::Blake3Avx512Usable},
    {"AVX2", detail::Blake3ManyAvx2, detail::Blake3Avx2Usable},
    {"SSE4.1", detail::Blake3ManySse41, detail::Blake3Sse41Usable},
#endif
    {"portable", detail::Blake3ManyPortable, Always},
};
KernelSlot<Blake3Many, std::size(kKernels)> kernels(kKernels);

// Whole chunks hashed side by side at most; their chaining values live on the stack.
constexpr std::size_t kBatchChunks = 64;

void LoadWords(std::uint32_t words[8], const std::uint8_t bytes[32]) {
    for (int i = 0; i < 8; ++i) words[i] = LoadLe32(bytes + 4 * i);
}
void StoreWords(std::uint8_t bytes[32], const std::uint32_t words[8]) {
    for (int i = 0; i < 8; ++i) StoreLe32(bytes + 4 * i, words[i]);
}

// The chaining value (or with kRoot, the digest) of the parent of two children.
void Parent(const std::uint8_t children[64], std::uint32_t flags, std::uint8_t out[32]) {
    std::uint32_t cv[8];
    std::memcpy(cv, kBlake3Iv, sizeof cv);
    Compress(cv, children, 64, 0, detail::kParent | flags);
    StoreWords(out, cv);
}

void ParentOf(const std::uint8_t left[32], const std::uint8_t right[32], std::uint8_t out[32]) {
    std::uint8_t children[64];
    std::memcpy(children, left, 32);
    std::memcpy(children + 32, right, 32);
    Parent(children, 0, out);
}

// A subtree of at most kBatchChunks chunks: the chunks side by side, then
// each level of parents side by side.
void SmallSubtree(Blake3Many many, const std::uint8_t* data, std::size_t chunks,
                  std::uint64_t firstChunk, std::uint8_t cv[32]) {
    std::uint8_t level[kBatchChunks * 32];
    std::uint8_t next[kBatchChunks / 2 * 32];
    // Leaves first: 16 blocks per chunk, counters from firstChunk upward.
    many(data, chunks, kBlake3ChunkSize / 64, firstChunk, true, 0, detail::kChunkStart,
         detail::kChunkEnd, level);
    // Each pass hashes adjacent pairs as one-block parents and halves the count, so chunks must be
    // a power of two: 8 values become 4, then 2, then 1. The root flag is never set here.
    for (; chunks > 1; chunks /= 2) {
        many(level, chunks / 2, 1, 0, false, detail::kParent, 0, 0, next);
        std::memcpy(level, next, chunks / 2 * 32);
    }
    std::memcpy(cv, level, 32);
}

void Subtree(Blake3Many many, const std::uint8_t* data, std::size_t chunks,
             std::uint64_t firstChunk, std::uint8_t cv[32]) {
    if (chunks <= kBatchChunks) {
        SmallSubtree(many, data, chunks, firstChunk, cv);
        return;
    }
    std::uint8_t children[64];
    // With a power-of-two count, each half is itself an aligned subtree starting at chunk
    // firstChunk or firstChunk + half.
    const std::size_t half = chunks / 2;
    Subtree(many, data, half, firstChunk, children);
    Subtree(many, data + half * kBlake3ChunkSize, half, firstChunk + half, children + 32);
    Parent(children, 0, cv);
}

std::uint64_t Counter(const Blake3Context* ctx) { return LoadLe64(ctx->counter); }

// Resets only the chunk being built; the counter and stack stay.
void StartChunk(Blake3Context* ctx) {
    StoreWords(ctx->chunkCv, kBlake3Iv);
    ctx->blockLength = 0;
    ctx->blocksDone = 0;
    ctx->pendingOrder = 0;
}

// Adds the chaining value of a subtree of `chunks` chunks starting at the
// counter, merging every subtree it completes: the input goes on after it,
// so none of them is the root.
void Push(Blake3Context* ctx, const std::uint8_t cv[32], std::uint64_t chunks) {
    std::uint8_t merged[32];
    std::memcpy(merged, cv, 32);
    const std::uint64_t counter = Counter(ctx);
    // total is this subtree's index among subtrees of its size, plus one, which needs the counter
    // to be a multiple of chunks; each trailing zero bit completes a pair. With values for chunks
    // 0-1 and 2 on the stack, pushing chunk 3 gives total 4: two merges leave one value for chunks
    // 0-3.
    for (std::uint64_t total = counter / chunks + 1; total % 2 == 0; total /= 2) {
        --ctx->stackDepth;
        ParentOf(ctx->stack + 32 * ctx->stackDepth, merged, merged);
    }
    std::memcpy(ctx->stack + 32 * ctx->stackDepth, merged, 32);
    ++ctx->stackDepth;
    StoreLe64(ctx->counter, counter + chunks);
}

std::uint32_t ChunkBlockFlags(const Blake3Context* ctx) {
    return ctx->blocksDone == 0 ? detail::kChunkStart : 0;
}

// Once more input follows, a held-back whole chunk or subtree is known not to
// end the message: its chaining value goes on the stack.
void Settle(Blake3Context* ctx) {
    std::uint8_t cv[32];
    if (ctx->pendingOrder != 0) {
        Parent(ctx->block, 0, cv);
        Push(ctx, cv, std::uint64_t(1) << ctx->pendingOrder);
        StartChunk(ctx);
    } else if (ctx->blocksDone == kBlake3ChunkSize / 64 - 1 && ctx->blockLength == 64) {
        std::uint32_t words[8];
        LoadWords(words, ctx->chunkCv);
        Compress(words, ctx->block, 64, Counter(ctx), ChunkBlockFlags(ctx) | detail::kChunkEnd);
        StoreWords(cv, words);
        Push(ctx, cv, 1);
        StartChunk(ctx);
    }
}

bool AtChunkStart(const Blake3Context* ctx) {
    return ctx->pendingOrder == 0 && ctx->blocksDone == 0 && ctx->blockLength == 0;
}

}  // namespace

KernelChoice* Blake3Kernels() { return &kernels; }

void Blake3Init(Blake3Context* ctx) {
    StoreLe64(ctx->counter, 0);
    ctx->stackDepth = 0;
    StartChunk(ctx);
}

void Blake3Update(Blake3Context* ctx, const void* data, std::uint32_t length) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::size_t left = length;
    while (left > 0) {
        Settle(ctx);
        // Batches start only at a chunk boundary with more than one chunk left, so a chunk that
        // may end the message goes through the block path.
        if (AtChunkStart(ctx) && left > kBlake3ChunkSize) {
            // Whole chunks, the last byte kept back: the largest aligned
            // subtree that fits, hashed with the widest kernel.
            const std::uint64_t counter = Counter(ctx);
            const std::size_t whole = (left - 1) / kBlake3ChunkSize;
            std::size_t chunks = kBatchChunks;
            while (chunks > whole || counter % chunks != 0) chunks /= 2;
            std::uint8_t cv[32];
            SmallSubtree(kernels.Get(), in, chunks, counter, cv);
            Push(ctx, cv, chunks);
            in += chunks * kBlake3ChunkSize;
            left -= chunks * kBlake3ChunkSize;
            continue;
        }
        // Settle has already finished a chunk's 16th block, so a block compressed here is never
        // the chunk's last.
        if (ctx->blockLength == 64) {
            std::uint32_t words[8];
            LoadWords(words, ctx->chunkCv);
            Compress(words, ctx->block, 64, Counter(ctx), ChunkBlockFlags(ctx));
            StoreWords(ctx->chunkCv, words);
            ++ctx->blocksDone;
            ctx->blockLength = 0;
        }
        // A block that fills exactly stays held for the next pass.
        const std::size_t take = std::min<std::size_t>(64 - ctx->blockLength, left);
        std::memcpy(ctx->block + ctx->blockLength, in, take);
        ctx->blockLength = std::uint8_t(ctx->blockLength + take);
        in += take;
        left -= take;
    }
}

void Blake3Final(Blake3Context* ctx, std::uint8_t digest[32]) {
    // The output node: the pending subtree's top, or the pending chunk's last block.
    std::uint32_t words[8];
    std::uint8_t cv[32];
    // Only Push fills the stack, so an empty stack means the held node is the whole tree.
    const bool root = ctx->stackDepth == 0;
    if (ctx->pendingOrder != 0) {
        Parent(ctx->block, root ? detail::kRoot : 0, cv);
    } else {
        // The padding is zeros, but the true length is passed; an empty message compresses one
        // block of length 0 with start, end and root flags.
        std::memset(ctx->block + ctx->blockLength, 0, 64 - ctx->blockLength);
        LoadWords(words, ctx->chunkCv);
        Compress(words, ctx->block, ctx->blockLength, root ? 0 : Counter(ctx),
                 ChunkBlockFlags(ctx) | detail::kChunkEnd | (root ? detail::kRoot : 0));
        StoreWords(cv, words);
    }
    // Folds from the newest entry down, each entry being the left sibling of the node built so
    // far; only the parent with the oldest entry takes the root flag.
    for (std::size_t i = ctx->stackDepth; i-- > 0;) {
        std::uint8_t children[64];
        std::memcpy(children, ctx->stack + 32 * i, 32);
        std::memcpy(children + 32, cv, 32);
        Parent(children, i == 0 ? detail::kRoot : 0, cv);
    }
    std::memcpy(digest, cv, 32);
    Blake3Init(ctx);
}

void Blake3Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length) {
    Blake3Context ctx;
    Blake3Init(&ctx);
    Blake3Update(&ctx, data, length);
    Blake3Final(&ctx, digest);
}

void Blake3SubtreeChainingValue(const std::uint8_t* data, std::size_t length,
                                std::uint64_t firstChunk, std::uint8_t cv[32]) {
    // Subtree halves the chunk count down to batches, so length must be a power-of-two number of
    // chunks.
    Subtree(kernels.Get(), data, length / kBlake3ChunkSize, firstChunk, cv);
}

void Blake3SubtreeChildren(const std::uint8_t* data, std::size_t length,
                           std::uint64_t firstChunk, std::uint8_t children[64]) {
    const std::size_t half = length / 2;
    Blake3SubtreeChainingValue(data, half, firstChunk, children);
    Blake3SubtreeChainingValue(data + half, half, firstChunk + half / kBlake3ChunkSize,
                               children + 32);
}

void Blake3PushSubtree(Blake3Context* ctx, const std::uint8_t cv[32], std::uint64_t chunkCount) {
    // Settle commits a held full chunk or subtree, which the pushed subtree now proves inner.
    Settle(ctx);
    Push(ctx, cv, chunkCount);
}

void Blake3AppendSubtree(Blake3Context* ctx, const std::uint8_t children[64],
                         std::uint64_t chunkCount) {
    Settle(ctx);
    std::memcpy(ctx->block, children, 64);
    // order is log2 of chunkCount, so 8 chunks give 3; being at least 1, it also marks the block
    // as holding children. The counter advances only when Settle pushes this subtree.
    int order = 0;
    while ((std::uint64_t(1) << order) < chunkCount) ++order;
    ctx->pendingOrder = std::uint8_t(order);
}

}  // namespace digest
