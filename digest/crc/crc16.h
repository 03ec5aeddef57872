// Two CRC-16 checksums, 2-byte digests, the register least significant byte
// first; their hex text is encoded in reverse, so it reads as the usual
// four-digit number.
// - Row 15, "ARC": polynomial 0x8005 reflected (bytes enter least significant
//   bit first), initial value 0, no final XOR; "123456789" gives bb3d.
// - Row 16, "IBM-3740" (also called CCITT-FALSE): polynomial 0x1021, most
//   significant bit first, initial value 0xFFFF, no final XOR; "123456789"
//   gives 29b1.
#ifndef QUANDREL_DIGEST_CRC16_H
#define QUANDREL_DIGEST_CRC16_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Crc16Context {
    std::uint8_t reg[2];  // the register, little-endian
};

void Crc16ArcInit(Crc16Context* ctx);
void Crc16ArcUpdate(Crc16Context* ctx, const void* data, std::uint32_t length);
void Crc16ArcFinal(Crc16Context* ctx, std::uint8_t digest[2]);
void Crc16ArcCalculate(std::uint8_t digest[2], const void* data, std::uint32_t length);
KernelChoice* Crc16ArcKernels();

void Crc16Ibm3740Init(Crc16Context* ctx);
void Crc16Ibm3740Update(Crc16Context* ctx, const void* data, std::uint32_t length);
void Crc16Ibm3740Final(Crc16Context* ctx, std::uint8_t digest[2]);
void Crc16Ibm3740Calculate(std::uint8_t digest[2], const void* data, std::uint32_t length);
KernelChoice* Crc16Ibm3740Kernels();

// The table-driven register updates, the reference for faster ones.
std::uint32_t Crc16ArcUpdatePortable(std::uint32_t reg, const std::uint8_t* data,
                                     std::size_t length);
std::uint32_t Crc16Ibm3740UpdatePortable(std::uint32_t reg, const std::uint8_t* data,
                                         std::size_t length);

inline constexpr AlgorithmDescription Crc16ArcAlgorithm =
    detail::Describe<Crc16Context, Crc16ArcInit, Crc16ArcUpdate, Crc16ArcFinal, Crc16ArcCalculate>(
        {15, "CRC-16/ARC", "crc16", "CRC16", 2, 1, HexForm::OwnBufferReversed,
         /*offersHmac*/ false},
        Crc16ArcKernels);
inline constexpr AlgorithmDescription Crc16Ibm3740Algorithm =
    detail::Describe<Crc16Context, Crc16Ibm3740Init, Crc16Ibm3740Update, Crc16Ibm3740Final,
                     Crc16Ibm3740Calculate>({16, "CRC-16/IBM-3740", "crc16-ccitt", "CRC16-CCITT", 2,
                                             1, HexForm::OwnBufferReversed, /*offersHmac*/ false},
                                            Crc16Ibm3740Kernels);
static_assert(detail::IsRecordOf<Crc16Context, 2>(), "CRC-16 context must match its table rows");

}  // namespace digest

#endif
