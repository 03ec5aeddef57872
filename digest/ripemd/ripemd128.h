// RIPEMD-128 (Dobbertin, Bosselaers, Preneel 1996): row 12, 16-byte digest,
// 64-byte blocks.
#ifndef QUANDREL_DIGEST_RIPEMD128_H
#define QUANDREL_DIGEST_RIPEMD128_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Ripemd128Context {
    std::uint8_t state[16];   // h0 to h3: 32-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64
};

void Ripemd128Init(Ripemd128Context* ctx);
void Ripemd128Update(Ripemd128Context* ctx, const void* data, std::uint32_t length);
void Ripemd128Final(Ripemd128Context* ctx, std::uint8_t digest[16]);
void Ripemd128Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length);
KernelChoice* Ripemd128Kernels();

inline constexpr AlgorithmDescription Ripemd128Algorithm =
    detail::Describe<Ripemd128Context, Ripemd128Init, Ripemd128Update, Ripemd128Final,
                     Ripemd128Calculate>({12, "RIPEMD-128", "ripemd128", "RIPEMD128", 16, 64,
                                          HexForm::OwnBuffer, /*offersHmac*/ false},
                                         Ripemd128Kernels);
static_assert(detail::IsRecordOf<Ripemd128Context, 88>(),
              "RIPEMD-128 context must match its table row");

}  // namespace digest

#endif
