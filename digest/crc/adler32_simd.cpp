// Adler-32 with SSSE3 and AVX2. Over a stretch of n bytes from sums s1, s2:
//   s1' = s1 + (sum of the bytes),
//   s2' = s2 + n * s1 + (sum of byte i times its weight n - i).
// The vectors sum the bytes of each chunk (SAD against zero), weigh them by
// their distance from the chunk's end (multiply-add), and keep the running
// total of s1 before each chunk, which weighs it by the chunk size.
#include "crc_kernels.h"
#include "digest/core/kernel_target.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include <algorithm>

namespace digest {

namespace {

constexpr std::uint32_t kModulus = 65521;

// The longest stretch, a multiple of 64, after which the 32-bit sums are
// still exact: from sums below the modulus, 5504 bytes of 0xFF raise s2 to
// 4,223,876,400 at most.
constexpr std::size_t kStretch = 5504;

// The bytes one at a time, then both sums reduced.
std::uint32_t Tail(std::uint32_t s1, std::uint32_t s2, const std::uint8_t* p, std::size_t length) {
    for (; length > 0; --length) {
        s1 += *p++;
        s2 += s1;
    }
    return (s2 % kModulus) << 16 | (s1 % kModulus);
}

QUANDREL_TARGET("ssse3") std::uint32_t Sum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0x4e));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0xb1));
    return std::uint32_t(_mm_cvtsi128_si32(v));
}

QUANDREL_TARGET("avx2") std::uint32_t Sum(__m256i v) {
    return Sum(_mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
}

}  // namespace

// 32 bytes per step, as two 16-byte vectors.
QUANDREL_TARGET("ssse3") std::uint32_t Adler32UpdateSsse3(std::uint32_t adler,
                                                                  const std::uint8_t* data,
                                                                  std::size_t length) {
    std::uint32_t s1 = adler & 0xffff, s2 = adler >> 16;
    const __m128i weightsFirst =
        _mm_set_epi8(17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32);
    const __m128i weightsSecond =
        _mm_set_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    while (length >= 32) {
        const std::size_t n = std::min(length, kStretch) & ~std::size_t(31);
        __m128i byteSums = zero, s1Before = zero, weighted = zero;
        for (const std::uint8_t* end = data + n; data != end; data += 32) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16));
            s1Before = _mm_add_epi32(s1Before, byteSums);
            byteSums = _mm_add_epi32(byteSums,
                                     _mm_add_epi32(_mm_sad_epu8(a, zero), _mm_sad_epu8(b, zero)));
            weighted =
                _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(a, weightsFirst), ones));
            weighted =
                _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(b, weightsSecond), ones));
        }
        s2 += std::uint32_t(n) * s1 + 32 * Sum(s1Before) + Sum(weighted);
        s1 += Sum(byteSums);
        s1 %= kModulus;
        s2 %= kModulus;
        length -= n;
    }
    return Tail(s1, s2, data, length);
}

// 64 bytes per step, as two 32-byte vectors.
QUANDREL_TARGET("avx2") std::uint32_t Adler32UpdateAvx2(std::uint32_t adler,
                                                                const std::uint8_t* data,
                                                                std::size_t length) {
    std::uint32_t s1 = adler & 0xffff, s2 = adler >> 16;
    const __m256i weightsFirst =
        _mm256_set_epi8(33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,
                        52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64);
    const __m256i weightsSecond =
        _mm256_set_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                        22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32);
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    while (length >= 64) {
        const std::size_t n = std::min(length, kStretch) & ~std::size_t(63);
        __m256i byteSums = zero, s1Before = zero, weighted = zero;
        for (const std::uint8_t* end = data + n; data != end; data += 64) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
            s1Before = _mm256_add_epi32(s1Before, byteSums);
            byteSums = _mm256_add_epi32(
                byteSums, _mm256_add_epi32(_mm256_sad_epu8(a, zero), _mm256_sad_epu8(b, zero)));
            weighted = _mm256_add_epi32(
                weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(a, weightsFirst), ones));
            weighted = _mm256_add_epi32(
                weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(b, weightsSecond), ones));
        }
        s2 += std::uint32_t(n) * s1 + 64 * Sum(s1Before) + Sum(weighted);
        s1 += Sum(byteSums);
        s1 %= kModulus;
        s2 %= kModulus;
        length -= n;
    }
    return Tail(s1, s2, data, length);
}

}  // namespace digest

#endif
