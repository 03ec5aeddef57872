// SHA-1 (FIPS 180-2): row 1, 20-byte digest, 64-byte blocks.
#ifndef QUANDREL_DIGEST_SHA1_H
#define QUANDREL_DIGEST_SHA1_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Sha1Context {
    std::uint8_t state[20];   // H0 to H4: 32-bit words
    std::uint8_t buffer[64];  // an incomplete block, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64, low half first
};

void Sha1Init(Sha1Context* ctx);
void Sha1Update(Sha1Context* ctx, const void* data, std::uint32_t length);
void Sha1Final(Sha1Context* ctx, std::uint8_t digest[20]);
void Sha1Calculate(std::uint8_t digest[20], const void* data, std::uint32_t length);
KernelChoice* Sha1Kernels();

inline constexpr AlgorithmDescription Sha1Algorithm =
    detail::Describe<Sha1Context, Sha1Init, Sha1Update, Sha1Final, Sha1Calculate>(
        {1, "SHA-1", "sha1", "SHA1", 20, 64, HexForm::InPlace, /*offersHmac*/ true}, Sha1Kernels);
static_assert(detail::IsRecordOf<Sha1Context, 92>(), "SHA-1 context must match its table row");

}  // namespace digest

#endif
