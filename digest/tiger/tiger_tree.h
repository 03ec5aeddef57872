// The Tiger tree hash of the THEX format: row 18, 24-byte digest. The data
// is cut into leaves of 1024 bytes; a leaf's hash is Tiger of 0x00 and the
// leaf, a node's hash is Tiger of 0x01 and its two children's hashes, a node
// without a sibling moves up unchanged, and no data is one empty leaf. The
// digest is the root's hash.
#ifndef QUANDREL_DIGEST_TIGER_TREE_H
#define QUANDREL_DIGEST_TIGER_TREE_H

#include <cstdint>

#include "digest/core/description.h"
#include "tiger.h"

namespace digest {

constexpr std::uint32_t TigerTreeLeafSize = 1024;
// Data of up to 2^64 bytes makes at most 2^54 leaves: a node waits at each
// of at most 54 levels for its right sibling.
constexpr std::uint32_t TigerTreeLevels = 54;

struct TigerTreeContext {
    TigerContext leaf;       // Tiger of the current leaf: 0x00 and up to 1024 bytes
    std::uint8_t leaves[8];  // leaves completed, a 64-bit word; bit k set: pending[k] holds a node
    std::uint8_t pending[TigerTreeLevels][24];  // pending[k]: the hash of 2^k leaves
    std::uint8_t unused[392];
};

void TigerTreeInit(TigerTreeContext* ctx);
void TigerTreeUpdate(TigerTreeContext* ctx, const void* data, std::uint32_t length);
void TigerTreeFinal(TigerTreeContext* ctx, std::uint8_t digest[24]);
void TigerTreeCalculate(std::uint8_t digest[24], const void* data, std::uint32_t length);

inline constexpr AlgorithmDescription TigerTreeAlgorithm =
    detail::Describe<TigerTreeContext, TigerTreeInit, TigerTreeUpdate, TigerTreeFinal,
                     TigerTreeCalculate>(
        {18, "Tiger tree hash", "tth", "TTH", 24, 1, HexForm::OwnBuffer, /*offersHmac*/ false});
static_assert(detail::IsRecordOf<TigerTreeContext, 1792>(),
              "Tiger tree context must match its table row");

}  // namespace digest

#endif
