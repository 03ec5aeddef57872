// RIPEMD-320 (Dobbertin, Bosselaers, Preneel 1996): row 14, 40-byte digest,
// 64-byte blocks. RIPEMD-160's two lines kept apart, each with its own half
// of the chaining words, exchanging one register after every round.
#ifndef QUANDREL_DIGEST_RIPEMD320_H
#define QUANDREL_DIGEST_RIPEMD320_H

#include <cstddef>
#include <cstdint>

#include "block_record.h"

namespace digest {

// h0 to h9 at 0, the buffer at 40, the byte count at 104.
struct Ripemd320Context : detail::BlockRecord<std::uint32_t, 10, 64> {};
static_assert(sizeof(Ripemd320Context) == 112 && alignof(Ripemd320Context) == 1,
              "RIPEMD-320 context must match its table row");

void Ripemd320Init(Ripemd320Context* ctx);
void Ripemd320Update(Ripemd320Context* ctx, const void* data, std::uint32_t length);
void Ripemd320Final(Ripemd320Context* ctx, std::uint8_t digest[40]);
void Ripemd320Calculate(std::uint8_t digest[40], const void* data, std::uint32_t length);

namespace detail {
void Ripemd320Blocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);
}  // namespace detail

}  // namespace digest

#endif
