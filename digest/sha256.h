// SHA-256 (FIPS 180-2): row 2, 32-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_SHA256_H
#define QUANDREL_DIGEST_SHA256_H

#include <cstdint>

#include "description.h"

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

inline constexpr AlgorithmDescription Sha256Algorithm =
    detail::Describe<Sha256Context, Sha256Init, Sha256Update, Sha256Final, Sha256Calculate>(
        {2, "SHA-256", "sha256", "SHA256", 32, 64, HexForm::InPlace, /*offersHmac*/ true},
        Sha256Kernels);
static_assert(detail::IsRecordOf<Sha256Context, 104>(), "SHA-256 context must match its table row");

}  // namespace digest

#endif
