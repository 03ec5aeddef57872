// CRC-64/XZ (ECMA-182 polynomial 0x42F0E1EBA9EA3693, reflected; xz, 7-Zip):
// row 51, 8-byte digest. The register starts at and is finished with all
// ones. The raw digest is the checksum least significant byte first; its hex
// text reads as the usual sixteen-digit number.
#ifndef QUANDREL_DIGEST_CRC64_H
#define QUANDREL_DIGEST_CRC64_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Crc64Context {
    std::uint8_t reg[8];  // the CRC register before the final complement, little-endian
};

void Crc64Init(Crc64Context* ctx);
void Crc64Update(Crc64Context* ctx, const void* data, std::uint32_t length);
void Crc64Final(Crc64Context* ctx, std::uint8_t digest[8]);
void Crc64Calculate(std::uint8_t digest[8], const void* data, std::uint32_t length);
KernelChoice* Crc64Kernels();

// The register update of a 64-bit checksum.
using Checksum64Update = std::uint64_t (*)(std::uint64_t value, const std::uint8_t* data,
                                           std::size_t length);

// The polynomial in the register's reflected bit order.
constexpr std::uint64_t kCrc64Polynomial = 0xc96c5795d7870f42;

// Slicing by eight bytes, the reference for faster register updates.
std::uint64_t Crc64UpdatePortable(std::uint64_t reg, const std::uint8_t* data, std::size_t length);

inline constexpr AlgorithmDescription Crc64Algorithm =
    detail::Describe<Crc64Context, Crc64Init, Crc64Update, Crc64Final, Crc64Calculate>(
        {51, "CRC-64/XZ", "crc64", "CRC64", 8, 1, HexForm::OwnBufferReversed,
         /*offersHmac*/ false},
        Crc64Kernels);
static_assert(detail::IsRecordOf<Crc64Context, 8>(), "CRC-64 context must match its table row");

}  // namespace digest

#endif
