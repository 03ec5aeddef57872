// SHA-256 and SHA-512 block functions for processors with instruction-set
// extensions.
#ifndef QUANDREL_DIGEST_SHA2_KERNELS_H
#define QUANDREL_DIGEST_SHA2_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "digest/core/kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

namespace digest {

// SHA-256 with the SHA extensions (ShaNiUsable).
void Sha256BlocksShaNi(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

// SHA-384/512 with AVX2, BMI1 and BMI2 (Avx2BmiUsable): the message schedule
// of two blocks at a time in vectors.
void Sha512BlocksAvx2(std::uint64_t state[8], const std::uint8_t* blocks, std::size_t count);

}  // namespace digest

#endif

#endif
