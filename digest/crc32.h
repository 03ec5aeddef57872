// CRC-32 (ISO 3309, IEEE 802.3, RFC 1952): row 10, 4-byte digest. The raw
// digest is the checksum least significant byte first; its hex text is
// encoded in reverse, so it reads as the usual eight-digit number.
#ifndef QUANDREL_DIGEST_CRC32_H
#define QUANDREL_DIGEST_CRC32_H

#include <cstdint>

namespace digest {

struct Crc32Context {
    std::uint32_t reg;  // the CRC register before the final complement
};
static_assert(sizeof(Crc32Context) == 4, "CRC-32 context must match its table row");

void Crc32Init(Crc32Context* ctx);
void Crc32Update(Crc32Context* ctx, const void* data, std::uint32_t length);
void Crc32Final(Crc32Context* ctx, std::uint8_t digest[4]);
void Crc32Calculate(std::uint8_t digest[4], const void* data, std::uint32_t length);

}  // namespace digest

#endif
