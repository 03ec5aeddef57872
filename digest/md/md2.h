// MD2 (RFC 1319): row 9, 16-byte digest, 16-byte blocks. No length field and
// no byte count; the checksum is appended as a last block.
#ifndef QUANDREL_DIGEST_MD2_H
#define QUANDREL_DIGEST_MD2_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Md2Context {
    // The 48-byte working array X in one piece: bytes 0-15 the state (the
    // digest after the last compression), 16-31 the block buffer, 32-47 the
    // mixed block. A full block buffer is compressed where it lies.
    std::uint8_t x[48];
    std::uint8_t checksum[16];
    std::uint8_t fill[4];  // bytes in the block buffer, 0 to 15 between calls: a 32-bit word
};

void Md2Init(Md2Context* ctx);
void Md2Update(Md2Context* ctx, const void* data, std::uint32_t length);
void Md2Final(Md2Context* ctx, std::uint8_t digest[16]);
void Md2Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length);

inline constexpr AlgorithmDescription Md2Algorithm =
    detail::Describe<Md2Context, Md2Init, Md2Update, Md2Final, Md2Calculate>(
        {9, "MD2", "md2", "MD2", 16, 16, HexForm::InPlace, /*offersHmac*/ false});
static_assert(detail::IsRecordOf<Md2Context, 68>(), "MD2 context must match its table row");

}  // namespace digest

#endif
