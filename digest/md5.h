// MD5 (RFC 1321): row 0, 16-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_MD5_H
#define QUANDREL_DIGEST_MD5_H

#include <cstdint>

namespace digest {

struct Md5Context {
    std::uint32_t state[4];   // A, B, C, D
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint64_t count;      // bytes absorbed since Init, modulo 2^64
};
static_assert(sizeof(Md5Context) == 88, "MD5 context must match its table row");

void Md5Init(Md5Context* ctx);
void Md5Update(Md5Context* ctx, const void* data, std::uint32_t length);
void Md5Final(Md5Context* ctx, std::uint8_t digest[16]);
void Md5Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length);

}  // namespace digest

#endif
