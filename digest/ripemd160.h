// RIPEMD-160 (Dobbertin, Bosselaers, Preneel 1996; ISO/IEC 10118-3): row 7,
// 20-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_RIPEMD160_H
#define QUANDREL_DIGEST_RIPEMD160_H

#include <cstdint>

#include "byte_count.h"

namespace digest {

struct Ripemd160Context {
    std::uint32_t state[5];   // h0 to h4
    std::uint8_t buffer[64];  // an incomplete block, from its start
    ByteCount64 count;        // bytes absorbed since Init, modulo 2^64
};
static_assert(sizeof(Ripemd160Context) == 92, "RIPEMD-160 context must match its table row");

void Ripemd160Init(Ripemd160Context* ctx);
void Ripemd160Update(Ripemd160Context* ctx, const void* data, std::uint32_t length);
void Ripemd160Final(Ripemd160Context* ctx, std::uint8_t digest[20]);
void Ripemd160Calculate(std::uint8_t digest[20], const void* data, std::uint32_t length);

}  // namespace digest

#endif
