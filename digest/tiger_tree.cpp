#include "tiger_tree.h"

#include <algorithm>
#include <cstring>

#include "block_record.h"
#include "bytes.h"
#include "row.h"
#include "tiger.h"

namespace digest {

namespace {

using detail::LoadLe32;
using detail::LoadLe64;
using detail::StoreLe32;
using detail::StoreLe64;
using detail::TigerBlocks;
using detail::TigerInitialState;

constexpr std::uint8_t kLeafMarker = 0x00, kNodeMarker = 0x01;
constexpr std::uint32_t kLeafMessage = 1 + TigerTreeLeafSize;
constexpr std::uint64_t kLeafCountMask = (std::uint64_t(1) << TigerTreeLevels) - 1;

void TigerDigest(const std::uint64_t* state, std::uint8_t* hash) {
    for (int i = 0; i < 3; ++i) StoreLe64(hash + 8 * i, state[i]);
}

// Tiger's ending: 0x01, zeros, the length in bits in the last 8 bytes.
void FinishTiger(std::uint64_t* state, const std::uint8_t* buffer, std::uint64_t length,
                 std::uint8_t* hash) {
    detail::FinishBlocks<64>(state, buffer, length, TigerBlocks, 0x01, 8,
                             [](std::uint8_t* tail, std::uint64_t count) {
                                 StoreLe64(tail, count << 3);
                             });
    TigerDigest(state, hash);
}

// Tiger of 0x01, left and right: 49 bytes, one padded block. `hash` may be
// `right`.
void NodeHash(const std::uint8_t* left, const std::uint8_t* right, std::uint8_t* hash) {
    std::uint8_t block[64] = {kNodeMarker};
    std::memcpy(block + 1, left, 24);
    std::memcpy(block + 25, right, 24);
    block[49] = 0x01;
    StoreLe64(block + 56, 49 * 8);
    std::uint64_t state[3] = {TigerInitialState[0], TigerInitialState[1], TigerInitialState[2]};
    TigerBlocks(state, block, 1);
    TigerDigest(state, hash);
}

// Adds a completed leaf like 1 to a binary counter whose set bits are the
// levels holding a node: each pending node met on the way up takes the new
// one as its right sibling.
void AddLeaf(TigerTreeContext* ctx, std::uint64_t& leaves, std::uint8_t* node) {
    std::uint32_t level = 0;
    for (; level < TigerTreeLevels && (leaves >> level & 1) != 0; ++level) {
        NodeHash(ctx->pending[level], node, node);
    }
    if (level < TigerTreeLevels) std::memcpy(ctx->pending[level], node, 24);
    leaves = (leaves + 1) & kLeafCountMask;
}

// A new leaf's Tiger message starts with its marker byte.
void StartLeaf(std::uint64_t* state, std::uint8_t* buffer, std::uint32_t& leafLength) {
    std::memcpy(state, TigerInitialState, sizeof TigerInitialState);
    buffer[0] = kLeafMarker;
    leafLength = 1;
}

}  // namespace

void TigerTreeInit(TigerTreeContext* ctx) {
    std::memset(ctx, 0, sizeof *ctx);
    std::uint64_t state[3];
    std::uint32_t leafLength;
    StartLeaf(state, ctx->leafBuffer, leafLength);
    std::memcpy(ctx->leafState, state, sizeof state);
    StoreLe32(ctx->leafLength, leafLength);
}

void TigerTreeUpdate(TigerTreeContext* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::uint64_t state[3];
    std::memcpy(state, ctx->leafState, sizeof state);
    std::uint32_t leafLength = LoadLe32(ctx->leafLength);
    std::uint64_t leaves = LoadLe64(ctx->leaves);
    while (length > 0) {
        const std::uint32_t take = std::min(length, kLeafMessage - leafLength);
        detail::AbsorbBlocks<64>(state, ctx->leafBuffer, leafLength % 64, TigerBlocks, in, take);
        leafLength += take;
        in += take;
        length -= take;
        if (leafLength == kLeafMessage) {
            std::uint8_t leaf[24];
            FinishTiger(state, ctx->leafBuffer, leafLength, leaf);
            AddLeaf(ctx, leaves, leaf);
            StartLeaf(state, ctx->leafBuffer, leafLength);
        }
    }
    std::memcpy(ctx->leafState, state, sizeof state);
    StoreLe32(ctx->leafLength, leafLength);
    StoreLe64(ctx->leaves, leaves);
}

// The pending nodes from the lowest level up, each the left sibling of what
// is below it; at the bottom the last leaf, unless the data ended on a leaf
// boundary (no data is one empty leaf).
void TigerTreeFinal(TigerTreeContext* ctx, std::uint8_t digest[24]) {
    const std::uint64_t leaves = LoadLe64(ctx->leaves);
    const std::uint32_t leafLength = LoadLe32(ctx->leafLength);
    std::uint8_t root[24];
    bool rooted = leafLength > 1 || leaves == 0;
    if (rooted) {
        std::uint64_t state[3];
        std::memcpy(state, ctx->leafState, sizeof state);
        FinishTiger(state, ctx->leafBuffer, leafLength, root);
    }
    for (std::uint32_t level = 0; level < TigerTreeLevels; ++level) {
        if ((leaves >> level & 1) == 0) continue;
        if (rooted) {
            NodeHash(ctx->pending[level], root, root);
        } else {
            std::memcpy(root, ctx->pending[level], 24);
            rooted = true;
        }
    }
    std::memcpy(digest, root, 24);
    TigerTreeInit(ctx);
}

void TigerTreeCalculate(std::uint8_t digest[24], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<TigerTreeContext, TigerTreeInit, TigerTreeUpdate, TigerTreeFinal>(
        digest, data, length);
}

}  // namespace digest
