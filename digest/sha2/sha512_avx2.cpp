// SHA-384/512 with AVX2, BMI1 and BMI2: the rounds of two blocks run on
// general registers, with three-operand rotations, while the message
// schedule of the next two is computed in vectors alongside.
#include "sha2_kernels.h"
#include "digest/core/kernel_target.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include "digest/core/bytes.h"
#include "sha512_constants.h"

#define QUANDREL_SHA512_TARGET QUANDREL_TARGET("avx2,bmi,bmi2")
#define QUANDREL_SHA512_INLINE QUANDREL_SHA512_TARGET __attribute__((always_inline)) inline

namespace digest {

namespace {

using detail::Rotr64;
using detail::Sha512RoundConstants;

// The schedule of two blocks, computed a pair ahead of the rounds, as
// vectors X_j = (W_2j, W_2j+1) of the first block in the low half and of the
// second block in the high half. Each X_j plus its round constants goes to
// `wk`, pair j at wk[4j] (first block) and wk[4j + 2] (second block), which
// the rounds read.
struct Schedule {
    std::uint64_t x[40][4];
    std::uint64_t* wk;
};

template <int N>
QUANDREL_SHA512_INLINE __m256i Rotr(__m256i x) {
    return _mm256_or_si256(_mm256_srli_epi64(x, N), _mm256_slli_epi64(x, 64 - N));
}

QUANDREL_SHA512_INLINE __m256i SmallSigma0(__m256i x) {
    const __m256i rotr8 = _mm256_set_epi64x(0x080f0e0d0c0b0a09, 0x0007060504030201,
                                            0x080f0e0d0c0b0a09, 0x0007060504030201);
    return _mm256_xor_si256(_mm256_xor_si256(Rotr<1>(x), _mm256_shuffle_epi8(x, rotr8)),
                            _mm256_srli_epi64(x, 7));
}

QUANDREL_SHA512_INLINE __m256i SmallSigma1(__m256i x) {
    return _mm256_xor_si256(_mm256_xor_si256(Rotr<19>(x), Rotr<61>(x)), _mm256_srli_epi64(x, 6));
}

QUANDREL_SHA512_INLINE __m256i LoadPair(const std::uint64_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

QUANDREL_SHA512_INLINE void Keep(Schedule& s, int j, __m256i x) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.x[j]), x);
    const __m256i constants = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(Sha512RoundConstants + 2 * j)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.wk + 4 * j), _mm256_add_epi64(x, constants));
}

// X_0 to X_7 into `wk`: the big-endian words of the next two of `count`
// blocks; a last single block is scheduled as both blocks of its pair.
QUANDREL_SHA512_INLINE void ScheduleStart(Schedule& s, std::uint64_t* wk, const std::uint8_t* first,
                                          std::size_t count) {
    const std::uint8_t* second = count >= 2 ? first + 128 : first;
    s.wk = wk;
    const __m256i swapWordBytes = _mm256_set_epi64x(0x08090a0b0c0d0e0f, 0x0001020304050607,
                                                    0x08090a0b0c0d0e0f, 0x0001020304050607);
    for (int j = 0; j < 8; ++j) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * j));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * j));
        Keep(s, j,
             _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1),
                                 swapWordBytes));
    }
}

// X_j for j from 8 to 39.
QUANDREL_SHA512_INLINE void ScheduleStep(Schedule& s, int j) {
    const __m256i minus16 = LoadPair(s.x[j - 8]);
    const __m256i minus15 = _mm256_alignr_epi8(LoadPair(s.x[j - 7]), minus16, 8);
    const __m256i minus7 = _mm256_alignr_epi8(LoadPair(s.x[j - 3]), LoadPair(s.x[j - 4]), 8);
    const __m256i minus2 = LoadPair(s.x[j - 1]);
    Keep(s, j,
         _mm256_add_epi64(_mm256_add_epi64(minus16, SmallSigma0(minus15)),
                          _mm256_add_epi64(minus7, SmallSigma1(minus2))));
}

inline std::uint64_t BigSigma0(std::uint64_t x) {
    return Rotr64(x, 28) ^ Rotr64(x, 34) ^ Rotr64(x, 39);
}
inline std::uint64_t BigSigma1(std::uint64_t x) {
    return Rotr64(x, 14) ^ Rotr64(x, 18) ^ Rotr64(x, 41);
}

// Round t on the working words; their roles move on by one word per round.
// Choose and majority are written as sums of disjoint terms, and the terms
// that are known early are added first: the next e waits for little more
// than Sigma1(e), the next a for Sigma0(a).
template <int T>
QUANDREL_SHA512_INLINE void Round(std::uint64_t (&v)[8], std::uint64_t wk) {
    const std::uint64_t a = v[(8 - T % 8) % 8], b = v[(9 - T % 8) % 8], c = v[(10 - T % 8) % 8];
    const std::uint64_t e = v[(12 - T % 8) % 8], f = v[(13 - T % 8) % 8], g = v[(14 - T % 8) % 8];
    std::uint64_t& d = v[(11 - T % 8) % 8];
    std::uint64_t& h = v[(15 - T % 8) % 8];
    const std::uint64_t t1 = ((h + wk) + (~e & g)) + (e & f) + BigSigma1(e);
    d += t1;
    h = (t1 + (b & c)) + (a & (b ^ c)) + BigSigma0(a);
}

// Eight rounds from round 8g on, reading `wk` (pair j at wk[4j]). After
// eight rounds the words are back in their roles.
QUANDREL_SHA512_INLINE void EightRounds(std::uint64_t (&v)[8], const std::uint64_t* wk) {
    Round<0>(v, wk[0]);
    Round<1>(v, wk[1]);
    Round<2>(v, wk[4]);
    Round<3>(v, wk[5]);
    Round<4>(v, wk[8]);
    Round<5>(v, wk[9]);
    Round<6>(v, wk[12]);
    Round<7>(v, wk[13]);
}

// The 80 rounds of one block; alongside, schedule steps from `step` on, two
// per eight rounds, up to step 39.
QUANDREL_SHA512_INLINE void Compress(std::uint64_t state[8], const std::uint64_t* wk, Schedule& s,
                                     int step) {
    std::uint64_t v[8] = {state[0], state[1], state[2], state[3],
                          state[4], state[5], state[6], state[7]};
    for (int g = 0; g < 10; ++g, step += 2) {
        EightRounds(v, wk + 16 * g);
        if (step < 40) {
            ScheduleStep(s, step);
            ScheduleStep(s, step + 1);
        }
    }
    for (int i = 0; i < 8; ++i) state[i] += v[i];
}

}  // namespace

QUANDREL_SHA512_TARGET void Sha512BlocksAvx2(std::uint64_t state[8], const std::uint8_t* blocks,
                                             std::size_t count) {
    if (count == 0) return;
    std::uint64_t wk[2][160];
    Schedule s;
    ScheduleStart(s, wk[0], blocks, count);
    for (int j = 8; j < 40; ++j) ScheduleStep(s, j);
    for (int current = 0;; current ^= 1) {
        const std::uint64_t* now = wk[current];
        if (count <= 2) {
            Compress(state, now, s, 40);
            if (count == 2) Compress(state, now + 2, s, 40);
            return;
        }
        blocks += 256;
        count -= 2;
        ScheduleStart(s, wk[current ^ 1], blocks, count);
        Compress(state, now, s, 8);
        Compress(state, now + 2, s, 28);
    }
}

}  // namespace digest

#endif
