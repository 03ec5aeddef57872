// Adler-32 (RFC 1950): row 11, 4-byte digest, written most significant byte
// first.
#ifndef QUANDREL_DIGEST_ADLER32_H
#define QUANDREL_DIGEST_ADLER32_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Adler32Context {
    // Two little-endian 16-bit words: s1, 1 plus the sum of the bytes, and
    // s2, the sum of the successive s1 values, both modulo 65521. Read as one
    // little-endian word the record is the checksum s2 << 16 | s1.
    std::uint8_t sums[4];
};

void Adler32Init(Adler32Context* ctx);
void Adler32Update(Adler32Context* ctx, const void* data, std::uint32_t length);
void Adler32Final(Adler32Context* ctx, std::uint8_t digest[4]);
void Adler32Calculate(std::uint8_t digest[4], const void* data, std::uint32_t length);
KernelChoice* Adler32Kernels();

// The scalar update of the checksum s2 << 16 | s1, the reference for faster ones.
std::uint32_t Adler32UpdatePortable(std::uint32_t value, const std::uint8_t* data,
                                    std::size_t length);

inline constexpr AlgorithmDescription Adler32Algorithm =
    detail::Describe<Adler32Context, Adler32Init, Adler32Update, Adler32Final, Adler32Calculate>(
        {11, "Adler-32", "adler32", "ADLER32", 4, 1, HexForm::InPlace, /*offersHmac*/ false},
        Adler32Kernels);
static_assert(detail::IsRecordOf<Adler32Context, 4>(), "Adler-32 context must match its table row");

}  // namespace digest

#endif
