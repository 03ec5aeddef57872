// HAVAL (Zheng, Pieprzyk, Seberry 1992), version 1, with 3, 4 or 5 passes
// and digests of 128, 160, 192, 224 or 256 bits: rows 20 to 34, 128-byte
// blocks. All fifteen rows share one context layout, InitEx, Update, Final
// and FinalHex; each row's Init stores its pass count and digest size in the
// context.
#ifndef QUANDREL_DIGEST_HAVAL_H
#define QUANDREL_DIGEST_HAVAL_H

#include <cstddef>
#include <cstdint>

#include "block_record.h"

namespace digest {

// The eight chaining words at 0, the buffer at 32, the byte count at 160, the
// pass count at 168 and the digest size in bytes at 170 (16-bit,
// little-endian).
struct HavalContext : detail::BlockRecord<std::uint32_t, 8, 128> {
    std::uint8_t passes[2];
    std::uint8_t digestSize[2];
};
static_assert(sizeof(HavalContext) == 172 && alignof(HavalContext) == 1,
              "HAVAL context must match its table rows");

// Passes 3 to 5; digest sizes 16, 20, 24, 28 or 32 bytes.
void HavalInit(HavalContext* ctx, std::uint32_t passes, std::uint32_t digestSize);
// Starts a new message with the pass count and digest size already stored.
void HavalInitEx(HavalContext* ctx);
void HavalUpdate(HavalContext* ctx, const void* data, std::uint32_t length);
// Writes the stored digest size in bytes.
void HavalFinal(HavalContext* ctx, std::uint8_t* digest);
// HavalFinal as hex text, encoded in place in `text` (2 * digest size + 1).
void HavalFinalHex(HavalContext* ctx, char* text, std::int32_t upperCase);
void HavalCalculate(std::uint32_t passes, std::uint32_t digestSize, std::uint8_t* digest,
                    const void* data, std::uint32_t length);

// One row's Init and Calculate.
template <std::uint32_t Passes, std::uint32_t DigestSize>
void HavalInitFor(HavalContext* ctx) {
    HavalInit(ctx, Passes, DigestSize);
}
template <std::uint32_t Passes, std::uint32_t DigestSize>
void HavalCalculateFor(std::uint8_t* digest, const void* data, std::uint32_t length) {
    HavalCalculate(Passes, DigestSize, digest, data, length);
}

namespace detail {
void Haval3Blocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);
void Haval4Blocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);
void Haval5Blocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);
}  // namespace detail

}  // namespace digest

#endif
