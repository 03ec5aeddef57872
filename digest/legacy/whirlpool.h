// Whirlpool (Barreto and Rijmen; the final version of ISO/IEC 10118-3:2004):
// row 19, 64-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_WHIRLPOOL_H
#define QUANDREL_DIGEST_WHIRLPOOL_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct WhirlpoolContext {
    std::uint8_t state[64];   // the eight rows of the chaining value: 64-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64
    std::uint8_t unused[56];
};

void WhirlpoolInit(WhirlpoolContext* ctx);
void WhirlpoolUpdate(WhirlpoolContext* ctx, const void* data, std::uint32_t length);
void WhirlpoolFinal(WhirlpoolContext* ctx, std::uint8_t digest[64]);
void WhirlpoolCalculate(std::uint8_t digest[64], const void* data, std::uint32_t length);
KernelChoice* WhirlpoolKernels();

inline constexpr AlgorithmDescription WhirlpoolAlgorithm =
    detail::Describe<WhirlpoolContext, WhirlpoolInit, WhirlpoolUpdate, WhirlpoolFinal,
                     WhirlpoolCalculate>(
        {19, "Whirlpool", "whirlpool", "WHIRLPOOL", 64, 64, HexForm::InPlace, /*offersHmac*/ false},
        WhirlpoolKernels);
static_assert(detail::IsRecordOf<WhirlpoolContext, 192>(),
              "Whirlpool context must match its table row");

}  // namespace digest

#endif
