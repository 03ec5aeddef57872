// XXH32 with seed 0: row 52, 4-byte digest. The digest is the 32-bit value
// most significant byte first, as xxhsum -H0 prints it. Not a keyed hash in
// the HMAC sense: block size 1, no HMAC.
#ifndef QUANDREL_DIGEST_XXH32_H
#define QUANDREL_DIGEST_XXH32_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

// The record core/block_hash.h buffers: 16-byte stripes are its blocks.
struct Xxh32Context {
    std::uint8_t state[16];   // the four lane accumulators, native byte order
    std::uint8_t buffer[16];  // an incomplete stripe, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64, little-endian
};

void Xxh32Init(Xxh32Context* ctx);
void Xxh32Update(Xxh32Context* ctx, const void* data, std::uint32_t length);
void Xxh32Final(Xxh32Context* ctx, std::uint8_t digest[4]);
void Xxh32Calculate(std::uint8_t digest[4], const void* data, std::uint32_t length);
KernelChoice* Xxh32Kernels();

// The lane rounds over whole 16-byte stripes; the four lanes in `lanes`.
void Xxh32StripesPortable(std::uint32_t lanes[4], const std::uint8_t* stripes, std::size_t count);

inline constexpr AlgorithmDescription Xxh32Algorithm =
    detail::Describe<Xxh32Context, Xxh32Init, Xxh32Update, Xxh32Final, Xxh32Calculate>(
        {52, "XXH32", "xxh32", "XXH32", 4, 1, HexForm::InPlace, /*offersHmac*/ false},
        Xxh32Kernels);
static_assert(detail::IsRecordOf<Xxh32Context, 40>(), "XXH32 context must match its table row");

}  // namespace digest

#endif
