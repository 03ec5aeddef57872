// PANAMA in hashing mode (Daemen and Clapp, 1998): row 6, 32-byte digest,
// 32-byte blocks.
#ifndef QUANDREL_DIGEST_PANAMA_H
#define QUANDREL_DIGEST_PANAMA_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct PanamaContext {
    std::uint8_t state[68];      // a0 to a16: 32-bit words
    std::uint8_t stages[1024];   // the PANAMA buffer, a circular array of 32 stages of 8 words
    std::uint8_t tap[4];         // array position of logical stage 0
    std::uint8_t buffer[32];     // an incomplete block, from its start
    std::uint8_t count[8];       // bytes absorbed since Init; only count mod 32 is used
    std::uint8_t reserved[144];  // unused; the row reserves 1280 bytes
};

void PanamaInit(PanamaContext* ctx);
// The implementations of the push iterations.
KernelChoice* PanamaKernels();
void PanamaUpdate(PanamaContext* ctx, const void* data, std::uint32_t length);
void PanamaFinal(PanamaContext* ctx, std::uint8_t digest[32]);
void PanamaCalculate(std::uint8_t digest[32], const void* data, std::uint32_t length);

inline constexpr AlgorithmDescription PanamaAlgorithm =
    detail::Describe<PanamaContext, PanamaInit, PanamaUpdate, PanamaFinal, PanamaCalculate>(
        {6, "PANAMA", "panama", "PANAMA", 32, 32, HexForm::InPlace, /*offersHmac*/ true},
        PanamaKernels);
static_assert(detail::IsRecordOf<PanamaContext, 1280>(), "PANAMA context must match its table row");

}  // namespace digest

#endif
