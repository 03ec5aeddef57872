// SHA-256 (FIPS 180-2): row 2, 32-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_SHA256_H
#define QUANDREL_DIGEST_SHA256_H

#include <cstdint>

#include "byte_count.h"

namespace digest {

struct Sha256Context {
    std::uint32_t state[8];   // H0 to H7
    std::uint8_t buffer[64];  // an incomplete block, from its start
    ByteCount64 count;        // bytes absorbed since Init, modulo 2^64
};
static_assert(sizeof(Sha256Context) == 104, "SHA-256 context must match its table row");

void Sha256Init(Sha256Context* ctx);
void Sha256Update(Sha256Context* ctx, const void* data, std::uint32_t length);
void Sha256Final(Sha256Context* ctx, std::uint8_t digest[32]);
void Sha256Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length);

}  // namespace digest

#endif
