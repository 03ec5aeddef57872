// BLAKE3 on sixteen inputs at once, with AVX-512F.
#include "blake3_kernels.h"
#include "digest/core/kernel_target.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include <cstring>

#include "digest/core/bytes.h"

#define QUANDREL_BLAKE3_TARGET QUANDREL_TARGET("avx512f,avx2")
#define QUANDREL_BLAKE3_INLINE QUANDREL_BLAKE3_TARGET __attribute__((always_inline)) inline

namespace digest::detail {

namespace {

using Vec = __m512i;
constexpr std::size_t kLanes = 16;

QUANDREL_BLAKE3_INLINE Vec Add(Vec a, Vec b) { return _mm512_add_epi32(a, b); }
QUANDREL_BLAKE3_INLINE Vec Xor(Vec a, Vec b) { return _mm512_xor_si512(a, b); }
QUANDREL_BLAKE3_INLINE Vec Set1(std::uint32_t x) { return _mm512_set1_epi32(int(x)); }
// The zero-masked form with a full mask: the plain one leaves GCC warning
// about its undefined pass-through operand.
template <int N>
QUANDREL_BLAKE3_INLINE Vec Rotr(Vec x) {
    return _mm512_maskz_ror_epi32(__mmask16(0xffff), x, N);
}
QUANDREL_BLAKE3_INLINE Vec Rot16(Vec x) { return Rotr<16>(x); }
QUANDREL_BLAKE3_INLINE Vec Rot12(Vec x) { return Rotr<12>(x); }
QUANDREL_BLAKE3_INLINE Vec Rot8(Vec x) { return Rotr<8>(x); }
QUANDREL_BLAKE3_INLINE Vec Rot7(Vec x) { return Rotr<7>(x); }
QUANDREL_BLAKE3_INLINE Vec LoadWords(const std::uint32_t* p) { return _mm512_loadu_si512(p); }
QUANDREL_BLAKE3_INLINE void StoreWords(std::uint32_t* p, Vec x) { _mm512_storeu_si512(p, x); }

// Sixteen rows of sixteen words in, sixteen columns out: at each distance d
// (8, 4, 2, 1), rows i and i + d swap their off-diagonal d-by-d blocks.
template <int D>
QUANDREL_BLAKE3_INLINE void SwapBlocks(Vec* r, Vec lowIndex, Vec highIndex) {
    for (int i = 0; i < 16; ++i) {
        if (i & D) continue;
        const Vec a = r[i], b = r[i + D];
        r[i] = _mm512_permutex2var_epi32(a, lowIndex, b);
        r[i + D] = _mm512_permutex2var_epi32(a, highIndex, b);
    }
}

QUANDREL_BLAKE3_INLINE void Transpose(Vec* r) {
    SwapBlocks<8>(r, _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23),
                  _mm512_setr_epi32(8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31));
    SwapBlocks<4>(r, _mm512_setr_epi32(0, 1, 2, 3, 16, 17, 18, 19, 8, 9, 10, 11, 24, 25, 26, 27),
                  _mm512_setr_epi32(4, 5, 6, 7, 20, 21, 22, 23, 12, 13, 14, 15, 28, 29, 30, 31));
    SwapBlocks<2>(r, _mm512_setr_epi32(0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25, 12, 13, 28, 29),
                  _mm512_setr_epi32(2, 3, 18, 19, 6, 7, 22, 23, 10, 11, 26, 27, 14, 15, 30, 31));
    SwapBlocks<1>(r, _mm512_setr_epi32(0, 16, 2, 18, 4, 20, 6, 22, 8, 24, 10, 26, 12, 28, 14, 30),
                  _mm512_setr_epi32(1, 17, 3, 19, 5, 21, 7, 23, 9, 25, 11, 27, 13, 29, 15, 31));
}

// Each lane reads its own stream of the input: the hardware prefetcher does
// not follow sixteen at once, so each lane asks for its bytes a few blocks
// ahead. (A prefetch past the end of the input never faults.)
QUANDREL_BLAKE3_INLINE void LoadMessage(const std::uint8_t* block, std::size_t stride, Vec* m) {
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        _mm_prefetch(reinterpret_cast<const char*>(block + lane * stride + 256), _MM_HINT_T0);
        m[lane] = _mm512_loadu_si512(block + lane * stride);
    }
    Transpose(m);
}

#include "blake3_lanes.h"

}  // namespace

QUANDREL_BLAKE3_TARGET void Blake3ManyAvx512(const std::uint8_t* inputs, std::size_t count,
                                             std::size_t blocks, std::uint64_t counter,
                                             bool advance, std::uint8_t flags, std::uint8_t start,
                                             std::uint8_t end, std::uint8_t* cvs) {
    for (; count >= kLanes; count -= kLanes) {
        HashLanes(inputs, blocks, counter, advance, flags, start, end, cvs);
        inputs += kLanes * 64 * blocks;
        cvs += kLanes * 32;
        if (advance) counter += kLanes;
    }
    Blake3ManyAvx2(inputs, count, blocks, counter, advance, flags, start, end, cvs);
}

}  // namespace digest::detail

#endif
