// The Keccak block functions for processors with instruction-set extensions,
// beside the tests that they may run (see core/kernels.h).
#ifndef QUANDREL_DIGEST_KECCAK_KERNELS_H
#define QUANDREL_DIGEST_KECCAK_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "digest/core/cpu.h"

#ifdef QUANDREL_DIGEST_X86_64

namespace digest {

// The portable rounds where ANDN does chi's and-not in one instruction.
inline bool KeccakBmiUsable() { return StartupCpuFeatures().bmi1; }
void KeccakBlocksBmi(std::uint64_t* state, const std::uint8_t* blocks, std::size_t count,
                     std::size_t rate);

}  // namespace digest

#endif

#endif
