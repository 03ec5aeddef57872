// BLAKE2b and BLAKE2s on the rows of the working matrix: row a, b, c and d
// each in one vector, G run on the four columns at once, then on the four
// diagonals after turning rows b, c and d by one, two and three places. The
// AVX-512VL forms rotate in one instruction and gather a step's message
// words with one permutation of the whole block.
#include "blake2_kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

// GCC's 512-to-256 and 512-to-128-bit casts extract from the vector with an
// undefined pass-through operand, which it then reports as maybe used
// uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

#include <cstring>

#include "blake2_constants.h"

// Each macro compiles only the functions it marks for that extension set; the INLINE forms force
// the helpers into the block functions, whose targets include theirs.
#define QUANDREL_AVX2 __attribute__((target("avx2")))
#define QUANDREL_AVX2_INLINE QUANDREL_AVX2 __attribute__((always_inline)) inline
#define QUANDREL_SSE41 __attribute__((target("ssse3,sse4.1")))
#define QUANDREL_SSE41_INLINE QUANDREL_SSE41 __attribute__((always_inline)) inline
#define QUANDREL_AVX512 __attribute__((target("avx2,avx512f,avx512vl")))
#define QUANDREL_AVX512_INLINE QUANDREL_AVX512 __attribute__((always_inline)) inline

namespace digest {

namespace {

using detail::kBlake2bIv;
using detail::kBlake2Sigma;
using detail::kBlake2sIv;

// For each round, the message word indexes of its four steps: the columns'
// first and second words, then the diagonals' first and second words.
template <class Index, int Lanes>
struct StepIndexes {
    // One row of Lanes indexes per round and step; only the first four are set and the rest stay
    // zero, so each row fills exactly 64 bytes (8 × 8 or 16 × 4) for the aligned 512-bit load in
    // Pick64 and Pick32.
    Index at[12][4][Lanes];
};

template <class Index, int Lanes>
constexpr StepIndexes<Index, Lanes> MakeStepIndexes() {
    StepIndexes<Index, Lanes> s{};
    // All twelve rounds are built; the BLAKE2s functions read only the first ten.
    for (int r = 0; r < 12; ++r) {
        for (int step = 0; step < 4; ++step) {
            for (int lane = 0; lane < 4; ++lane) {
                // Steps 0 and 1 take the even and odd words of the first eight schedule entries,
                // steps 2 and 3 those of the last eight; e.g. step 1, lane 2 reads entry 5 and
                // step 2, lane 0 reads entry 8.
                s.at[r][step][lane] = kBlake2Sigma[r][(step / 2) * 8 + 2 * lane + step % 2];
            }
        }
    }
    return s;
}

// Indexes padded to a whole 512-bit vector each.
alignas(64) constexpr StepIndexes<std::uint64_t, 8> kBlake2bSteps =
    MakeStepIndexes<std::uint64_t, 8>();
alignas(64) constexpr StepIndexes<std::uint32_t, 16> kBlake2sSteps =
    MakeStepIndexes<std::uint32_t, 16>();

// memcpy reads a word from any alignment; on x86 the host order is already little-endian.
std::uint64_t Word64(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

std::uint32_t Word32(const std::uint8_t* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// ---- BLAKE2b with AVX2 ----

QUANDREL_AVX2_INLINE __m256i Add(__m256i x, __m256i y) { return _mm256_add_epi64(x, y); }
QUANDREL_AVX2_INLINE __m256i Xor(__m256i x, __m256i y) { return _mm256_xor_si256(x, y); }

// Swapping the two 32-bit halves of each 64-bit word is a rotation by 32.
QUANDREL_AVX2_INLINE __m256i Rotr32(__m256i x) {
    return _mm256_shuffle_epi32(x, _MM_SHUFFLE(2, 3, 0, 1));
}
// A byte shuffle inside each 128-bit half serves the rotations by whole bytes.
QUANDREL_AVX2_INLINE __m256i Rotr24(__m256i x) {
    const __m256i bytes = _mm256_setr_epi8(3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10,
                                           3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10);
    return _mm256_shuffle_epi8(x, bytes);
}
QUANDREL_AVX2_INLINE __m256i Rotr16(__m256i x) {
    const __m256i bytes = _mm256_setr_epi8(2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9,
                                           2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9);
    return _mm256_shuffle_epi8(x, bytes);
}
// Right by 63 is left by one: x + x shifts left one bit and the top bit comes back from the right
// shift.
QUANDREL_AVX2_INLINE __m256i Rotr63(__m256i x) {
    return _mm256_or_si256(_mm256_srli_epi64(x, 63), _mm256_add_epi64(x, x));
}

// The four rows; the step functions below move them through one round.
struct Rows256 {
    // Rows a to d of the 4x4 working matrix, four 64-bit words each.
    __m256i a, b, c, d;
};

// Columns to diagonals and back.
QUANDREL_AVX2_INLINE void Diagonalise(Rows256& v) {
    // Turns row b left by one place, c by two and d by three, so column i then holds b[i+1],
    // c[i+2] and d[i+3] (mod 4): the diagonal that starts at a[i], e.g. a0, b1, c2, d3.
    v.b = _mm256_permute4x64_epi64(v.b, _MM_SHUFFLE(0, 3, 2, 1));
    v.c = _mm256_permute4x64_epi64(v.c, _MM_SHUFFLE(1, 0, 3, 2));
    v.d = _mm256_permute4x64_epi64(v.d, _MM_SHUFFLE(2, 1, 0, 3));
}
QUANDREL_AVX2_INLINE void Undiagonalise(Rows256& v) {
    // The inverse turns, so the next round starts again from columns.
    v.b = _mm256_permute4x64_epi64(v.b, _MM_SHUFFLE(2, 1, 0, 3));
    v.c = _mm256_permute4x64_epi64(v.c, _MM_SHUFFLE(1, 0, 3, 2));
    v.d = _mm256_permute4x64_epi64(v.d, _MM_SHUFFLE(0, 3, 2, 1));
}

// One G on all four columns, or after Diagonalise on all four diagonals; x and y carry the two
// message words of each lane.
QUANDREL_AVX2_INLINE void Mix2b(Rows256& v, __m256i x, __m256i y) {
    v.a = Add(Add(v.a, v.b), x);
    v.d = Rotr32(Xor(v.d, v.a));
    v.c = Add(v.c, v.d);
    v.b = Rotr24(Xor(v.b, v.c));
    v.a = Add(Add(v.a, v.b), y);
    v.d = Rotr16(Xor(v.d, v.a));
    v.c = Add(v.c, v.d);
    v.b = Rotr63(Xor(v.b, v.c));
}

// set_epi64x takes its operands highest lane first, so at[0] lands in lane 0.
QUANDREL_AVX2_INLINE __m256i Words(const std::uint64_t* m, const std::uint64_t* at) {
    return _mm256_set_epi64x(std::int64_t(m[at[3]]), std::int64_t(m[at[2]]),
                             std::int64_t(m[at[1]]), std::int64_t(m[at[0]]));
}

// ---- BLAKE2b with AVX-512VL ----

QUANDREL_AVX512_INLINE void Mix2bAvx512(Rows256& v, __m256i x, __m256i y) {
    // AVX-512VL rotates 64-bit words in one instruction for every count, so no byte shuffles are
    // needed.
    v.a = _mm256_add_epi64(_mm256_add_epi64(v.a, v.b), x);
    v.d = _mm256_ror_epi64(_mm256_xor_si256(v.d, v.a), 32);
    v.c = _mm256_add_epi64(v.c, v.d);
    v.b = _mm256_ror_epi64(_mm256_xor_si256(v.b, v.c), 24);
    v.a = _mm256_add_epi64(_mm256_add_epi64(v.a, v.b), y);
    v.d = _mm256_ror_epi64(_mm256_xor_si256(v.d, v.a), 16);
    v.c = _mm256_add_epi64(v.c, v.d);
    v.b = _mm256_ror_epi64(_mm256_xor_si256(v.b, v.c), 63);
}

// The four words of `at` from the block held in two 512-bit halves.
QUANDREL_AVX512_INLINE __m256i Pick64(__m512i low, __m512i high, const std::uint64_t* at) {
    // This load needs 64-byte alignment, which alignas(64) and the 64-byte rows give.
    const __m512i index = _mm512_load_si512(static_cast<const void*>(at));
    // Indexes 0-7 pick from low (block bytes 0-63) and 8-15 from high, so any of the 16 words can
    // be reached; the cast keeps only lanes 0-3, so the padding's picks are dropped.
    return _mm512_castsi512_si256(_mm512_permutex2var_epi64(low, index, high));
}

// ---- BLAKE2s with SSE4.1 ----

QUANDREL_SSE41_INLINE __m128i Rotr16s(__m128i x) {
    return _mm_shuffle_epi8(x, _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
}
QUANDREL_SSE41_INLINE __m128i Rotr8s(__m128i x) {
    return _mm_shuffle_epi8(x, _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
}
// Rotation by shifts for the counts that are not whole bytes, 12 and 7.
template <int N>
QUANDREL_SSE41_INLINE __m128i Rotrs(__m128i x) {
    return _mm_or_si128(_mm_srli_epi32(x, N), _mm_slli_epi32(x, 32 - N));
}

struct Rows128 {
    __m128i a, b, c, d;
};

// The same turns as the 256-bit form, on 32-bit words within one register.
QUANDREL_SSE41_INLINE void Diagonalise(Rows128& v) {
    v.b = _mm_shuffle_epi32(v.b, _MM_SHUFFLE(0, 3, 2, 1));
    v.c = _mm_shuffle_epi32(v.c, _MM_SHUFFLE(1, 0, 3, 2));
    v.d = _mm_shuffle_epi32(v.d, _MM_SHUFFLE(2, 1, 0, 3));
}
QUANDREL_SSE41_INLINE void Undiagonalise(Rows128& v) {
    v.b = _mm_shuffle_epi32(v.b, _MM_SHUFFLE(2, 1, 0, 3));
    v.c = _mm_shuffle_epi32(v.c, _MM_SHUFFLE(1, 0, 3, 2));
    v.d = _mm_shuffle_epi32(v.d, _MM_SHUFFLE(0, 3, 2, 1));
}

// BLAKE2s's G on 32-bit words, with rotations 16, 12, 8 and 7.
QUANDREL_SSE41_INLINE void Mix2s(Rows128& v, __m128i x, __m128i y) {
    v.a = _mm_add_epi32(_mm_add_epi32(v.a, v.b), x);
    v.d = Rotr16s(_mm_xor_si128(v.d, v.a));
    v.c = _mm_add_epi32(v.c, v.d);
    v.b = Rotrs<12>(_mm_xor_si128(v.b, v.c));
    v.a = _mm_add_epi32(_mm_add_epi32(v.a, v.b), y);
    v.d = Rotr8s(_mm_xor_si128(v.d, v.a));
    v.c = _mm_add_epi32(v.c, v.d);
    v.b = Rotrs<7>(_mm_xor_si128(v.b, v.c));
}

QUANDREL_SSE41_INLINE __m128i Words(const std::uint32_t* m, const std::uint32_t* at) {
    return _mm_set_epi32(int(m[at[3]]), int(m[at[2]]), int(m[at[1]]), int(m[at[0]]));
}

// ---- BLAKE2s with AVX-512VL ----

QUANDREL_AVX512_INLINE void Mix2sAvx512(Rows128& v, __m128i x, __m128i y) {
    v.a = _mm_add_epi32(_mm_add_epi32(v.a, v.b), x);
    v.d = _mm_ror_epi32(_mm_xor_si128(v.d, v.a), 16);
    v.c = _mm_add_epi32(v.c, v.d);
    v.b = _mm_ror_epi32(_mm_xor_si128(v.b, v.c), 12);
    v.a = _mm_add_epi32(_mm_add_epi32(v.a, v.b), y);
    v.d = _mm_ror_epi32(_mm_xor_si128(v.d, v.a), 8);
    v.c = _mm_add_epi32(v.c, v.d);
    v.b = _mm_ror_epi32(_mm_xor_si128(v.b, v.c), 7);
}

// One 512-bit register holds the whole 64-byte block, so a single-source permutation picks any
// word; the low four results are kept.
QUANDREL_AVX512_INLINE __m128i Pick32(__m512i block, const std::uint32_t* at) {
    const __m512i index = _mm512_load_si512(static_cast<const void*>(at));
    return _mm512_castsi512_si128(_mm512_permutexvar_epi32(index, block));
}

}  // namespace

QUANDREL_AVX2 void Blake2bBlocksAvx2(std::uint64_t* h, const std::uint8_t* blocks,
                                     std::size_t count, std::uint64_t counterLow,
                                     std::uint64_t counterHigh, bool last) {
    // h holds eight words as two rows of four: h0 is row a, h1 row b.
    const __m256i iv0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kBlake2bIv));
    const __m256i iv1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kBlake2bIv + 4));
    __m256i h0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h));
    __m256i h1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + 4));
    for (; count > 0; --count, blocks += 128) {
        std::uint64_t m[16];
        for (int i = 0; i < 16; ++i) m[i] = Word64(blocks + 8 * i);
        // The finalisation word is all ones only for the last block of the call, and only when
        // last is set.
        const std::int64_t final = last && count == 1 ? -1 : 0;
        // Row d is the IV's second half XORed with (counterLow, counterHigh, final, 0) in lanes 0
        // to 3.
        Rows256 v{h0, h1, iv0,
                  Xor(iv1, _mm256_set_epi64x(0, final, std::int64_t(counterHigh),
                                             std::int64_t(counterLow)))};
#pragma GCC unroll 12
        for (int r = 0; r < 12; ++r) {
            const auto& at = kBlake2bSteps.at[r];
            Mix2b(v, Words(m, at[0]), Words(m, at[1]));
            Diagonalise(v);
            Mix2b(v, Words(m, at[2]), Words(m, at[3]));
            Undiagonalise(v);
        }
        // Feed-forward: the new h is the old h XOR the top and bottom halves of the working
        // matrix.
        h0 = Xor(h0, Xor(v.a, v.c));
        h1 = Xor(h1, Xor(v.b, v.d));
        // The counter given is the first block's, and each later block's is 128 more; after adding
        // 128, counterLow can be below 128 only by wrapping, e.g. 2^64 - 64 becomes 64, and then
        // counterHigh gains one.
        counterLow += 128;
        counterHigh += counterLow < 128;
    }
    // h is written back only once, after all blocks.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h), h0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + 4), h1);
}

QUANDREL_AVX512 void Blake2bBlocksAvx512(std::uint64_t* h, const std::uint8_t* blocks,
                                         std::size_t count, std::uint64_t counterLow,
                                         std::uint64_t counterHigh, bool last) {
    const __m256i iv0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kBlake2bIv));
    const __m256i iv1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kBlake2bIv + 4));
    __m256i h0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h));
    __m256i h1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + 4));
    for (; count > 0; --count, blocks += 128) {
        // The block is loaded once as two 512-bit halves instead of sixteen scalar words.
        const __m512i low = _mm512_loadu_si512(blocks);
        const __m512i high = _mm512_loadu_si512(blocks + 64);
        const std::int64_t final = last && count == 1 ? -1 : 0;
        Rows256 v{h0, h1, iv0,
                  _mm256_xor_si256(iv1, _mm256_set_epi64x(0, final, std::int64_t(counterHigh),
                                                          std::int64_t(counterLow)))};
#pragma GCC unroll 12
        for (int r = 0; r < 12; ++r) {
            const auto& at = kBlake2bSteps.at[r];
            Mix2bAvx512(v, Pick64(low, high, at[0]), Pick64(low, high, at[1]));
            Diagonalise(v);
            Mix2bAvx512(v, Pick64(low, high, at[2]), Pick64(low, high, at[3]));
            Undiagonalise(v);
        }
        // 0x96 is the truth table of a three-way XOR, so this equals the two Xors of the AVX2
        // form.
        h0 = _mm256_ternarylogic_epi64(h0, v.a, v.c, 0x96);
        h1 = _mm256_ternarylogic_epi64(h1, v.b, v.d, 0x96);
        counterLow += 128;
        counterHigh += counterLow < 128;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h), h0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + 4), h1);
}

QUANDREL_SSE41 void Blake2sBlocksSse41(std::uint32_t* h, const std::uint8_t* blocks,
                                       std::size_t count, std::uint64_t counter, bool last) {
    const __m128i iv0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kBlake2sIv));
    const __m128i iv1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kBlake2sIv + 4));
    __m128i h0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h));
    __m128i h1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4));
    // BLAKE2s blocks are 64 bytes, sixteen 32-bit words.
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t m[16];
        for (int i = 0; i < 16; ++i) m[i] = Word32(blocks + 4 * i);
        const int final = last && count == 1 ? -1 : 0;
        // The 64-bit counter is split into its low and high 32-bit words for lanes 0 and 1; final
        // goes in lane 2.
        Rows128 v{h0, h1, iv0,
                  _mm_xor_si128(iv1, _mm_set_epi32(0, final, int(counter >> 32), int(counter)))};
#pragma GCC unroll 10
        // BLAKE2s runs ten rounds, using the first ten rows of kBlake2sSteps.
        for (int r = 0; r < 10; ++r) {
            const auto& at = kBlake2sSteps.at[r];
            Mix2s(v, Words(m, at[0]), Words(m, at[1]));
            Diagonalise(v);
            Mix2s(v, Words(m, at[2]), Words(m, at[3]));
            Undiagonalise(v);
        }
        h0 = _mm_xor_si128(h0, _mm_xor_si128(v.a, v.c));
        h1 = _mm_xor_si128(h1, _mm_xor_si128(v.b, v.d));
        // No carry step: the counter is one 64-bit value and wraps only past 2^64.
        counter += 64;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), h0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + 4), h1);
}

QUANDREL_AVX512 void Blake2sBlocksAvx512(std::uint32_t* h, const std::uint8_t* blocks,
                                         std::size_t count, std::uint64_t counter, bool last) {
    const __m128i iv0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kBlake2sIv));
    const __m128i iv1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kBlake2sIv + 4));
    __m128i h0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h));
    __m128i h1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4));
    for (; count > 0; --count, blocks += 64) {
        // All sixteen words fit one register, so there is no second half as in BLAKE2b.
        const __m512i block = _mm512_loadu_si512(blocks);
        const int final = last && count == 1 ? -1 : 0;
        Rows128 v{h0, h1, iv0,
                  _mm_xor_si128(iv1, _mm_set_epi32(0, final, int(counter >> 32), int(counter)))};
#pragma GCC unroll 10
        for (int r = 0; r < 10; ++r) {
            const auto& at = kBlake2sSteps.at[r];
            Mix2sAvx512(v, Pick32(block, at[0]), Pick32(block, at[1]));
            Diagonalise(v);
            Mix2sAvx512(v, Pick32(block, at[2]), Pick32(block, at[3]));
            Undiagonalise(v);
        }
        // The same three-way XOR as in the BLAKE2b form.
        h0 = _mm_ternarylogic_epi32(h0, v.a, v.c, 0x96);
        h1 = _mm_ternarylogic_epi32(h1, v.b, v.d, 0x96);
        counter += 64;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), h0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + 4), h1);
}

}  // namespace digest

#endif
