// The XXH3 stripe accumulation on vectors of two, four and eight 64-bit
// accumulators. A stripe's eight accumulators fill four SSE2 vectors, two
// AVX2 vectors or one AVX-512 vector; the products of the low and high 32-bit
// halves of each keyed lane are what the unsigned 32-bit multiplies compute,
// and the lanes swapped within each pair are added alongside. They stay in
// registers over a whole run of stripes.
#include "xxh3_kernels.h"
#include "digest/core/kernel_target.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

// GCC 12 takes the deliberately undefined inputs inside its own AVX-512
// intrinsics for uninitialised values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define QUANDREL_SSE2_TARGET QUANDREL_TARGET("sse2")
#define QUANDREL_SSE2_INLINE QUANDREL_SSE2_TARGET __attribute__((always_inline)) inline
#define QUANDREL_AVX2_TARGET QUANDREL_TARGET("avx2")
#define QUANDREL_AVX2_INLINE QUANDREL_AVX2_TARGET __attribute__((always_inline)) inline
#define QUANDREL_AVX512_TARGET QUANDREL_TARGET("avx512f")
#define QUANDREL_AVX512_INLINE QUANDREL_AVX512_TARGET __attribute__((always_inline)) inline

namespace digest::xxh3 {

namespace {

// Where stripe `n` of a block reads the secret.
inline const std::uint8_t* StripeSecret(std::size_t n) { return kSecret + kSecretAdvance * n; }

struct Sse2 {
    __m128i acc[4];

    QUANDREL_SSE2_INLINE explicit Sse2(const std::uint64_t* from) {
        for (int i = 0; i < 4; ++i) acc[i] = Load(from + 2 * i);
    }
    QUANDREL_SSE2_INLINE void Store(std::uint64_t* to) const {
        for (int i = 0; i < 4; ++i) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * i), acc[i]);
        }
    }

    QUANDREL_SSE2_INLINE static __m128i Load(const void* p) {
        return _mm_loadu_si128(static_cast<const __m128i*>(p));
    }

    QUANDREL_SSE2_INLINE void Accumulate(const std::uint8_t* p, const std::uint8_t* secret) {
        for (int i = 0; i < 4; ++i) {
            const __m128i data = Load(p + 16 * i);
            const __m128i keyed = _mm_xor_si128(data, Load(secret + 16 * i));
            const __m128i high = _mm_srli_epi64(keyed, 32);
            const __m128i product = _mm_mul_epu32(keyed, high);
            const __m128i swapped = _mm_shuffle_epi32(data, _MM_SHUFFLE(1, 0, 3, 2));
            acc[i] = _mm_add_epi64(acc[i], _mm_add_epi64(product, swapped));
        }
    }

    QUANDREL_SSE2_INLINE void Scramble() {
        const __m128i prime = _mm_set1_epi32(int(kPrime32_1));
        for (int i = 0; i < 4; ++i) {
            __m128i a = _mm_xor_si128(acc[i], _mm_srli_epi64(acc[i], 47));
            a = _mm_xor_si128(a, Load(kSecret + kScrambleOffset + 16 * i));
            const __m128i low = _mm_mul_epu32(a, prime);
            const __m128i high = _mm_mul_epu32(_mm_srli_epi64(a, 32), prime);
            acc[i] = _mm_add_epi64(low, _mm_slli_epi64(high, 32));
        }
    }
};

struct Avx2 {
    __m256i acc[2];

    QUANDREL_AVX2_INLINE explicit Avx2(const std::uint64_t* from) {
        for (int i = 0; i < 2; ++i) acc[i] = Load(from + 4 * i);
    }
    QUANDREL_AVX2_INLINE void Store(std::uint64_t* to) const {
        for (int i = 0; i < 2; ++i) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 4 * i), acc[i]);
        }
    }

    QUANDREL_AVX2_INLINE static __m256i Load(const void* p) {
        return _mm256_loadu_si256(static_cast<const __m256i*>(p));
    }

    QUANDREL_AVX2_INLINE void Accumulate(const std::uint8_t* p, const std::uint8_t* secret) {
        for (int i = 0; i < 2; ++i) {
            const __m256i data = Load(p + 32 * i);
            const __m256i keyed = _mm256_xor_si256(data, Load(secret + 32 * i));
            const __m256i high = _mm256_srli_epi64(keyed, 32);
            const __m256i product = _mm256_mul_epu32(keyed, high);
            const __m256i swapped = _mm256_shuffle_epi32(data, _MM_SHUFFLE(1, 0, 3, 2));
            acc[i] = _mm256_add_epi64(acc[i], _mm256_add_epi64(product, swapped));
        }
    }

    QUANDREL_AVX2_INLINE void Scramble() {
        const __m256i prime = _mm256_set1_epi32(int(kPrime32_1));
        for (int i = 0; i < 2; ++i) {
            __m256i a = _mm256_xor_si256(acc[i], _mm256_srli_epi64(acc[i], 47));
            a = _mm256_xor_si256(a, Load(kSecret + kScrambleOffset + 32 * i));
            const __m256i low = _mm256_mul_epu32(a, prime);
            const __m256i high = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), prime);
            acc[i] = _mm256_add_epi64(low, _mm256_slli_epi64(high, 32));
        }
    }
};

struct Avx512 {
    __m512i acc;

    QUANDREL_AVX512_INLINE explicit Avx512(const std::uint64_t* from) : acc(Load(from)) {}
    QUANDREL_AVX512_INLINE void Store(std::uint64_t* to) const { _mm512_storeu_si512(to, acc); }

    QUANDREL_AVX512_INLINE static __m512i Load(const void* p) { return _mm512_loadu_si512(p); }

    // The stripe as two 32-byte halves: streamed from memory at an address
    // that is not a multiple of 64, single 64-byte loads run at a fraction of
    // the speed on some processors, while the halves keep up with memory.
    QUANDREL_AVX512_INLINE static __m512i LoadStripe(const std::uint8_t* p) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
    }

    QUANDREL_AVX512_INLINE void Accumulate(const std::uint8_t* p, const std::uint8_t* secret) {
        const __m512i data = LoadStripe(p);
        const __m512i keyed = _mm512_xor_si512(data, Load(secret));
        const __m512i high = _mm512_srli_epi64(keyed, 32);
        const __m512i product = _mm512_mul_epu32(keyed, high);
        const __m512i swapped = _mm512_maskz_shuffle_epi32(0xffff, data, _MM_PERM_BADC);
        acc = _mm512_add_epi64(acc, _mm512_add_epi64(product, swapped));
    }

    QUANDREL_AVX512_INLINE void Scramble() {
        const __m512i prime = _mm512_set1_epi32(int(kPrime32_1));
        // acc ^ (acc >> 47) ^ secret in one three-way exclusive or.
        const __m512i a = _mm512_ternarylogic_epi64(acc, _mm512_srli_epi64(acc, 47),
                                                    Load(kSecret + kScrambleOffset), 0x96);
        const __m512i low = _mm512_mul_epu32(a, prime);
        const __m512i high = _mm512_mul_epu32(_mm512_srli_epi64(a, 32), prime);
        acc = _mm512_add_epi64(low, _mm512_slli_epi64(high, 32));
    }
};

}  // namespace

// The loop every form shares: stripes up to the end of the block in progress,
// then whole blocks, then the stripes of a block begun. A macro, since each
// copy needs its own target for the vector code to inline into it.
#define QUANDREL_XXH3_STRIPES(Name, Target, Vectors)                                            \
    Target void Name(std::uint64_t acc[8], const std::uint8_t* p, std::size_t count,            \
                     std::size_t stripeInBlock) {                                               \
        Vectors v(acc);                                                                         \
        for (; count > 0 && stripeInBlock != 0; --count, p += kStripe) {                        \
            v.Accumulate(p, StripeSecret(stripeInBlock));                                       \
            if (++stripeInBlock == kStripesPerBlock) {                                          \
                v.Scramble();                                                                   \
                stripeInBlock = 0;                                                              \
            }                                                                                   \
        }                                                                                       \
        for (; count >= kStripesPerBlock; count -= kStripesPerBlock) {                          \
            for (std::size_t n = 0; n < kStripesPerBlock; ++n, p += kStripe) {                  \
                v.Accumulate(p, StripeSecret(n));                                               \
            }                                                                                   \
            v.Scramble();                                                                       \
        }                                                                                       \
        for (std::size_t n = 0; n < count; ++n, p += kStripe) v.Accumulate(p, StripeSecret(n)); \
        v.Store(acc);                                                                           \
    }

QUANDREL_XXH3_STRIPES(StripesSse2, QUANDREL_SSE2_TARGET, Sse2)
QUANDREL_XXH3_STRIPES(StripesAvx2, QUANDREL_AVX2_TARGET, Avx2)
QUANDREL_XXH3_STRIPES(StripesAvx512, QUANDREL_AVX512_TARGET, Avx512)

}  // namespace digest::xxh3

#endif
