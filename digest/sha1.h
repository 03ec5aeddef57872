// SHA-1 (FIPS 180-2): row 1, 20-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_SHA1_H
#define QUANDREL_DIGEST_SHA1_H

#include <cstdint>

#include "byte_count.h"

namespace digest {

struct Sha1Context {
    std::uint32_t state[5];   // H0 to H4
    std::uint8_t buffer[64];  // an incomplete block, from its start
    ByteCount64 count;        // bytes absorbed since Init, modulo 2^64
};
static_assert(sizeof(Sha1Context) == 92, "SHA-1 context must match its table row");

void Sha1Init(Sha1Context* ctx);
void Sha1Update(Sha1Context* ctx, const void* data, std::uint32_t length);
void Sha1Final(Sha1Context* ctx, std::uint8_t digest[20]);
void Sha1Calculate(std::uint8_t digest[20], const void* data, std::uint32_t length);

}  // namespace digest

#endif
