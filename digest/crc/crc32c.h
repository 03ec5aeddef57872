// CRC-32C (Castagnoli; iSCSI, ext4, SSE4.2's crc32 instruction): row 50,
// 4-byte digest. Polynomial 0x1EDC6F41, reflected, register started at and
// finished with all ones. The raw digest is the checksum least significant
// byte first; its hex text reads as the usual eight-digit number.
#ifndef QUANDREL_DIGEST_CRC32C_H
#define QUANDREL_DIGEST_CRC32C_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Crc32cContext {
    std::uint8_t reg[4];  // the CRC register before the final complement, little-endian
};

void Crc32cInit(Crc32cContext* ctx);
void Crc32cUpdate(Crc32cContext* ctx, const void* data, std::uint32_t length);
void Crc32cFinal(Crc32cContext* ctx, std::uint8_t digest[4]);
void Crc32cCalculate(std::uint8_t digest[4], const void* data, std::uint32_t length);
KernelChoice* Crc32cKernels();

// The polynomial in the register's reflected bit order.
constexpr std::uint32_t kCrc32cPolynomial = 0x82f63b78;

// Slicing by eight bytes, the reference for faster register updates.
std::uint32_t Crc32cUpdatePortable(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

inline constexpr AlgorithmDescription Crc32cAlgorithm =
    detail::Describe<Crc32cContext, Crc32cInit, Crc32cUpdate, Crc32cFinal, Crc32cCalculate>(
        {50, "CRC-32C", "crc32c", "CRC32C", 4, 1, HexForm::OwnBufferReversed,
         /*offersHmac*/ false},
        Crc32cKernels);
static_assert(detail::IsRecordOf<Crc32cContext, 4>(), "CRC-32C context must match its table row");

}  // namespace digest

#endif
