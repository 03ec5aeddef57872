// RIPEMD-256 (Dobbertin, Bosselaers, Preneel 1996): row 13, 32-byte digest,
// 64-byte blocks. RIPEMD-128's two lines kept apart, each with its own half
// of the chaining words, exchanging one register after every round.
#ifndef QUANDREL_DIGEST_RIPEMD256_H
#define QUANDREL_DIGEST_RIPEMD256_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Ripemd256Context {
    std::uint8_t state[32];   // h0 to h7: 32-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64
};

void Ripemd256Init(Ripemd256Context* ctx);
void Ripemd256Update(Ripemd256Context* ctx, const void* data, std::uint32_t length);
void Ripemd256Final(Ripemd256Context* ctx, std::uint8_t digest[32]);
void Ripemd256Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length);
KernelChoice* Ripemd256Kernels();

inline constexpr AlgorithmDescription Ripemd256Algorithm =
    detail::Describe<Ripemd256Context, Ripemd256Init, Ripemd256Update, Ripemd256Final,
                     Ripemd256Calculate>({13, "RIPEMD-256", "ripemd256", "RIPEMD256", 32, 64,
                                          HexForm::OwnBuffer, /*offersHmac*/ false},
                                         Ripemd256Kernels);
static_assert(detail::IsRecordOf<Ripemd256Context, 104>(),
              "RIPEMD-256 context must match its table row");

}  // namespace digest

#endif
