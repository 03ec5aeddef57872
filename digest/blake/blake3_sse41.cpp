// BLAKE3 on four inputs at once, with SSE4.1 and SSSE3.
#include "blake3_kernels.h"
#include "digest/core/kernel_target.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include <cstring>

#include "digest/core/bytes.h"

// Marks only these functions for SSSE3 and SSE4.1 code, so Blake3ManySse41 must only run where
// Blake3Sse41Usable holds.
#define QUANDREL_BLAKE3_TARGET QUANDREL_TARGET("sse4.1,ssse3")
#define QUANDREL_BLAKE3_INLINE QUANDREL_BLAKE3_TARGET __attribute__((always_inline)) inline

namespace digest::detail {

namespace {

using Vec = __m128i;
// Four 32-bit words per 128-bit vector, one input per lane.
constexpr std::size_t kLanes = 4;

QUANDREL_BLAKE3_INLINE Vec Add(Vec a, Vec b) { return _mm_add_epi32(a, b); }
QUANDREL_BLAKE3_INLINE Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
QUANDREL_BLAKE3_INLINE Vec Set1(std::uint32_t x) { return _mm_set1_epi32(int(x)); }
// Sixteen and eight are whole bytes, so one SSSE3 byte shuffle does each of these rotations; 12
// and 7 below need two shifts and an OR.
QUANDREL_BLAKE3_INLINE Vec Rot16(Vec x) {
    return _mm_shuffle_epi8(x, _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
}
QUANDREL_BLAKE3_INLINE Vec Rot8(Vec x) {
    return _mm_shuffle_epi8(x, _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
}
QUANDREL_BLAKE3_INLINE Vec Rot12(Vec x) { return _mm_or_si128(_mm_srli_epi32(x, 12), _mm_slli_epi32(x, 20)); }
QUANDREL_BLAKE3_INLINE Vec Rot7(Vec x) { return _mm_or_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25)); }
QUANDREL_BLAKE3_INLINE Vec LoadWords(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const Vec*>(p));
}
QUANDREL_BLAKE3_INLINE void StoreWords(std::uint32_t* p, Vec x) {
    _mm_storeu_si128(reinterpret_cast<Vec*>(p), x);
}

// Four rows of four words in, four columns out.
QUANDREL_BLAKE3_INLINE void Transpose(Vec* r) {
    const Vec t0 = _mm_unpacklo_epi32(r[0], r[1]), t1 = _mm_unpackhi_epi32(r[0], r[1]);
    const Vec t2 = _mm_unpacklo_epi32(r[2], r[3]), t3 = _mm_unpackhi_epi32(r[2], r[3]);
    // t0 holds words 0 and 1 of rows 0 and 1 interleaved, t2 the same of rows 2 and 3; their low
    // 64-bit halves together give column 0, their high halves column 1.
    r[0] = _mm_unpacklo_epi64(t0, t2);
    r[1] = _mm_unpackhi_epi64(t0, t2);
    r[2] = _mm_unpacklo_epi64(t1, t3);
    r[3] = _mm_unpackhi_epi64(t1, t3);
}

QUANDREL_BLAKE3_INLINE void LoadMessage(const std::uint8_t* block, std::size_t stride, Vec* m) {
    // Each quarter is 16 bytes, four words, of every lane's block; after its transpose m[4q + k]
    // holds word 4q + k of every lane, e.g. m[6] holds word 6.
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            m[4 * quarter + lane] =
                _mm_loadu_si128(reinterpret_cast<const Vec*>(block + lane * stride + 16 * quarter));
        }
        Transpose(m + 4 * quarter);
    }
}

#include "blake3_lanes.h"

}  // namespace

QUANDREL_BLAKE3_TARGET void Blake3ManySse41(const std::uint8_t* inputs, std::size_t count,
                                            std::size_t blocks, std::uint64_t counter,
                                            bool advance, std::uint8_t flags, std::uint8_t start,
                                            std::uint8_t end, std::uint8_t* cvs) {
    // Groups of four only; each moves inputs past four whole inputs and cvs past four 32-byte
    // values, and the remaining 0 to 3 inputs go to the portable code.
    for (; count >= kLanes; count -= kLanes) {
        HashLanes(inputs, blocks, counter, advance, flags, start, end, cvs);
        inputs += kLanes * 64 * blocks;
        cvs += kLanes * 32;
        if (advance) counter += kLanes;
    }
    Blake3ManyPortable(inputs, count, blocks, counter, advance, flags, start, end, cvs);
}

}  // namespace digest::detail

#endif
