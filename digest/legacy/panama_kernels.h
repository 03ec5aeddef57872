// PANAMA's push iterations for processors with instruction-set extensions,
// beside the test that they may run (see core/kernels.h).
#ifndef QUANDREL_DIGEST_PANAMA_KERNELS_H
#define QUANDREL_DIGEST_PANAMA_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "digest/core/cpu.h"

namespace digest {

// Pushes `count` 32-byte blocks into the state (17 words), the buffer (32
// stages of 8 words, logical stage 0 at array position *tap) and the tap.
using PanamaPushes = void (*)(std::uint32_t* state, std::uint32_t (*stages)[8], std::uint32_t* tap,
                              const std::uint8_t* blocks, std::size_t count);

#ifdef QUANDREL_DIGEST_X86_64
// The state in 512-bit vectors: AVX-512F's two-register permutations,
// per-lane rotations and three-input logic; AVX2 for the buffer's stages.
inline bool PanamaAvx512Usable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.avx512f && f.avx2;
}
void PanamaPushAvx512(std::uint32_t* state, std::uint32_t (*stages)[8], std::uint32_t* tap,
                      const std::uint8_t* blocks, std::size_t count);
#endif

}  // namespace digest

#endif
