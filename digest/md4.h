// MD4 (RFC 1320): row 8, 16-byte digest, 64-byte blocks. Also the building
// block of the eDonkey/eMule hash.
#ifndef QUANDREL_DIGEST_MD4_H
#define QUANDREL_DIGEST_MD4_H

#include <cstdint>

namespace digest {

struct Md4Context {
    std::uint32_t state[4];   // A, B, C, D
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint64_t count;      // bytes absorbed since Init, modulo 2^64
};
static_assert(sizeof(Md4Context) == 88, "MD4 context must match its table row");

void Md4Init(Md4Context* ctx);
void Md4Update(Md4Context* ctx, const void* data, std::uint32_t length);
void Md4Final(Md4Context* ctx, std::uint8_t digest[16]);
void Md4Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length);

}  // namespace digest

#endif
