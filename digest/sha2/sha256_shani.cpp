// SHA-256 with the x86 SHA extensions: two rounds per instruction, the
// message schedule four words at a time.
#include "sha2_kernels.h"
#include "digest/core/kernel_target.h"
#include "sha256_constants.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include <utility>

#define QUANDREL_SHA256_TARGET QUANDREL_TARGET("sha,sse4.1,ssse3")
#define QUANDREL_SHA256_INLINE QUANDREL_SHA256_TARGET __attribute__((always_inline)) inline

namespace digest {

namespace {

using detail::Sha256RoundConstants;

// Rounds 4q to 4q + 3 on the working words held as ABEF and CDGH. `w` holds
// four groups of four schedule words, group q in slot q % 4; message-1
// prepares the group three ahead, the shifted add and message-2 complete the
// next one.
template <int Q>
QUANDREL_SHA256_INLINE void RoundGroup(__m128i& abef, __m128i& cdgh, __m128i (&w)[4]) {
    const __m128i constants =
        _mm_load_si128(reinterpret_cast<const __m128i*>(Sha256RoundConstants + 4 * Q));
    const __m128i words = _mm_add_epi32(w[Q % 4], constants);
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
    if constexpr (Q >= 3 && Q <= 14) {
        const __m128i minus7 = _mm_alignr_epi8(w[Q % 4], w[(Q + 3) % 4], 4);
        w[(Q + 1) % 4] = _mm_sha256msg2_epu32(_mm_add_epi32(w[(Q + 1) % 4], minus7), w[Q % 4]);
    }
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(words, 0x0e));
    if constexpr (Q >= 1 && Q <= 12)
        w[(Q + 3) % 4] = _mm_sha256msg1_epu32(w[(Q + 3) % 4], w[Q % 4]);
}

// Sixteen message bytes as four words, their bytes placed by `order`.
QUANDREL_SHA256_INLINE __m128i Words(const std::uint8_t* p, __m128i order) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order);
}

template <int... Q>
QUANDREL_SHA256_INLINE void AllRounds(__m128i& abef, __m128i& cdgh, __m128i (&w)[4],
                                      std::integer_sequence<int, Q...>) {
    (RoundGroup<Q>(abef, cdgh, w), ...);
}

}  // namespace

QUANDREL_SHA256_TARGET void Sha256BlocksShaNi(std::uint32_t state[8], const std::uint8_t* blocks,
                                              std::size_t count) {
    if (count == 0) return;
    const __m128i order = _mm_set_epi64x(0x0c0d0e0f08090a0b, 0x0405060700010203);
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);
    for (; count > 0; --count, blocks += 64) {
        __m128i w[4] = {Words(blocks, order), Words(blocks + 16, order), Words(blocks + 32, order),
                        Words(blocks + 48, order)};
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        AllRounds(abef, cdgh, w, std::make_integer_sequence<int, 16>{});
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace digest

#endif
