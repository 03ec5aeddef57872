// SHA-512 (row 3, 64-byte digest) and SHA-384 (row 4, 48-byte digest) of
// FIPS 180-2, and SHA-512/224 (row 36, 28 bytes) and SHA-512/256 (row 37, 32
// bytes) of FIPS 180-4, 128-byte blocks. All share one context layout, one
// Update and one block function; each has its own initial values, Init, Final
// and Calculate.
#ifndef QUANDREL_DIGEST_SHA512_H
#define QUANDREL_DIGEST_SHA512_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Sha512Context {
    std::uint8_t state[64];    // H0 to H7: 64-bit words
    std::uint8_t buffer[128];  // an incomplete block, from its start
    std::uint8_t count[16];    // bytes absorbed since Init, modulo 2^128, low half first
};
// A SHA-384 context must be finished by Sha384Final, and so on.
using Sha384Context = Sha512Context;
using Sha512t224Context = Sha512Context;
using Sha512t256Context = Sha512Context;

// Shared by both rows.
void Sha512Update(Sha512Context* ctx, const void* data, std::uint32_t length);
KernelChoice* Sha512Kernels();

void Sha512Init(Sha512Context* ctx);
void Sha512Final(Sha512Context* ctx, std::uint8_t digest[64]);
void Sha512Calculate(std::uint8_t digest[64], const void* data, std::uint32_t length);

void Sha384Init(Sha384Context* ctx);
void Sha384Final(Sha384Context* ctx, std::uint8_t digest[48]);
void Sha384Calculate(std::uint8_t digest[48], const void* data, std::uint32_t length);

void Sha512t224Init(Sha512t224Context* ctx);
void Sha512t224Final(Sha512t224Context* ctx, std::uint8_t digest[28]);
void Sha512t224Calculate(std::uint8_t digest[28], const void* data, std::uint32_t length);

void Sha512t256Init(Sha512t256Context* ctx);
void Sha512t256Final(Sha512t256Context* ctx, std::uint8_t digest[32]);
void Sha512t256Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length);

inline constexpr AlgorithmDescription Sha512Algorithm =
    detail::Describe<Sha512Context, Sha512Init, Sha512Update, Sha512Final, Sha512Calculate>(
        {3, "SHA-512", "sha512", "SHA512", 64, 128, HexForm::InPlace, /*offersHmac*/ true},
        Sha512Kernels);
inline constexpr AlgorithmDescription Sha384Algorithm =
    detail::Describe<Sha384Context, Sha384Init, Sha512Update, Sha384Final, Sha384Calculate>(
        {4, "SHA-384", "sha384", "SHA384", 48, 128, HexForm::InPlace, /*offersHmac*/ true},
        Sha512Kernels);
inline constexpr AlgorithmDescription Sha512t224Algorithm =
    detail::Describe<Sha512t224Context, Sha512t224Init, Sha512Update, Sha512t224Final,
                     Sha512t224Calculate>({36, "SHA-512/224", "sha512-224", "SHA512-224", 28, 128,
                                           HexForm::InPlace, /*offersHmac*/ true},
                                          Sha512Kernels);
inline constexpr AlgorithmDescription Sha512t256Algorithm =
    detail::Describe<Sha512t256Context, Sha512t256Init, Sha512Update, Sha512t256Final,
                     Sha512t256Calculate>({37, "SHA-512/256", "sha512-256", "SHA512-256", 32, 128,
                                           HexForm::InPlace, /*offersHmac*/ true},
                                          Sha512Kernels);
static_assert(detail::IsRecordOf<Sha512Context, 208>(), "SHA-512 context must match its table row");

}  // namespace digest

#endif
