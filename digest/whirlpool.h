// Whirlpool (Barreto and Rijmen; the final version of ISO/IEC 10118-3:2004):
// row 19, 64-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_WHIRLPOOL_H
#define QUANDREL_DIGEST_WHIRLPOOL_H

#include <cstddef>
#include <cstdint>

#include "block_record.h"

namespace digest {

// The eight rows of the chaining state at 0, the buffer at 64, the byte count
// at 128; the rest of the row's 192 bytes is unused.
struct WhirlpoolContext : detail::BlockRecord<std::uint64_t, 8, 64> {
    std::uint8_t unused[56];
};
static_assert(sizeof(WhirlpoolContext) == 192 && alignof(WhirlpoolContext) == 1,
              "Whirlpool context must match its table row");

void WhirlpoolInit(WhirlpoolContext* ctx);
void WhirlpoolUpdate(WhirlpoolContext* ctx, const void* data, std::uint32_t length);
void WhirlpoolFinal(WhirlpoolContext* ctx, std::uint8_t digest[64]);
void WhirlpoolCalculate(std::uint8_t digest[64], const void* data, std::uint32_t length);

namespace detail {
// Rows of the state as big-endian 64-bit words.
void WhirlpoolBlocks(std::uint64_t* state, const std::uint8_t* blocks, std::size_t count);
}  // namespace detail

}  // namespace digest

#endif
