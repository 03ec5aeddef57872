// RIPEMD-256 (Dobbertin, Bosselaers, Preneel 1996): row 13, 32-byte digest,
// 64-byte blocks. RIPEMD-128's two lines kept apart, each with its own half
// of the chaining words, exchanging one register after every round.
#ifndef QUANDREL_DIGEST_RIPEMD256_H
#define QUANDREL_DIGEST_RIPEMD256_H

#include <cstddef>
#include <cstdint>

#include "block_record.h"

namespace digest {

// h0 to h7 at 0, the buffer at 32, the byte count at 96.
struct Ripemd256Context : detail::BlockRecord<std::uint32_t, 8, 64> {};
static_assert(sizeof(Ripemd256Context) == 104 && alignof(Ripemd256Context) == 1,
              "RIPEMD-256 context must match its table row");

void Ripemd256Init(Ripemd256Context* ctx);
void Ripemd256Update(Ripemd256Context* ctx, const void* data, std::uint32_t length);
void Ripemd256Final(Ripemd256Context* ctx, std::uint8_t digest[32]);
void Ripemd256Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length);

namespace detail {
void Ripemd256Blocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);
}  // namespace detail

}  // namespace digest

#endif
