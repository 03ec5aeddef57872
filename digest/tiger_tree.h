// The Tiger tree hash of the THEX format: row 18, 24-byte digest. The data
// is cut into leaves of 1024 bytes; a leaf's hash is Tiger of 0x00 and the
// leaf, a node's hash is Tiger of 0x01 and its two children's hashes, a node
// without a sibling moves up unchanged, and no data is one empty leaf. The
// digest is the root's hash.
#ifndef QUANDREL_DIGEST_TIGER_TREE_H
#define QUANDREL_DIGEST_TIGER_TREE_H

#include <cstdint>

namespace digest {

constexpr std::uint32_t TigerTreeLeafSize = 1024;
// Data of up to 2^64 bytes makes at most 2^54 leaves: a node waits at each
// of at most 54 levels for its right sibling.
constexpr std::uint32_t TigerTreeLevels = 54;

// All fields little-endian, at any address.
struct TigerTreeContext {
    std::uint8_t leafState[24];   // Tiger's a, b, c over the current leaf
    std::uint8_t leafBuffer[64];  // the current leaf's incomplete Tiger block
    std::uint8_t leafLength[4];   // bytes of the leaf's Tiger message: 0x00 and up to 1024
    std::uint8_t leaves[8];       // leaves completed; bit k set: pending[k] holds a node
    std::uint8_t pending[TigerTreeLevels][24];  // pending[k]: the hash of 2^k leaves
    std::uint8_t unused[396];
};
static_assert(sizeof(TigerTreeContext) == 1792 && alignof(TigerTreeContext) == 1,
              "Tiger tree context must match its table row");

void TigerTreeInit(TigerTreeContext* ctx);
void TigerTreeUpdate(TigerTreeContext* ctx, const void* data, std::uint32_t length);
void TigerTreeFinal(TigerTreeContext* ctx, std::uint8_t digest[24]);
void TigerTreeCalculate(std::uint8_t digest[24], const void* data, std::uint32_t length);

}  // namespace digest

#endif
