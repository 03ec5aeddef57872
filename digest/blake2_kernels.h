// The BLAKE2 compression functions for processors with instruction-set
// extensions, beside the tests that they may run (see kernels.h). Each works
// on the rows of the 4x4 working matrix as vectors and turns the matrix
// between the column and the diagonal steps.
#ifndef QUANDREL_DIGEST_BLAKE2_KERNELS_H
#define QUANDREL_DIGEST_BLAKE2_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "cpu.h"

#ifdef QUANDREL_DIGEST_X86_64

namespace digest {

// BLAKE2b on 256-bit rows; BLAKE2s on 128-bit rows with SSSE3's byte
// shuffles and SSE4.1's inserts.
inline bool Blake2Avx2Usable() { return StartupCpuFeatures().avx2; }
inline bool Blake2Sse41Usable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.ssse3 && f.sse41;
}
// Both with AVX-512VL's rotations, and the message words of a step picked
// from the whole block in one two-register permutation.
inline bool Blake2Avx512Usable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.avx2 && f.avx512f && f.avx512vl;
}

void Blake2bBlocksAvx2(std::uint64_t* h, const std::uint8_t* blocks, std::size_t count,
                       std::uint64_t counterLow, std::uint64_t counterHigh, bool last);
void Blake2bBlocksAvx512(std::uint64_t* h, const std::uint8_t* blocks, std::size_t count,
                         std::uint64_t counterLow, std::uint64_t counterHigh, bool last);
void Blake2sBlocksSse41(std::uint32_t* h, const std::uint8_t* blocks, std::size_t count,
                        std::uint64_t counter, bool last);
void Blake2sBlocksAvx512(std::uint32_t* h, const std::uint8_t* blocks, std::size_t count,
                         std::uint64_t counter, bool last);

}  // namespace digest

#endif

#endif
