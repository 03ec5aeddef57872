// CRC-32 by carry-less multiplication: the data is folded, 128 bits at a time
// and several streams apart, into a remainder congruent to the message
// modulo the polynomial; the table code finishes the last 16 bytes and the
// tail.
#include "crc32.h"
#include "digest/core/kernel_target.h"
#include "crc_kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#define QUANDREL_CLMUL_TARGET QUANDREL_TARGET("pclmul,sse4.1")
#define QUANDREL_CLMUL_INLINE QUANDREL_CLMUL_TARGET __attribute__((always_inline)) inline
#define QUANDREL_VCLMUL_TARGET \
    QUANDREL_TARGET("vpclmulqdq,pclmul,avx512f,avx512bw,avx512vl,sse4.1")

namespace digest {

namespace {

// In the reflected bit order bit 31 of a register is x^0 and bit 0 is x^31.
// x^n modulo the polynomial, by n multiplications by x.
constexpr std::uint32_t PowerOfX(unsigned n) {
    std::uint32_t r = 0x80000000;
    for (; n > 0; --n) r = (r >> 1) ^ (r & 1 ? 0xedb88320 : 0);
    return r;
}

// A 16-byte stretch read little-endian is, in this order, L * x^64 + H for
// its low and high 64-bit halves. Carrying it D bits further is
// L * x^(64 + D) + H * x^D; the reflected carry-less product of two 64-bit
// operands carries one extra factor x, and a residue of degree below 32 sits
// in the upper half of its 64-bit operand.
struct FoldConstants {
    std::uint64_t low, high;
};
constexpr FoldConstants FoldBy(unsigned bits) {
    return {std::uint64_t(PowerOfX(63 + bits)) << 32, std::uint64_t(PowerOfX(bits - 1)) << 32};
}

QUANDREL_CLMUL_INLINE __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

QUANDREL_CLMUL_INLINE __m128i Constants(FoldConstants k) {
    return _mm_set_epi64x(std::int64_t(k.high), std::int64_t(k.low));
}

// `x` carried forward by the distance of `k`, added to `next`.
QUANDREL_CLMUL_INLINE __m128i Fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// The register over `x` (as 16 bytes) and the remaining bytes, with the
// table code: `x` already carries the register it started from.
QUANDREL_CLMUL_INLINE std::uint32_t Finish(__m128i x, const std::uint8_t* tail,
                                           std::size_t length) {
    std::uint8_t bytes[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), x);
    return Crc32UpdatePortable(Crc32UpdatePortable(0, bytes, 16), tail, length);
}

// Folds 16-byte stretches into `x` while they last, then finishes.
QUANDREL_CLMUL_INLINE std::uint32_t FoldRest(__m128i x, const std::uint8_t* data,
                                             std::size_t length) {
    const __m128i by128 = Constants(FoldBy(128));
    for (; length >= 16; data += 16, length -= 16) x = Fold(x, by128, Load(data));
    return Finish(x, data, length);
}

// Below this many bytes the table code is as fast.
constexpr std::size_t kClmulMinimum = 64;
constexpr std::size_t kVclmulMinimum = 256;

}  // namespace

// Four streams of 16 bytes, 64 bytes apart.
QUANDREL_CLMUL_TARGET std::uint32_t Crc32UpdateClmul(std::uint32_t reg, const std::uint8_t* data,
                                                     std::size_t length) {
    if (length < kClmulMinimum) return Crc32UpdatePortable(reg, data, length);
    const __m128i by512 = Constants(FoldBy(512));
    const __m128i by128 = Constants(FoldBy(128));
    __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(int(reg)));
    __m128i x1 = Load(data + 16), x2 = Load(data + 32), x3 = Load(data + 48);
    data += 64;
    length -= 64;
    for (; length >= 64; data += 64, length -= 64) {
        x0 = Fold(x0, by512, Load(data));
        x1 = Fold(x1, by512, Load(data + 16));
        x2 = Fold(x2, by512, Load(data + 32));
        x3 = Fold(x3, by512, Load(data + 48));
    }
    const __m128i x = Fold(Fold(Fold(x0, by128, x1), by128, x2), by128, x3);
    return FoldRest(x, data, length);
}

namespace {

QUANDREL_VCLMUL_TARGET __attribute__((always_inline)) inline __m512i Load512(
    const std::uint8_t* p) {
    return _mm512_loadu_si512(p);
}

QUANDREL_VCLMUL_TARGET __attribute__((always_inline)) inline __m512i Constants512(FoldConstants k) {
    const auto low = std::int64_t(k.low), high = std::int64_t(k.high);
    return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

QUANDREL_VCLMUL_TARGET __attribute__((always_inline)) inline __m512i Fold512(__m512i x, __m512i k,
                                                                             __m512i next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x, k, 0x00),
                                     _mm512_clmulepi64_epi128(x, k, 0x11), next, 0x96);
}

}  // namespace

// Four streams of 64 bytes (four 16-byte lanes each), 256 bytes apart, read
// from addresses aligned to 64 bytes: the message is taken to start with as
// many zero bytes as lie before it in its first 64, which leave a CRC
// register of zero unchanged, and the register is added into its first four
// bytes instead.
QUANDREL_VCLMUL_TARGET std::uint32_t Crc32UpdateVclmul(std::uint32_t reg, const std::uint8_t* data,
                                                       std::size_t length) {
    if (length < kVclmulMinimum) return Crc32UpdateClmul(reg, data, length);
    const __m512i by2048 = Constants512(FoldBy(2048));
    const __m512i by512 = Constants512(FoldBy(512));
    const std::size_t before = reinterpret_cast<std::uintptr_t>(data) % 64;
    std::uint8_t start[128] = {};
    for (int i = 0; i < 4; ++i) start[before + i] = std::uint8_t(reg >> 8 * i);
    data -= before;
    length += before;
    __m512i x0 = _mm512_xor_si512(_mm512_maskz_loadu_epi8(~std::uint64_t(0) << before, data),
                                  Load512(start));
    __m512i x1 = _mm512_xor_si512(Load512(data + 64), Load512(start + 64));
    __m512i x2 = Load512(data + 128), x3 = Load512(data + 192);
    data += 256;
    length -= 256;
    for (; length >= 256; data += 256, length -= 256) {
        x0 = Fold512(x0, by2048, Load512(data));
        x1 = Fold512(x1, by2048, Load512(data + 64));
        x2 = Fold512(x2, by2048, Load512(data + 128));
        x3 = Fold512(x3, by2048, Load512(data + 192));
    }
    __m512i x = Fold512(Fold512(Fold512(x0, by512, x1), by512, x2), by512, x3);
    for (; length >= 64; data += 64, length -= 64) x = Fold512(x, by512, Load512(data));
    // The four lanes, first to last, into the last one.
    std::uint8_t lanes[64];
    _mm512_storeu_si512(lanes, x);
    const __m128i by128 = Constants(FoldBy(128));
    __m128i lane = Load(lanes);
    for (int i = 1; i < 4; ++i) lane = Fold(lane, by128, Load(lanes + 16 * i));
    return FoldRest(lane, data, length);
}

}  // namespace digest

#endif
