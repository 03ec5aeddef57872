// The BLAKE2 compression functions on the working words in locals, shared by
// the portable block functions and the BMI2 ones (the same code, compiled
// where RORX rotates without a copy).
#ifndef QUANDREL_DIGEST_BLAKE2_ROUNDS_H
#define QUANDREL_DIGEST_BLAKE2_ROUNDS_H

#include <cstddef>
#include <cstdint>

#include "blake2_constants.h"
#include "digest/core/bytes.h"

// always_inline gives each caller its own copy of the rounds, compiled with that caller's target
// options; this is how the portable and BMI2 kernels come to differ.
#define QUANDREL_BLAKE2_INLINE __attribute__((always_inline)) inline

namespace digest::detail {

// The mixing function G on v[a], v[b], v[c], v[d] with message words x and y.
#define BLAKE2_G(rotr, r1, r2, r3, r4, a, b, c, d, x, y) \
    v[a] += v[b] + (x);                                  \
    v[d] = rotr(v[d] ^ v[a], r1);                        \
    v[c] += v[d];                                        \
    v[b] = rotr(v[b] ^ v[c], r2);                        \
    v[a] += v[b] + (y);                                  \
    v[d] = rotr(v[d] ^ v[a], r3);                        \
    v[c] += v[d];                                        \
    v[b] = rotr(v[b] ^ v[c], r4);

// One round: G on the columns, then on the diagonals.
#define BLAKE2_ROUND(rotr, r1, r2, r3, r4, s)                            \
    BLAKE2_G(rotr, r1, r2, r3, r4, 0, 4, 8, 12, m[(s)[0]], m[(s)[1]])    \
    BLAKE2_G(rotr, r1, r2, r3, r4, 1, 5, 9, 13, m[(s)[2]], m[(s)[3]])    \
    BLAKE2_G(rotr, r1, r2, r3, r4, 2, 6, 10, 14, m[(s)[4]], m[(s)[5]])   \
    BLAKE2_G(rotr, r1, r2, r3, r4, 3, 7, 11, 15, m[(s)[6]], m[(s)[7]])   \
    BLAKE2_G(rotr, r1, r2, r3, r4, 0, 5, 10, 15, m[(s)[8]], m[(s)[9]])   \
    BLAKE2_G(rotr, r1, r2, r3, r4, 1, 6, 11, 12, m[(s)[10]], m[(s)[11]]) \
    BLAKE2_G(rotr, r1, r2, r3, r4, 2, 7, 8, 13, m[(s)[12]], m[(s)[13]])  \
    BLAKE2_G(rotr, r1, r2, r3, r4, 3, 4, 9, 14, m[(s)[14]], m[(s)[15]])

QUANDREL_BLAKE2_INLINE void Blake2bCompress(std::uint64_t* h, const std::uint8_t* block,
                                            std::size_t count, std::uint64_t counterLow,
                                            std::uint64_t counterHigh, bool last) {
    for (; count > 0; --count, block += 128) {
        std::uint64_t m[16], v[16];
        for (int i = 0; i < 16; ++i) m[i] = LoadLe64(block + 8 * i);
        for (int i = 0; i < 8; ++i) {
            v[i] = h[i];
            v[i + 8] = kBlake2bIv[i];
        }
        // Words 12 and 13 take the byte count up to the end of this block.
        v[12] ^= counterLow;
        v[13] ^= counterHigh;
        // The finalisation flag is set only on the final block of the batch, and only when last is
        // true, so a batch may end with the message's last block.
        if (last && count == 1) v[14] = ~v[14];
#pragma GCC unroll 12
        // r runs to 11, so kBlake2Sigma needs at least twelve rows.
        for (int r = 0; r < 12; ++r) {
            BLAKE2_ROUND(Rotr64, 32, 24, 16, 63, kBlake2Sigma[r])
        }
        // Feed-forward: both halves of v are folded into the chaining value.
        for (int i = 0; i < 8; ++i) h[i] ^= v[i] ^ v[i + 8];
        // Adds one block with carry: low 2^64 - 64 plus 128 wraps to 64, which is below 128, so
        // high gains one.
        counterLow += 128;
        counterHigh += counterLow < 128;
    }
}

QUANDREL_BLAKE2_INLINE void Blake2sCompress(std::uint32_t* h, const std::uint8_t* block,
                                            std::size_t count, std::uint64_t counter, bool last) {
    for (; count > 0; --count, block += 64) {
        std::uint32_t m[16], v[16];
        for (int i = 0; i < 16; ++i) m[i] = LoadLe32(block + 4 * i);
        for (int i = 0; i < 8; ++i) {
            v[i] = h[i];
            v[i + 8] = kBlake2sIv[i];
        }
        // A 64-bit counter is split over two 32-bit words; with no third word, counts wrap at
        // 2^64.
        v[12] ^= std::uint32_t(counter);
        v[13] ^= std::uint32_t(counter >> 32);
        if (last && count == 1) v[14] = ~v[14];
#pragma GCC unroll 10
        // Ten rounds with the 32-bit rotation amounts.
        for (int r = 0; r < 10; ++r) {
            BLAKE2_ROUND(Rotr32, 16, 12, 8, 7, kBlake2Sigma[r])
        }
        for (int i = 0; i < 8; ++i) h[i] ^= v[i] ^ v[i + 8];
        counter += 64;
    }
}

#undef BLAKE2_ROUND
#undef BLAKE2_G

}  // namespace digest::detail

#endif
