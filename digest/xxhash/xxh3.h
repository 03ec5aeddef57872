// XXH3 with seed 0 and the default secret: XXH3-64 (row 47, 8-byte digest)
// and XXH128 (row 48, 16-byte digest). Each digest is the value most
// significant byte first, the 128-bit one high half first, as xxhsum prints
// them. Both rows share the context and the stripe accumulation; they differ
// in how short inputs and the final accumulators become the value. Not keyed
// hashes in the HMAC sense: block size 1, no HMAC.
#ifndef QUANDREL_DIGEST_XXH3_H
#define QUANDREL_DIGEST_XXH3_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Xxh3Context {
    std::uint8_t acc[64];  // the eight accumulators, little-endian
    // Bytes not yet accumulated, from the start; while the input is short
    // enough for the short forms, all of it. Once stripes were accumulated,
    // the last 64 bytes accumulated lie at its end, for a final stripe that
    // reaches back before the held bytes.
    std::uint8_t buffer[256];
    std::uint8_t total[8];          // bytes absorbed since Init, modulo 2^64, little-endian
    std::uint8_t held[4];           // bytes held in the buffer, little-endian
    std::uint8_t stripeInBlock[4];  // stripes accumulated since the last scramble
};

void Xxh3Init(Xxh3Context* ctx);
void Xxh3Update(Xxh3Context* ctx, const void* data, std::uint32_t length);
void Xxh3_64Final(Xxh3Context* ctx, std::uint8_t digest[8]);
void Xxh3_64Calculate(std::uint8_t digest[8], const void* data, std::uint32_t length);
void Xxh128Final(Xxh3Context* ctx, std::uint8_t digest[16]);
void Xxh128Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length);
KernelChoice* Xxh3Kernels();

// Accumulates `count` 64-byte stripes into the eight accumulators, the first
// being stripe `stripeInBlock` (0 to 15) of its 1024-byte block; the
// accumulators are scrambled after each block's last stripe.
using Xxh3Stripes = void (*)(std::uint64_t acc[8], const std::uint8_t* stripes, std::size_t count,
                             std::size_t stripeInBlock);
void Xxh3StripesPortable(std::uint64_t acc[8], const std::uint8_t* stripes, std::size_t count,
                         std::size_t stripeInBlock);

inline constexpr AlgorithmDescription Xxh3_64Algorithm =
    detail::Describe<Xxh3Context, Xxh3Init, Xxh3Update, Xxh3_64Final, Xxh3_64Calculate>(
        {47, "XXH3-64", "xxh3", "XXH3", 8, 1, HexForm::InPlace, /*offersHmac*/ false}, Xxh3Kernels);
inline constexpr AlgorithmDescription Xxh128Algorithm =
    detail::Describe<Xxh3Context, Xxh3Init, Xxh3Update, Xxh128Final, Xxh128Calculate>(
        {48, "XXH128", "xxh128", "XXH128", 16, 1, HexForm::InPlace, /*offersHmac*/ false},
        Xxh3Kernels);
static_assert(detail::IsRecordOf<Xxh3Context, 336>(), "XXH3 context must match its table rows");

}  // namespace digest

#endif
