// Adler-32 (RFC 1950): row 11, 4-byte digest, written most significant byte
// first.
#ifndef QUANDREL_DIGEST_ADLER32_H
#define QUANDREL_DIGEST_ADLER32_H

#include <cstdint>

namespace digest {

// Read as one little-endian word, the initial record is the value 1.
struct Adler32Context {
    std::uint16_t s1;  // 1 plus the sum of the bytes, modulo 65521
    std::uint16_t s2;  // the sum of the successive s1 values, modulo 65521
};
static_assert(sizeof(Adler32Context) == 4, "Adler-32 context must match its table row");

void Adler32Init(Adler32Context* ctx);
void Adler32Update(Adler32Context* ctx, const void* data, std::uint32_t length);
void Adler32Final(Adler32Context* ctx, std::uint8_t digest[4]);
void Adler32Calculate(std::uint8_t digest[4], const void* data, std::uint32_t length);

}  // namespace digest

#endif
