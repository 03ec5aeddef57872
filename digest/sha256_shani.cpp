// SHA-256 with the x86 SHA extensions: two rounds per instruction, the
// message schedule four words at a time.
#include "kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include <utility>

// Every function here is compiled for SHA, SSE4.1 and SSSE3, so it may run only on a processor
// that has them; SSE4.1 provides the 16-bit blend, SSSE3 the byte shuffle and alignr.
#define QUANDREL_SHA256_TARGET __attribute__((target("sha,sse4.1,ssse3")))
// Helpers carry the same target as Sha256BlocksShaNi so that forced inlining into it is allowed.
#define QUANDREL_SHA256_INLINE QUANDREL_SHA256_TARGET __attribute__((always_inline)) inline

namespace digest {

namespace {

// Aligned to 16 bytes because RoundGroup reads four constants with an aligned load at offset 4Q
// words, 16Q bytes, so every group start stays aligned.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Rounds 4q to 4q + 3 on the working words held as ABEF and CDGH. `w` holds
// four groups of four schedule words, group q in slot q % 4; message-1
// prepares the group three ahead, the shifted add and message-2 complete the
// next one.
template <int Q>
QUANDREL_SHA256_INLINE void RoundGroup(__m128i& abef, __m128i& cdgh, __m128i (&w)[4]) {
    const __m128i constants =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * Q));
    const __m128i words = _mm_add_epi32(w[Q % 4], constants);
    // Each rnds2 does two rounds with the low two words of its last operand; the shuffle below
    // moves the upper two sums down for the second pair.
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
    // Groups 0 to 3 are the block's own words, so message-2 runs only to finish groups 4 to 15; at
    // Q = 3 it finishes group 4.
    if constexpr (Q >= 3 && Q <= 14) {
        // Words 4Q-3 to 4Q, the W[t-7] terms of group Q + 1: the upper three of group Q - 1, which
        // shares slot (Q + 3) % 4, joined to the first of group Q.
        const __m128i minus7 = _mm_alignr_epi8(w[Q % 4], w[(Q + 3) % 4], 4);
        w[(Q + 1) % 4] = _mm_sha256msg2_epu32(_mm_add_epi32(w[(Q + 1) % 4], minus7), w[Q % 4]);
    }
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(words, 0x0e));
    // For Q from 1 to 12 this prepares groups 4 to 15, from group Q - 1 in the slot it overwrites
    // and group Q.
    if constexpr (Q >= 1 && Q <= 12)
        w[(Q + 3) % 4] = _mm_sha256msg1_epu32(w[(Q + 3) % 4], w[Q % 4]);
}

// Sixteen message bytes as four words, their bytes placed by `order`.
QUANDREL_SHA256_INLINE __m128i Words(const std::uint8_t* p, __m128i order) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order);
}

// The fold runs RoundGroup<0> to RoundGroup<15> in order, 64 rounds. Because Q is a constant, each
// group drops the schedule steps it does not need.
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
    // The eight state words are regrouped into the ABEF and CDGH halves that the round instruction
    // works on.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);
    for (; count > 0; --count, blocks += 64) {
        __m128i w[4] = {Words(blocks, order), Words(blocks + 16, order), Words(blocks + 32, order),
                        Words(blocks + 48, order)};
        // Kept for the feed-forward: both halves use the same word grouping, so adding lane by
        // lane after the 64 rounds adds each word to its own start value.
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        AllRounds(abef, cdgh, w, std::make_integer_sequence<int, 16>{});
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undo the regrouping, so the state is stored in its usual word order.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace digest

#endif
