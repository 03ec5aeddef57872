// What the XXH3 stripe accumulation shares between its portable and its
// vector implementations: the secret, the stripe geometry, and which
// processors run each vector form.
#ifndef QUANDREL_DIGEST_XXH3_KERNELS_H
#define QUANDREL_DIGEST_XXH3_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "digest/core/cpu.h"

namespace digest::xxh3 {

constexpr std::size_t kStripe = 64;
constexpr std::size_t kStripesPerBlock = 16;
constexpr std::size_t kSecretSize = 192;
// Each stripe of a block reads the secret 8 bytes further on; the scramble
// reads its last 64 bytes.
constexpr std::size_t kSecretAdvance = 8;
constexpr std::size_t kScrambleOffset = kSecretSize - kStripe;
constexpr std::uint32_t kPrime32_1 = 0x9E3779B1;

extern const std::uint8_t kSecret[kSecretSize];

#ifdef QUANDREL_DIGEST_X86_64
inline bool Sse2Usable() { return StartupCpuFeatures().sse2; }
inline bool Avx2Usable() { return StartupCpuFeatures().avx2; }
inline bool Avx512Usable() { return StartupCpuFeatures().avx512f; }

void StripesSse2(std::uint64_t acc[8], const std::uint8_t* stripes, std::size_t count,
                 std::size_t stripeInBlock);
void StripesAvx2(std::uint64_t acc[8], const std::uint8_t* stripes, std::size_t count,
                 std::size_t stripeInBlock);
void StripesAvx512(std::uint64_t acc[8], const std::uint8_t* stripes, std::size_t count,
                   std::size_t stripeInBlock);
#endif

}  // namespace digest::xxh3

#endif
