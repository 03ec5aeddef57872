// RIPEMD-128 (Dobbertin, Bosselaers, Preneel 1996): row 12, 16-byte digest,
// 64-byte blocks.
#ifndef QUANDREL_DIGEST_RIPEMD128_H
#define QUANDREL_DIGEST_RIPEMD128_H

#include <cstddef>
#include <cstdint>

#include "block_record.h"

namespace digest {

// h0 to h3 at 0, the buffer at 16, the byte count at 80.
struct Ripemd128Context : detail::BlockRecord<std::uint32_t, 4, 64> {};
static_assert(sizeof(Ripemd128Context) == 88 && alignof(Ripemd128Context) == 1,
              "RIPEMD-128 context must match its table row");

void Ripemd128Init(Ripemd128Context* ctx);
void Ripemd128Update(Ripemd128Context* ctx, const void* data, std::uint32_t length);
void Ripemd128Final(Ripemd128Context* ctx, std::uint8_t digest[16]);
void Ripemd128Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length);

namespace detail {
void Ripemd128Blocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);
}  // namespace detail

}  // namespace digest

#endif
