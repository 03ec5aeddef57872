// RIPEMD-160 (Dobbertin, Bosselaers, Preneel 1996; ISO/IEC 10118-3): row 7,
// 20-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_RIPEMD160_H
#define QUANDREL_DIGEST_RIPEMD160_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Ripemd160Context {
    std::uint8_t state[20];   // h0 to h4: 32-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64, low half first
};

void Ripemd160Init(Ripemd160Context* ctx);
void Ripemd160Update(Ripemd160Context* ctx, const void* data, std::uint32_t length);
void Ripemd160Final(Ripemd160Context* ctx, std::uint8_t digest[20]);
void Ripemd160Calculate(std::uint8_t digest[20], const void* data, std::uint32_t length);
KernelChoice* Ripemd160Kernels();

inline constexpr AlgorithmDescription Ripemd160Algorithm =
    detail::Describe<Ripemd160Context, Ripemd160Init, Ripemd160Update, Ripemd160Final,
                     Ripemd160Calculate>(
        {7, "RIPEMD-160", "ripemd160", "RIPEMD160", 20, 64, HexForm::InPlace, /*offersHmac*/ true},
        Ripemd160Kernels);
static_assert(detail::IsRecordOf<Ripemd160Context, 92>(),
              "RIPEMD-160 context must match its table row");

}  // namespace digest

#endif
