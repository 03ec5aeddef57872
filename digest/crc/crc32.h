// CRC-32 (ISO 3309, IEEE 802.3, RFC 1952): row 10, 4-byte digest. The raw
// digest is the checksum least significant byte first; its hex text is
// encoded in reverse, so it reads as the usual eight-digit number.
#ifndef QUANDREL_DIGEST_CRC32_H
#define QUANDREL_DIGEST_CRC32_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Crc32Context {
    std::uint8_t reg[4];  // the CRC register before the final complement, little-endian
};

void Crc32Init(Crc32Context* ctx);
void Crc32Update(Crc32Context* ctx, const void* data, std::uint32_t length);
void Crc32Final(Crc32Context* ctx, std::uint8_t digest[4]);
void Crc32Calculate(std::uint8_t digest[4], const void* data, std::uint32_t length);
KernelChoice* Crc32Kernels();

// The table-driven register update, the reference for faster ones.
std::uint32_t Crc32UpdatePortable(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

inline constexpr AlgorithmDescription Crc32Algorithm =
    detail::Describe<Crc32Context, Crc32Init, Crc32Update, Crc32Final, Crc32Calculate>(
        {10, "CRC-32", "crc32", "CRC32", 4, 1, HexForm::OwnBufferReversed, /*offersHmac*/ false},
        Crc32Kernels);
static_assert(detail::IsRecordOf<Crc32Context, 4>(), "CRC-32 context must match its table row");

}  // namespace digest

#endif
