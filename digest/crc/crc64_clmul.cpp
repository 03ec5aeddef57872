// CRC-64/XZ by carry-less multiplication: 128-bit lanes of the message are
// carried forward, several streams apart, into one remainder congruent to the
// message modulo the polynomial (the multipliers come from crc_reflected.h);
// the table code reduces the remainder and takes the tail.
#include "crc64.h"
#include "digest/core/kernel_target.h"
#include "clmul_fold.h"
#include "crc_reflected.h"
#include "crc_kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#define QUANDREL_CLMUL_TARGET QUANDREL_TARGET("pclmul,sse4.1")
#define QUANDREL_CLMUL_INLINE QUANDREL_CLMUL_TARGET __attribute__((always_inline)) inline
#define QUANDREL_VCLMUL_TARGET \
    QUANDREL_TARGET("vpclmulqdq,pclmul,avx512f,avx512bw,avx512vl,sse4.1")

namespace digest {

namespace {

using detail::FoldMultipliers;
using namespace clmul;

constexpr FoldMultipliers By(unsigned bits) { return detail::FoldBy(kCrc64Polynomial, bits); }

// The register over the remainder `x` (as 16 bytes, already carrying the
// register it started from) and the remaining bytes.
QUANDREL_CLMUL_INLINE std::uint64_t Finish(__m128i x, const std::uint8_t* tail,
                                           std::size_t length) {
    std::uint8_t bytes[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), x);
    return Crc64UpdatePortable(Crc64UpdatePortable(0, bytes, 16), tail, length);
}

QUANDREL_CLMUL_INLINE std::uint64_t FoldRest(__m128i x, const std::uint8_t* data,
                                             std::size_t length) {
    const __m128i by128 = Multipliers(By(128));
    for (; length >= 16; data += 16, length -= 16) x = Fold(x, by128, Load(data));
    return Finish(x, data, length);
}

// Below these lengths the table code is as fast.
constexpr std::size_t kClmulMinimum = 64;
constexpr std::size_t kVclmulMinimum = 512;

}  // namespace

// Eight streams of 16 bytes, 128 bytes apart.
QUANDREL_CLMUL_TARGET std::uint64_t Crc64UpdateClmul(std::uint64_t reg, const std::uint8_t* data,
                                                     std::size_t length) {
    if (length < kClmulMinimum) return Crc64UpdatePortable(reg, data, length);
    const __m128i by128 = Multipliers(By(128));
    __m128i x;
    if (length >= 128) {
        const __m128i by1024 = Multipliers(By(1024));
        __m128i s[8];
        for (int i = 0; i < 8; ++i) s[i] = Load(data + 16 * i);
        s[0] = _mm_xor_si128(s[0], _mm_cvtsi64_si128(std::int64_t(reg)));
        data += 128;
        length -= 128;
        for (; length >= 128; data += 128, length -= 128) {
            for (int i = 0; i < 8; ++i) s[i] = Fold(s[i], by1024, Load(data + 16 * i));
        }
        x = s[0];
        for (int i = 1; i < 8; ++i) x = Fold(x, by128, s[i]);
    } else {
        x = _mm_xor_si128(Load(data), _mm_cvtsi64_si128(std::int64_t(reg)));
        data += 16;
        length -= 16;
    }
    return FoldRest(x, data, length);
}

// Four streams of 64 bytes (four 16-byte lanes each), 256 bytes apart, read
// from addresses aligned to 64 bytes: the bytes before the first such address
// go to the table code.
QUANDREL_VCLMUL_TARGET std::uint64_t Crc64UpdateVclmul(std::uint64_t reg, const std::uint8_t* data,
                                                       std::size_t length) {
    if (length < kVclmulMinimum) return Crc64UpdateClmul(reg, data, length);
    const std::size_t head = (64 - reinterpret_cast<std::uintptr_t>(data) % 64) % 64;
    reg = Crc64UpdatePortable(reg, data, head);
    data += head;
    length -= head;
    const __m512i by2048 = Multipliers512(By(2048));
    const __m512i by512 = Multipliers512(By(512));
    __m512i x0 = _mm512_xor_si512(Load512(data), _mm512_maskz_set1_epi64(1, std::int64_t(reg)));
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
