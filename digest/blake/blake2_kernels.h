// The BLAKE2 block functions for processors with instruction-set extensions,
// beside the tests that they may run (see core/kernels.h).
#ifndef QUANDREL_DIGEST_BLAKE2_KERNELS_H
#define QUANDREL_DIGEST_BLAKE2_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "digest/core/cpu.h"

#ifdef QUANDREL_DIGEST_X86_64

namespace digest {

// The portable rounds where RORX rotates into another register.
inline bool Blake2Bmi2Usable() { return StartupCpuFeatures().bmi2; }
// BLAKE2s's 32-bit rounds compiled with RORX run slower than without it on
// Intel's cores (by a fifteenth on a Xeon with AVX-512), faster on AMD's:
// on Intel the portable code comes first.
inline bool OnIntel() { return StartupCpuFeatures().intel; }
void Blake2bBlocksBmi2(std::uint64_t* h, const std::uint8_t* blocks, std::size_t count,
                       std::uint64_t counterLow, std::uint64_t counterHigh, bool last);
void Blake2sBlocksBmi2(std::uint32_t* h, const std::uint8_t* blocks, std::size_t count,
                       std::uint64_t counter, bool last);

}  // namespace digest

#endif

#endif
