// PANAMA's push iterations with AVX-512F. The seventeen state words lie in one
// 512-bit vector (a0 to a15) and the first lane of another (a16); every step
// that takes words from elsewhere in the state is a two-register permutation
// over both. Pi and theta are done at once: each new word is the XOR of three
// rotated gamma words, gathered by three permutations and rotated lane by
// lane. The buffer's two changed stages and the stage the state absorbs are
// 256-bit words, apart from the state's chain of steps.
#include "digest/core/kernel_target.h"
#include "panama_kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#define QUANDREL_PANAMA_TARGET QUANDREL_TARGET("avx512f,avx2")
#define QUANDREL_PANAMA_INLINE QUANDREL_PANAMA_TARGET __attribute__((always_inline)) inline

namespace digest {

namespace {

// Word i of gamma's and theta's inputs, for lanes 0 to 15 and, in lane 0 of
// the second vector, word 16. Index 16 picks lane 0 of the second operand.
struct Indexes {
    std::uint32_t lanes[16];
    std::uint32_t last;
};

// Gamma: word i + k, k = 1 or 2.
constexpr Indexes Shifted(unsigned k) {
    Indexes x{};
    for (unsigned i = 0; i < 16; ++i) x.lanes[i] = (i + k) % 17;
    x.last = (16 + k) % 17;
    return x;
}

// Pi feeding theta: theta's new word i takes pi's words i, i + 1 and i + 4
// (`k`), and pi's word j is gamma's word 7j rotated left by j(j + 1)/2.
constexpr Indexes PiSource(unsigned k) {
    Indexes x{};
    for (unsigned i = 0; i < 16; ++i) x.lanes[i] = 7 * ((i + k) % 17) % 17;
    x.last = 7 * ((16 + k) % 17) % 17;
    return x;
}
constexpr Indexes PiRotation(unsigned k) {
    Indexes x{};
    for (unsigned i = 0; i < 16; ++i) {
        const unsigned j = (i + k) % 17;
        x.lanes[i] = j * (j + 1) / 2 % 32;
    }
    const unsigned j = (16 + k) % 17;
    x.last = j * (j + 1) / 2 % 32;
    return x;
}

constexpr Indexes kNext = Shifted(1), kAfterNext = Shifted(2);
constexpr Indexes kSource[3] = {PiSource(0), PiSource(1), PiSource(4)};
constexpr Indexes kRotation[3] = {PiRotation(0), PiRotation(1), PiRotation(4)};

// The seventeen words: `low` holds 0 to 15, lane 0 of `high` holds 16.
struct Words {
    __m512i low, high;
};

QUANDREL_PANAMA_INLINE __m512i Lanes(const Indexes& x) { return _mm512_loadu_si512(x.lanes); }

// Words x of `w`, for every lane and for word 16.
QUANDREL_PANAMA_INLINE Words Pick(const Words& w, const Indexes& x) {
    return {_mm512_permutex2var_epi32(w.low, Lanes(x), w.high),
            _mm512_permutex2var_epi32(w.low, _mm512_set1_epi32(int(x.last)), w.high)};
}

// The zero-masked forms with a full mask here and below: the plain ones leave
// GCC warning about their undefined pass-through operand.
constexpr __mmask16 kAll = 0xffff;

QUANDREL_PANAMA_INLINE Words Rotate(const Words& w, const Indexes& x) {
    return {_mm512_maskz_rolv_epi32(kAll, w.low, Lanes(x)),
            _mm512_maskz_rolv_epi32(kAll, w.high, _mm512_set1_epi32(int(x.last)))};
}

// Three-input logic on both vectors: 0x96 is a ^ b ^ c; 0x2d is a ^ (b | ~c).
template <int Function>
QUANDREL_PANAMA_INLINE Words Logic(const Words& a, const Words& b, const Words& c) {
    return {_mm512_ternarylogic_epi32(a.low, b.low, c.low, Function),
            _mm512_ternarylogic_epi32(a.high, b.high, c.high, Function)};
}

QUANDREL_PANAMA_INLINE __m256i Load256(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
QUANDREL_PANAMA_INLINE void Store256(void* p, __m256i x) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), x);
}

}  // namespace

QUANDREL_PANAMA_TARGET void PanamaPushAvx512(std::uint32_t* state, std::uint32_t (*stages)[8],
                                             std::uint32_t* tap, const std::uint8_t* blocks,
                                             std::size_t count) {
    if (count == 0) return;
    Words a{_mm512_loadu_si512(state), _mm512_maskz_set1_epi32(1, int(state[16]))};
    // Lane 15 holds the 1 that sigma adds to word 0, after the shift below.
    const __m512i one = _mm512_maskz_set1_epi32(__mmask16(0x8000), 1);
    std::uint32_t t = *tap;
    for (; count > 0; --count, blocks += 32) {
        // The buffer: logical stage 31 becomes stage 0 and takes the block;
        // its words, turned by two places, go into the new stage 25.
        const std::uint32_t next = (t + 31) & 31;
        const __m256i block = Load256(blocks);
        const __m256i last = Load256(stages[next]);
        const __m256i stage16 = Load256(stages[(t + 16) & 31]);
        std::uint32_t* const stage25 = stages[(next + 25) & 31];
        Store256(stages[next], _mm256_xor_si256(block, last));
        Store256(stage25, _mm256_xor_si256(Load256(stage25), _mm256_permute4x64_epi64(last, 0x39)));
        t = next;

        // Sigma's input: 1, the block's eight words, the stage's eight.
        const __m512i both =
            _mm512_maskz_inserti64x4(0xff, _mm512_maskz_loadu_epi32(0x00ff, blocks), stage16, 1);
        const Words inject{_mm512_maskz_alignr_epi32(kAll, both, one, 15),
                           _mm512_maskz_alignr_epi32(kAll, both, both, 15)};

        // Gamma, then pi and theta together, then sigma.
        const Words gamma = Logic<0x2d>(a, Pick(a, kNext), Pick(a, kAfterNext));
        const Words w0 = Rotate(Pick(gamma, kSource[0]), kRotation[0]);
        const Words w1 = Rotate(Pick(gamma, kSource[1]), kRotation[1]);
        const Words w4 = Rotate(Pick(gamma, kSource[2]), kRotation[2]);
        const Words theta = Logic<0x96>(w0, w1, w4);
        a = {_mm512_xor_si512(theta.low, inject.low), _mm512_xor_si512(theta.high, inject.high)};
    }
    _mm512_storeu_si512(state, a.low);
    std::uint32_t high[16];
    _mm512_storeu_si512(high, a.high);
    state[16] = high[0];
    *tap = t;
}

}  // namespace digest

#endif
