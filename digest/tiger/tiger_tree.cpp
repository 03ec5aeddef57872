#include "tiger_tree.h"

#include <algorithm>
#include <cstring>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"

namespace digest {

namespace {

constexpr std::uint8_t kLeafMarker = 0x00, kNodeMarker = 0x01;
constexpr std::uint64_t kLeafMessage = 1 + TigerTreeLeafSize;
constexpr std::uint64_t kLeafCountMask = (std::uint64_t(1) << TigerTreeLevels) - 1;

// Bytes of the current leaf's Tiger message, its marker included.
std::uint64_t LeafLength(const TigerTreeContext* ctx) { return detail::LoadLe64(ctx->leaf.count); }

void StartLeaf(TigerTreeContext* ctx) { TigerUpdate(&ctx->leaf, &kLeafMarker, 1); }

// Tiger of 0x01, left and right. `hash` may be `right`.
void NodeHash(const std::uint8_t* left, const std::uint8_t* right, std::uint8_t* hash) {
    std::uint8_t node[49] = {kNodeMarker};
    std::memcpy(node + 1, left, 24);
    std::memcpy(node + 25, right, 24);
    TigerCalculate(hash, node, sizeof node);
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

}  // namespace

void TigerTreeInit(TigerTreeContext* ctx) {
    std::memset(ctx, 0, sizeof *ctx);
    TigerInit(&ctx->leaf);
    StartLeaf(ctx);
}

void TigerTreeUpdate(TigerTreeContext* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::uint64_t leaves = detail::LoadLe64(ctx->leaves);
    while (length > 0) {
        const auto take =
            std::uint32_t(std::min<std::uint64_t>(length, kLeafMessage - LeafLength(ctx)));
        TigerUpdate(&ctx->leaf, in, take);
        in += take;
        length -= take;
        if (LeafLength(ctx) == kLeafMessage) {
            std::uint8_t leaf[24];
            TigerFinal(&ctx->leaf, leaf);
            AddLeaf(ctx, leaves, leaf);
            StartLeaf(ctx);
        }
    }
    detail::StoreLe64(ctx->leaves, leaves);
}

// The pending nodes from the lowest level up, each the left sibling of what
// is below it; at the bottom the last leaf, unless the data ended on a leaf
// boundary (no data is one empty leaf).
void TigerTreeFinal(TigerTreeContext* ctx, std::uint8_t digest[24]) {
    const std::uint64_t leaves = detail::LoadLe64(ctx->leaves);
    std::uint8_t root[24];
    bool rooted = LeafLength(ctx) > 1 || leaves == 0;
    if (rooted) TigerFinal(&ctx->leaf, root);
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
