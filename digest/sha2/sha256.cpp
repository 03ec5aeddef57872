/*
 * Computes SHA-256 and SHA-224 digests. A portable compression function handles whole 64-byte
 * blocks, and a kernel table lets a processor-specific block function replace it. The Sha256
 * traits pass byte order, padding marker, length-field size and the chosen kernel to the shared
 * detail block templates. Init, Update and Final wrap those templates. Both algorithms share
 * Update and the block functions and differ only in their initial state and the digest length
 * given to Final; Calculate runs Init, Update and Final in one call.
 */
#include "sha256.h"

#include <cstring>
#include <iterator>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"
#include "sha2_kernels.h"
#include "sha256_constants.h"

namespace digest {

namespace {

using detail::LoadBe32;
using detail::Rotr32;
using detail::Sha256RoundConstants;

// Starting words H0 to H7 for SHA-256, given to BlockInit and passed again to BlockFinal.
constexpr std::uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
// SHA-224 starts from these words instead; everything after Init runs through the same SHA-256
// code.
constexpr std::uint32_t kSha224InitialState[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                                  0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};

// The rotate-and-XOR mixes of a round: BigSigma0 acts on the word in role a, BigSigma1 on the word
// in role e.
inline std::uint32_t BigSigma0(std::uint32_t x) {
    return Rotr32(x, 2) ^ Rotr32(x, 13) ^ Rotr32(x, 22);
}
inline std::uint32_t BigSigma1(std::uint32_t x) {
    return Rotr32(x, 6) ^ Rotr32(x, 11) ^ Rotr32(x, 25);
}
// The small sigmas feed only the message schedule in EXPAND; their last term is a plain shift, so
// bits fall off instead of wrapping round.
inline std::uint32_t SmallSigma0(std::uint32_t x) {
    return Rotr32(x, 7) ^ Rotr32(x, 18) ^ (x >> 3);
}
inline std::uint32_t SmallSigma1(std::uint32_t x) {
    return Rotr32(x, 17) ^ Rotr32(x, 19) ^ (x >> 10);
}

// Choose, and majority written so that the a ^ b of one round is the b ^ c
// of the next.
inline std::uint32_t Ch(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Each bit of x chooses: where x is 1 the result is the bit of y, because z ^ (y ^ z) = y;
    // where x is 0 it is the bit of z.
    return z ^ (x & (y ^ z));
}
inline std::uint32_t Maj(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Where x and y agree the mask is 0 and the result is y; where they differ the mask leaves y ^
    // z and the result is z, the tie-breaker, so each bit is the majority of the three.
    return y ^ ((x ^ y) & (y ^ z));
}

// Schedule word t >= 16, computed when it is needed into the slot of word t - 16.
#define EXPAND(t) \
    (w[(t)&15] += SmallSigma1(w[((t)-2) & 15]) + w[((t)-7) & 15] + SmallSigma0(w[((t)-15) & 15]))

// Round t on the working words v[a] to v[h]: the roles move on by one word
// per round, so nothing is copied between rounds.
#define ROUND(t, a, b, c, d, e, f, g, h, x)                                    \
    v[h] += Sha256RoundConstants[t] + (x) + Ch(v[e], v[f], v[g]) + BigSigma1(v[e]); \
    v[d] += v[h];                                                              \
    v[h] += Maj(v[a], v[b], v[c]) + BigSigma0(v[a]);

// Runs the 64 rounds on each of count consecutive 64-byte blocks and adds the result into state;
// count 0 leaves state unchanged.
void Sha256BlocksPortable(std::uint32_t* state, const std::uint8_t* block, std::size_t count) {
    for (; count > 0; --count, block += 64) {
        std::uint32_t v[8];
        for (int i = 0; i < 8; ++i) v[i] = state[i];
        // Only 16 schedule words are kept, slot t & 15 holding word t. EXPAND(t) overwrites word t
        // - 16 with word t, reading slots t - 2, t - 7 and t - 15. For t = 16 that is slots 14, 9
        // and 1, and each still holds the word it needs.
        std::uint32_t w[16];
        // Message words are read big-endian, so the host's byte order does not matter.
        for (int i = 0; i < 16; ++i) w[i] = LoadBe32(block + 4 * i);

        // Each ROUND leaves the new a in v[h] and the new e in v[d], so round 1 names v[7] as a
        // and v[3] as e. The roles return to their start every 8 rounds, and 64 is a multiple of
        // 8, so v[i] lines up with state[i] for the final add.
        ROUND(0, 0, 1, 2, 3, 4, 5, 6, 7, w[0])
        ROUND(1, 7, 0, 1, 2, 3, 4, 5, 6, w[1])
        ROUND(2, 6, 7, 0, 1, 2, 3, 4, 5, w[2])
        ROUND(3, 5, 6, 7, 0, 1, 2, 3, 4, w[3])
        ROUND(4, 4, 5, 6, 7, 0, 1, 2, 3, w[4])
        ROUND(5, 3, 4, 5, 6, 7, 0, 1, 2, w[5])
        ROUND(6, 2, 3, 4, 5, 6, 7, 0, 1, w[6])
        ROUND(7, 1, 2, 3, 4, 5, 6, 7, 0, w[7])
        ROUND(8, 0, 1, 2, 3, 4, 5, 6, 7, w[8])
        ROUND(9, 7, 0, 1, 2, 3, 4, 5, 6, w[9])
        ROUND(10, 6, 7, 0, 1, 2, 3, 4, 5, w[10])
        ROUND(11, 5, 6, 7, 0, 1, 2, 3, 4, w[11])
        ROUND(12, 4, 5, 6, 7, 0, 1, 2, 3, w[12])
        ROUND(13, 3, 4, 5, 6, 7, 0, 1, 2, w[13])
        ROUND(14, 2, 3, 4, 5, 6, 7, 0, 1, w[14])
        ROUND(15, 1, 2, 3, 4, 5, 6, 7, 0, w[15])

        ROUND(16, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(16))
        ROUND(17, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(17))
        ROUND(18, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(18))
        ROUND(19, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(19))
        ROUND(20, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(20))
        ROUND(21, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(21))
        ROUND(22, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(22))
        ROUND(23, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(23))
        ROUND(24, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(24))
        ROUND(25, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(25))
        ROUND(26, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(26))
        ROUND(27, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(27))
        ROUND(28, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(28))
        ROUND(29, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(29))
        ROUND(30, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(30))
        ROUND(31, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(31))

        ROUND(32, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(32))
        ROUND(33, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(33))
        ROUND(34, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(34))
        ROUND(35, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(35))
        ROUND(36, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(36))
        ROUND(37, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(37))
        ROUND(38, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(38))
        ROUND(39, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(39))
        ROUND(40, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(40))
        ROUND(41, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(41))
        ROUND(42, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(42))
        ROUND(43, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(43))
        ROUND(44, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(44))
        ROUND(45, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(45))
        ROUND(46, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(46))
        ROUND(47, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(47))

        ROUND(48, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(48))
        ROUND(49, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(49))
        ROUND(50, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(50))
        ROUND(51, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(51))
        ROUND(52, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(52))
        ROUND(53, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(53))
        ROUND(54, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(54))
        ROUND(55, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(55))
        ROUND(56, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(56))
        ROUND(57, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(57))
        ROUND(58, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(58))
        ROUND(59, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(59))
        ROUND(60, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(60))
        ROUND(61, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(61))
        ROUND(62, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(62))
        ROUND(63, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(63))

        for (int i = 0; i < 8; ++i) state[i] += v[i];
    }
}

#undef ROUND
#undef EXPAND

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<Blocks32> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"SHA extensions", Sha256BlocksShaNi, ShaNiUsable},
#endif
    {"portable", Sha256BlocksPortable, Always},
};
// Holds the kernel chosen from kKernels; Sha256Kernels exposes it and the traits below hand it to
// the block templates.
KernelSlot<Blocks32, std::size(kKernels)> kernels(kKernels);

// Traits for the detail block templates: big-endian byte order, 0x80 as the first padding byte and
// an 8-byte length field.
struct Sha256 {
    using Context = Sha256Context;
    using Word = std::uint32_t;
    static constexpr auto kOrder = detail::BigEndian;
    static constexpr std::uint8_t kPadMarker = 0x80;
    static constexpr std::size_t kLengthBytes = 8;
    static auto& Kernels() { return kernels; }
};

}  // namespace

KernelChoice* Sha256Kernels() { return &kernels; }

void Sha256Init(Sha256Context* ctx) { detail::BlockInit<Sha256>(ctx, kInitialState); }

void Sha256Update(Sha256Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Sha256>(ctx, data, length);
}

void Sha256Final(Sha256Context* ctx, std::uint8_t digest[32]) {
    detail::BlockFinal<Sha256>(ctx, digest, 32, kInitialState);
}

// length is 32-bit, so one call takes at most 2^32 - 1 bytes; longer inputs need Init, repeated
// Update and Final.
void Sha256Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Sha256Context, Sha256Init, Sha256Update, Sha256Final>(digest, data,
                                                                                   length);
}

// Same traits as SHA-256; only the starting words differ.
void Sha224Init(Sha224Context* ctx) { detail::BlockInit<Sha256>(ctx, kSha224InitialState); }

// Asks Final for 28 bytes, seven of the eight 32-bit state words.
void Sha224Final(Sha224Context* ctx, std::uint8_t digest[28]) {
    detail::BlockFinal<Sha256>(ctx, digest, 28, kSha224InitialState);
}

// Runs Sha256Update between its own Init and Final, which is what a SHA-224 context requires.
void Sha224Calculate(std::uint8_t digest[28], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Sha224Context, Sha224Init, Sha256Update, Sha224Final>(digest, data,
                                                                                   length);
}

}  // namespace digest
