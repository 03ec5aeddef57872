// MD5 (RFC 1321): row 0, 16-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_MD5_H
#define QUANDREL_DIGEST_MD5_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Md5Context {
    std::uint8_t state[16];   // A, B, C, D: 32-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64, low half first
};

void Md5Init(Md5Context* ctx);
void Md5Update(Md5Context* ctx, const void* data, std::uint32_t length);
void Md5Final(Md5Context* ctx, std::uint8_t digest[16]);
void Md5Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length);
KernelChoice* Md5Kernels();

inline constexpr AlgorithmDescription Md5Algorithm =
    detail::Describe<Md5Context, Md5Init, Md5Update, Md5Final, Md5Calculate>(
        {0, "MD5", "md5", "MD5", 16, 64, HexForm::InPlace, /*offersHmac*/ true}, Md5Kernels);
static_assert(detail::IsRecordOf<Md5Context, 88>(), "MD5 context must match its table row");

}  // namespace digest

#endif
