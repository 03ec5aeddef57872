// BLAKE3's compression of many independent inputs at once: the whole chunks of
// a subtree, or the parent nodes of one level of it. The vector kernels
// compress 4, 8 or 16 inputs side by side, one per vector lane, and hand a
// remainder to the next narrower kernel.
#ifndef QUANDREL_DIGEST_BLAKE3_KERNELS_H
#define QUANDREL_DIGEST_BLAKE3_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "digest/core/cpu.h"

namespace digest::detail {

constexpr std::uint32_t kBlake3Iv[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

enum Blake3Flag : std::uint8_t {
    kChunkStart = 1,
    kChunkEnd = 2,
    kParent = 4,
    kRoot = 8,
};

// The message word order of each of the 7 rounds: the permutation applied
// round after round to the words of the first.
constexpr std::uint8_t kBlake3Schedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1},
    {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4},
    {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13},
};

// Compresses `count` inputs of `blocks` whole blocks each, lying one after
// another from `inputs`, all starting from the key (the IV) and writing each
// one's chaining value to `cvs` (32 bytes apart). Input i uses the counter
// `counter + i` when `advance` is set, else `counter`; every block has the
// flags `flags`, the first one also `start` and the last one also `end`.
// Chunks: 16 blocks, advancing, 0, kChunkStart, kChunkEnd. Parents: 1 block,
// counter 0, kParent.
using Blake3Many = void (*)(const std::uint8_t* inputs, std::size_t count, std::size_t blocks,
                            std::uint64_t counter, bool advance, std::uint8_t flags,
                            std::uint8_t start, std::uint8_t end, std::uint8_t* cvs);

void Blake3ManyPortable(const std::uint8_t* inputs, std::size_t count, std::size_t blocks,
                        std::uint64_t counter, bool advance, std::uint8_t flags,
                        std::uint8_t start, std::uint8_t end, std::uint8_t* cvs);

#ifdef QUANDREL_DIGEST_X86_64
inline bool Blake3Sse41Usable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.ssse3 && f.sse41;
}
inline bool Blake3Avx2Usable() { return Blake3Sse41Usable() && StartupCpuFeatures().avx2; }
inline bool Blake3Avx512Usable() {
    return Blake3Avx2Usable() && StartupCpuFeatures().avx512f;
}
void Blake3ManySse41(const std::uint8_t* inputs, std::size_t count, std::size_t blocks,
                     std::uint64_t counter, bool advance, std::uint8_t flags, std::uint8_t start,
                     std::uint8_t end, std::uint8_t* cvs);
void Blake3ManyAvx2(const std::uint8_t* inputs, std::size_t count, std::size_t blocks,
                    std::uint64_t counter, bool advance, std::uint8_t flags, std::uint8_t start,
                    std::uint8_t end, std::uint8_t* cvs);
void Blake3ManyAvx512(const std::uint8_t* inputs, std::size_t count, std::size_t blocks,
                      std::uint64_t counter, bool advance, std::uint8_t flags,
                      std::uint8_t start, std::uint8_t end, std::uint8_t* cvs);
#endif

}  // namespace digest::detail

#endif
