// BLAKE3 on eight inputs at once, with AVX2.
#include "blake3_kernels.h"
#include "digest/core/kernel_target.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include <cstring>

#include "digest/core/bytes.h"

// Compiles only the functions it marks for AVX2, so the rest of the program needs no AVX2 flag;
// Blake3ManyAvx2 must only run where Blake3Avx2Usable holds.
#define QUANDREL_BLAKE3_TARGET QUANDREL_TARGET("avx2")
#define QUANDREL_BLAKE3_INLINE QUANDREL_BLAKE3_TARGET __attribute__((always_inline)) inline

namespace digest::detail {

namespace {

using Vec = __m256i;
// A 256-bit vector holds eight 32-bit words, one input per lane.
constexpr std::size_t kLanes = 8;

QUANDREL_BLAKE3_INLINE Vec Add(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
QUANDREL_BLAKE3_INLINE Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
QUANDREL_BLAKE3_INLINE Vec Set1(std::uint32_t x) { return _mm256_set1_epi32(int(x)); }
// A byte shuffle is enough because 16 is a whole number of bytes; the pattern is given twice
// because the shuffle works inside each 128-bit half separately.
QUANDREL_BLAKE3_INLINE Vec Rot16(Vec x) {
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                                   2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
}
QUANDREL_BLAKE3_INLINE Vec Rot8(Vec x) {
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12,
                                                   1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
}
// Twelve is not a whole number of bytes, so two shifts whose counts sum to 32 are ORed.
QUANDREL_BLAKE3_INLINE Vec Rot12(Vec x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
QUANDREL_BLAKE3_INLINE Vec Rot7(Vec x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }
QUANDREL_BLAKE3_INLINE Vec LoadWords(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p));
}
QUANDREL_BLAKE3_INLINE void StoreWords(std::uint32_t* p, Vec x) {
    _mm256_storeu_si256(reinterpret_cast<Vec*>(p), x);
}

// Eight rows of eight words in, eight columns out.
QUANDREL_BLAKE3_INLINE void Transpose(Vec* r) {
    Vec t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
        t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
        u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
        u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
        u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
    for (int i = 0; i < 4; ++i) {
        // After the two unpack stages u[i] holds column i of rows 0-3 in its low half and column
        // i+4 of rows 0-3 in its high half, u[i+4] the same for rows 4-7; 0x20 joins the two low
        // halves into column i, 0x31 the two high halves into column i+4.
        r[i] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
        r[i + 4] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
    }
}

QUANDREL_BLAKE3_INLINE void LoadMessage(const std::uint8_t* block, std::size_t stride, Vec* m) {
    for (int half = 0; half < 2; ++half) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            // Half 0 reads bytes 0-31 (words 0-7) of each lane's block, half 1 bytes 32-63; stride
            // is one input's length, e.g. 1024 for a 16-block chunk.
            m[8 * half + lane] = _mm256_loadu_si256(
                reinterpret_cast<const Vec*>(block + lane * stride + 32 * half));
        }
        Transpose(m + 8 * half);
    }
}

#include "blake3_lanes.h"

}  // namespace

QUANDREL_BLAKE3_TARGET void Blake3ManyAvx2(const std::uint8_t* inputs, std::size_t count,
                                            std::size_t blocks, std::uint64_t counter,
                                            bool advance, std::uint8_t flags, std::uint8_t start,
                                            std::uint8_t end, std::uint8_t* cvs) {
    // Whole groups of eight only; e.g. count 13 does one group here, and the 5 left go to the
    // SSE4.1 kernel, which does 4 and passes 1 to the portable code.
    for (; count >= kLanes; count -= kLanes) {
        HashLanes(inputs, blocks, counter, advance, flags, start, end, cvs);
        inputs += kLanes * 64 * blocks;
        cvs += kLanes * 32;
        if (advance) counter += kLanes;
    }
    Blake3ManySse41(inputs, count, blocks, counter, advance, flags, start, end, cvs);
}

}  // namespace digest::detail

#endif
