// SHA-256 (FIPS 180-2): row 2, 32-byte digest, 64-byte blocks; and SHA-224
// (FIPS 180-4): row 35, the same computation from its own initial values,
// the digest cut to 28 bytes.
#ifndef QUANDREL_DIGEST_SHA256_H
#define QUANDREL_DIGEST_SHA256_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Sha256Context {
    std::uint8_t state[32];   // H0 to H7: 32-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64, low half first
};

void Sha256Init(Sha256Context* ctx);
void Sha256Update(Sha256Context* ctx, const void* data, std::uint32_t length);
void Sha256Final(Sha256Context* ctx, std::uint8_t digest[32]);
void Sha256Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length);
KernelChoice* Sha256Kernels();

// A SHA-224 context must be finished by Sha224Final; it shares Sha256Update.
using Sha224Context = Sha256Context;
void Sha224Init(Sha224Context* ctx);
void Sha224Final(Sha224Context* ctx, std::uint8_t digest[28]);
void Sha224Calculate(std::uint8_t digest[28], const void* data, std::uint32_t length);

inline constexpr AlgorithmDescription Sha256Algorithm =
    detail::Describe<Sha256Context, Sha256Init, Sha256Update, Sha256Final, Sha256Calculate>(
        {2, "SHA-256", "sha256", "SHA256", 32, 64, HexForm::InPlace, /*offersHmac*/ true},
        Sha256Kernels);
inline constexpr AlgorithmDescription Sha224Algorithm =
    detail::Describe<Sha224Context, Sha224Init, Sha256Update, Sha224Final, Sha224Calculate>(
        {35, "SHA-224", "sha224", "SHA224", 28, 64, HexForm::InPlace, /*offersHmac*/ true},
        Sha256Kernels);
static_assert(detail::IsRecordOf<Sha256Context, 104>(), "SHA-256 context must match its table row");

}  // namespace digest

#endif
