// Tiger/192 (Anderson and Biham, 1996; padding byte 0x01): row 5, 24-byte
// digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_TIGER_H
#define QUANDREL_DIGEST_TIGER_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct TigerContext {
    std::uint8_t state[24];   // a, b, c: 64-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64
};

void TigerInit(TigerContext* ctx);
void TigerUpdate(TigerContext* ctx, const void* data, std::uint32_t length);
void TigerFinal(TigerContext* ctx, std::uint8_t digest[24]);
void TigerCalculate(std::uint8_t digest[24], const void* data, std::uint32_t length);
KernelChoice* TigerKernels();

inline constexpr AlgorithmDescription TigerAlgorithm =
    detail::Describe<TigerContext, TigerInit, TigerUpdate, TigerFinal, TigerCalculate>(
        {5, "Tiger", "tiger", "TIGER", 24, 64, HexForm::InPlace, /*offersHmac*/ true},
        TigerKernels);
static_assert(detail::IsRecordOf<TigerContext, 96>(), "Tiger context must match its table row");

namespace detail {
// The four published S-boxes t1 to t4.
extern const std::uint64_t TigerSboxes[4][256];
}  // namespace detail

}  // namespace digest

#endif
