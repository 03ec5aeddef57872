// PANAMA in hashing mode (Daemen and Clapp, 1998): row 6, 32-byte digest,
// 32-byte blocks.
#ifndef QUANDREL_DIGEST_PANAMA_H
#define QUANDREL_DIGEST_PANAMA_H

#include <cstdint>

namespace digest {

struct PanamaContext {
    std::uint32_t state[17];      // a0 to a16
    std::uint32_t stages[32][8];  // the PANAMA buffer, a circular array of stages
    std::uint32_t tap;            // array position of logical stage 0
    std::uint8_t buffer[32];      // an incomplete block, from its start
    std::uint64_t count;          // bytes absorbed since Init; only count mod 32 is used
    std::uint8_t reserved[144];   // unused; the row reserves 1280 bytes
};
static_assert(sizeof(PanamaContext) == 1280, "PANAMA context must match its table row");

void PanamaInit(PanamaContext* ctx);
void PanamaUpdate(PanamaContext* ctx, const void* data, std::uint32_t length);
void PanamaFinal(PanamaContext* ctx, std::uint8_t digest[32]);
void PanamaCalculate(std::uint8_t digest[32], const void* data, std::uint32_t length);

}  // namespace digest

#endif
