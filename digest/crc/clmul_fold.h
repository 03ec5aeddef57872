// The steps every carry-less folding kernel of the CRCs shares: a 128-bit
// (or 512-bit) lane loaded, a pair of multipliers put in a register, and a
// lane carried forward by the distance its multipliers stand for, added to
// the next one. Each CRC brings its own multipliers (`low`, `high`) and its
// own reduction of what is left.
#ifndef QUANDREL_DIGEST_CLMUL_FOLD_H
#define QUANDREL_DIGEST_CLMUL_FOLD_H

#include "digest/core/cpu.h"
#include "digest/core/kernel_target.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include <cstdint>

#define QUANDREL_FOLD128_INLINE \
    QUANDREL_TARGET("pclmul,sse4.1") __attribute__((always_inline)) inline
#define QUANDREL_FOLD512_INLINE                                                          \
    QUANDREL_TARGET("vpclmulqdq,pclmul,avx512f,avx512bw,avx512vl,sse4.1") \
                   __attribute__((always_inline)) inline

namespace digest::clmul {

QUANDREL_FOLD128_INLINE __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

template <class Multiplier>
QUANDREL_FOLD128_INLINE __m128i Multipliers(Multiplier k) {
    return _mm_set_epi64x(std::int64_t(k.high), std::int64_t(k.low));
}

// `x` carried forward by the distance of `k`, added to `next`.
QUANDREL_FOLD128_INLINE __m128i Fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// From an address aligned to 64 bytes.
QUANDREL_FOLD512_INLINE __m512i Load512(const std::uint8_t* p) { return _mm512_load_si512(p); }

template <class Multiplier>
QUANDREL_FOLD512_INLINE __m512i Multipliers512(Multiplier k) {
    const auto low = std::int64_t(k.low), high = std::int64_t(k.high);
    return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

// Fold for four lanes at once.
QUANDREL_FOLD512_INLINE __m512i Fold512(__m512i x, __m512i k, __m512i next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x, k, 0x00),
                                     _mm512_clmulepi64_epi128(x, k, 0x11), next, 0x96);
}

}  // namespace digest::clmul

#endif

#endif
