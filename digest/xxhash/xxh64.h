// XXH64 with seed 0: row 49, 8-byte digest. The digest is the 64-bit value
// most significant byte first, as xxhsum prints it. Not a keyed hash in the
// HMAC sense: block size 1, no HMAC.
#ifndef QUANDREL_DIGEST_XXH64_H
#define QUANDREL_DIGEST_XXH64_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct Xxh64Context {
    std::uint8_t lanes[32];   // the four lane accumulators, little-endian
    std::uint8_t buffer[32];  // an incomplete stripe, from its start
    std::uint8_t count[8];    // bytes absorbed since Init, modulo 2^64, little-endian
};

void Xxh64Init(Xxh64Context* ctx);
void Xxh64Update(Xxh64Context* ctx, const void* data, std::uint32_t length);
void Xxh64Final(Xxh64Context* ctx, std::uint8_t digest[8]);
void Xxh64Calculate(std::uint8_t digest[8], const void* data, std::uint32_t length);
KernelChoice* Xxh64Kernels();

// The lane rounds over whole 32-byte stripes; the four lanes in `lanes`.
void Xxh64StripesPortable(std::uint64_t lanes[4], const std::uint8_t* stripes, std::size_t count);

inline constexpr AlgorithmDescription Xxh64Algorithm =
    detail::Describe<Xxh64Context, Xxh64Init, Xxh64Update, Xxh64Final, Xxh64Calculate>(
        {49, "XXH64", "xxh64", "XXH64", 8, 1, HexForm::InPlace, /*offersHmac*/ false},
        Xxh64Kernels);
static_assert(detail::IsRecordOf<Xxh64Context, 72>(), "XXH64 context must match its table row");

}  // namespace digest

#endif
