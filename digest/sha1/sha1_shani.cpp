// SHA-1 with the x86 SHA extensions: four steps per instruction, the message
// schedule four words at a time.
#include "sha1_kernels.h"
#include "digest/core/kernel_target.h"

#ifdef QUANDREL_DIGEST_X86_64

#include <immintrin.h>

#include <utility>

#define QUANDREL_SHA1_TARGET QUANDREL_TARGET("sha,sse4.1,ssse3")
#define QUANDREL_SHA1_INLINE QUANDREL_SHA1_TARGET __attribute__((always_inline)) inline

namespace digest {

namespace {

// Steps 4q to 4q + 3. `w` holds four groups of four schedule words, group q
// in slot q % 4, the first word in the highest lane; `previous` is `abcd` as
// it was before the last group, whose A becomes this group's E. The slots
// ahead are prepared in three stages: message-1 three groups ahead, the XOR
// two ahead and message-2 one ahead.
template <int Q>
QUANDREL_SHA1_INLINE void StepGroup(__m128i& abcd, __m128i& previous, __m128i e, __m128i (&w)[4]) {
    const __m128i eAndWords =
        Q == 0 ? _mm_add_epi32(e, w[0]) : _mm_sha1nexte_epu32(previous, w[Q % 4]);
    previous = abcd;
    if constexpr (Q >= 3 && Q <= 18) w[(Q + 1) % 4] = _mm_sha1msg2_epu32(w[(Q + 1) % 4], w[Q % 4]);
    abcd = _mm_sha1rnds4_epu32(abcd, eAndWords, Q / 5);
    if constexpr (Q >= 1 && Q <= 16) w[(Q + 3) % 4] = _mm_sha1msg1_epu32(w[(Q + 3) % 4], w[Q % 4]);
    if constexpr (Q >= 2 && Q <= 17) w[(Q + 2) % 4] = _mm_xor_si128(w[(Q + 2) % 4], w[Q % 4]);
}

// Sixteen message bytes as four words, their bytes placed by `order`.
QUANDREL_SHA1_INLINE __m128i Words(const std::uint8_t* p, __m128i order) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order);
}

template <int... Q>
QUANDREL_SHA1_INLINE void AllSteps(__m128i& abcd, __m128i& previous, __m128i e, __m128i (&w)[4],
                                   std::integer_sequence<int, Q...>) {
    (StepGroup<Q>(abcd, previous, e, w), ...);
}

}  // namespace

QUANDREL_SHA1_TARGET void Sha1BlocksShaNi(std::uint32_t state[5], const std::uint8_t* blocks,
                                          std::size_t count) {
    if (count == 0) return;
    // Big-endian words, word 0 in the highest lane.
    const __m128i order = _mm_set_epi64x(0x0001020304050607, 0x08090a0b0c0d0e0f);
    __m128i abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1b);
    __m128i e = _mm_set_epi32(int(state[4]), 0, 0, 0);
    for (; count > 0; --count, blocks += 64) {
        __m128i w[4] = {Words(blocks, order), Words(blocks + 16, order), Words(blocks + 32, order),
                        Words(blocks + 48, order)};
        const __m128i abcdBefore = abcd;
        __m128i previous;
        AllSteps(abcd, previous, e, w, std::make_integer_sequence<int, 20>{});
        // The last group's A, rotated, is the new E.
        e = _mm_sha1nexte_epu32(previous, e);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1b));
    state[4] = std::uint32_t(_mm_extract_epi32(e, 3));
}

}  // namespace digest

#endif
