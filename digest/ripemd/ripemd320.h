// RIPEMD-320 (Dobbertin, Bosselaers, Preneel 1996): row 14, 40-byte digest,
// 64-byte blocks. RIPEMD-160's two lines kept apart, each with its own half
// of the chaining words, exchanging one register after every round.
#ifndef QUANDREL_DIGEST_RIPEMD320_H
#define QUANDREL_DIGEST_RIPEMD320_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Ripemd320Context {
    std::uint8_t state[40];   // h0 to h9: 32-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64
};

void Ripemd320Init(Ripemd320Context* ctx);
void Ripemd320Update(Ripemd320Context* ctx, const void* data, std::uint32_t length);
void Ripemd320Final(Ripemd320Context* ctx, std::uint8_t digest[40]);
void Ripemd320Calculate(std::uint8_t digest[40], const void* data, std::uint32_t length);
KernelChoice* Ripemd320Kernels();

inline constexpr AlgorithmDescription Ripemd320Algorithm =
    detail::Describe<Ripemd320Context, Ripemd320Init, Ripemd320Update, Ripemd320Final,
                     Ripemd320Calculate>({14, "RIPEMD-320", "ripemd320", "RIPEMD320", 40, 64,
                                          HexForm::OwnBuffer, /*offersHmac*/ false},
                                         Ripemd320Kernels);
static_assert(detail::IsRecordOf<Ripemd320Context, 112>(),
              "RIPEMD-320 context must match its table row");

}  // namespace digest

#endif
