// MD4 (RFC 1320): row 8, 16-byte digest, 64-byte blocks. Also the building
// block of the eDonkey/eMule hash.
#ifndef QUANDREL_DIGEST_MD4_H
#define QUANDREL_DIGEST_MD4_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Md4Context {
    std::uint8_t state[16];   // A, B, C, D: 32-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64, low half first
};

void Md4Init(Md4Context* ctx);
void Md4Update(Md4Context* ctx, const void* data, std::uint32_t length);
void Md4Final(Md4Context* ctx, std::uint8_t digest[16]);
void Md4Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length);
KernelChoice* Md4Kernels();

inline constexpr AlgorithmDescription Md4Algorithm =
    detail::Describe<Md4Context, Md4Init, Md4Update, Md4Final, Md4Calculate>(
        {8, "MD4", "md4", "MD4", 16, 64, HexForm::InPlace, /*offersHmac*/ true}, Md4Kernels);
static_assert(detail::IsRecordOf<Md4Context, 88>(), "MD4 context must match its table row");

}  // namespace digest

#endif
