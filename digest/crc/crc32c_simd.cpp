// CRC-32C with the SSE4.2 crc32 instruction and by carry-less
// multiplication.
//
// The crc32 instruction takes three cycles but starts one each cycle, so
// three independent stretches are run side by side and their registers
// joined: the first one's carried over the length of the other two by table
// (crc_reflected.h), the next one's over the last.
//
// The folding kernels carry 128-bit lanes of the message forward, several
// streams apart, into one remainder congruent to the message modulo the
// polynomial (as for CRC-32); the crc32 instruction reduces that remainder and
// takes the tail.
#include "crc32c.h"
#include "digest/core/kernel_target.h"
#include "clmul_fold.h"
#include "crc_reflected.h"
#include "crc_kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include <cstring>

#define QUANDREL_SSE42_TARGET QUANDREL_TARGET("sse4.2")
#define QUANDREL_SSE42_INLINE QUANDREL_SSE42_TARGET __attribute__((always_inline)) inline
#define QUANDREL_CLMUL_TARGET QUANDREL_TARGET("pclmul,sse4.2")
#define QUANDREL_CLMUL_INLINE QUANDREL_CLMUL_TARGET __attribute__((always_inline)) inline
#define QUANDREL_VCLMUL_TARGET \
    QUANDREL_TARGET("vpclmulqdq,pclmul,avx512f,avx512bw,avx512vl,sse4.2")

namespace digest {

namespace {

using detail::FoldBy;
using detail::FoldMultipliers;
using namespace clmul;

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// The side-by-side stretches: long ones for long messages, short ones so that
// a few kilobytes run three at a time too.
constexpr std::size_t kLongStretch = 4096;
constexpr std::size_t kShortStretch = 256;
constexpr auto kOverLong = detail::MakeShiftTables(kCrc32cPolynomial, kLongStretch);
constexpr auto kOverShort = detail::MakeShiftTables(kCrc32cPolynomial, kShortStretch);

template <std::size_t Stretch>
QUANDREL_SSE42_INLINE std::uint32_t ThreeStreams(std::uint32_t reg, const std::uint8_t*& data,
                                                 std::size_t& length,
                                                 const detail::ShiftTables<std::uint32_t>& over) {
    for (; length >= 3 * Stretch; data += 3 * Stretch, length -= 3 * Stretch) {
        std::uint64_t a = reg, b = 0, c = 0;
        for (std::size_t i = 0; i < Stretch; i += 8) {
            a = _mm_crc32_u64(a, Load64(data + i));
            b = _mm_crc32_u64(b, Load64(data + Stretch + i));
            c = _mm_crc32_u64(c, Load64(data + 2 * Stretch + i));
        }
        reg = over(over(std::uint32_t(a)) ^ std::uint32_t(b)) ^ std::uint32_t(c);
    }
    return reg;
}

QUANDREL_SSE42_INLINE std::uint32_t OneStream(std::uint32_t reg, const std::uint8_t* data,
                                              std::size_t length) {
    std::uint64_t r = reg;
    for (; length >= 8; data += 8, length -= 8) r = _mm_crc32_u64(r, Load64(data));
    std::uint32_t r32 = std::uint32_t(r);
    for (; length > 0; --length) r32 = _mm_crc32_u8(r32, *data++);
    return r32;
}

}  // namespace

QUANDREL_SSE42_TARGET std::uint32_t Crc32cUpdateSse42(std::uint32_t reg, const std::uint8_t* data,
                                                      std::size_t length) {
    reg = ThreeStreams<kLongStretch>(reg, data, length, kOverLong);
    reg = ThreeStreams<kShortStretch>(reg, data, length, kOverShort);
    return OneStream(reg, data, length);
}

namespace {

constexpr FoldMultipliers By(unsigned bits) { return FoldBy(kCrc32cPolynomial, bits); }

// The register over the remainder `x` (as 16 bytes, already carrying the
// register it started from) and the remaining bytes.
QUANDREL_CLMUL_INLINE std::uint32_t Finish(__m128i x, const std::uint8_t* tail,
                                           std::size_t length) {
    const std::uint64_t low = std::uint64_t(_mm_cvtsi128_si64(x));
    const std::uint64_t high = std::uint64_t(_mm_extract_epi64(x, 1));
    const std::uint32_t reg = std::uint32_t(_mm_crc32_u64(_mm_crc32_u64(0, low), high));
    return Crc32cUpdateSse42(reg, tail, length);
}

QUANDREL_CLMUL_INLINE std::uint32_t FoldRest(__m128i x, const std::uint8_t* data,
                                             std::size_t length) {
    const __m128i by128 = Multipliers(By(128));
    for (; length >= 16; data += 16, length -= 16) x = Fold(x, by128, Load(data));
    return Finish(x, data, length);
}

// Below these lengths the three streams of the crc32 instruction are as fast.
constexpr std::size_t kClmulMinimum = 1024;
constexpr std::size_t kVclmulMinimum = 1024;

}  // namespace

// Eight streams of 16 bytes, 128 bytes apart.
QUANDREL_CLMUL_TARGET std::uint32_t Crc32cUpdateClmul(std::uint32_t reg, const std::uint8_t* data,
                                                      std::size_t length) {
    if (length < kClmulMinimum) return Crc32cUpdateSse42(reg, data, length);
    const __m128i by1024 = Multipliers(By(1024));
    const __m128i by128 = Multipliers(By(128));
    __m128i x[8];
    for (int i = 0; i < 8; ++i) x[i] = Load(data + 16 * i);
    x[0] = _mm_xor_si128(x[0], _mm_cvtsi32_si128(int(reg)));
    data += 128;
    length -= 128;
    for (; length >= 128; data += 128, length -= 128) {
        for (int i = 0; i < 8; ++i) x[i] = Fold(x[i], by1024, Load(data + 16 * i));
    }
    __m128i folded = x[0];
    for (int i = 1; i < 8; ++i) folded = Fold(folded, by128, x[i]);
    return FoldRest(folded, data, length);
}

// Four streams of 64 bytes (four 16-byte lanes each), 256 bytes apart, read
// from addresses aligned to 64 bytes: the bytes before the first such address
// go to the crc32 instruction.
QUANDREL_VCLMUL_TARGET std::uint32_t Crc32cUpdateVclmul(std::uint32_t reg, const std::uint8_t* data,
                                                        std::size_t length) {
    if (length < kVclmulMinimum) return Crc32cUpdateSse42(reg, data, length);
    const std::size_t head = (64 - reinterpret_cast<std::uintptr_t>(data) % 64) % 64;
    reg = OneStream(reg, data, head);
    data += head;
    length -= head;
    const __m512i by2048 = Multipliers512(By(2048));
    const __m512i by512 = Multipliers512(By(512));
    __m512i x0 = _mm512_xor_si512(Load512(data), _mm512_maskz_set1_epi32(1, int(reg)));
    __m512i x1 = Load512(data + 64), x2 = Load512(data + 128), x3 = Load512(data + 192);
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
    // The rest runs on 16-byte vectors and ends in a jump to code that may use
    // the older SSE encodings: leave the upper halves clean for it.
    _mm256_zeroupper();
    const __m128i by128 = Multipliers(By(128));
    __m128i lane = Load(lanes);
    for (int i = 1; i < 4; ++i) lane = Fold(lane, by128, Load(lanes + 16 * i));
    return FoldRest(lane, data, length);
}

}  // namespace digest

#endif
