/*
 * Computes SHA-512 and the forms built on it: SHA-384, SHA-512/224 and SHA-512/256. All of them
 * run the same 80-round compression over 128-byte blocks and differ only in their initial state
 * and in how many digest bytes Final writes. A portable block function and a processor-specific
 * one sit in a kernel table. The Sha512 traits pass the chosen kernel, big-endian order, the 0x80
 * padding marker and a 16-byte length field to the shared detail block templates. Every variant
 * reuses Sha512Update, and each Calculate runs Init, Update and Final in one call.
 */
#include "sha512.h"

#include <cstring>
#include <iterator>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"
#include "sha2_kernels.h"
#include "sha512_constants.h"

namespace digest {

namespace {

using detail::LoadBe64;
using detail::Rotr64;
using detail::Sha512RoundConstants;

// Starting words H0 to H7 for SHA-512, used by Init and passed again to Final.
constexpr std::uint64_t kSha512InitialState[8] = {
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
// SHA-384 starting words; everything after Init runs through the SHA-512 code.
constexpr std::uint64_t kSha384InitialState[8] = {
    0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
    0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
// The truncated forms' own initial values, which FIPS 180-4 derives by hashing
// their names.
constexpr std::uint64_t kSha512t224InitialState[8] = {
    0x8c3d37c819544da2, 0x73e1996689dcd4d6, 0x1dfab7ae32ff9c82, 0x679dd514582f9fcf,
    0x0f6d2b697bd44da8, 0x77e36f7304c48942, 0x3f9d85a86a1d36c8, 0x1112e6ad91d692a1};
// Starting words for the 32-byte truncated form.
constexpr std::uint64_t kSha512t256InitialState[8] = {
    0x22312194fc2bf72c, 0x9f555fa3c84c64c2, 0x2393b86b6f53b151, 0x963877195940eabd,
    0x96283ee2a88effe3, 0xbe5e1e2553863992, 0x2b0199fc2c85b8aa, 0x0eb72ddc81c52ca2};

// The 64-bit rotate-and-XOR mixes: BigSigma0 acts on role a and BigSigma1 on role e. The small
// sigmas are used only in EXPAND, and their last term shifts bits out instead of rotating them.
inline std::uint64_t BigSigma0(std::uint64_t x) {
    return Rotr64(x, 28) ^ Rotr64(x, 34) ^ Rotr64(x, 39);
}
inline std::uint64_t BigSigma1(std::uint64_t x) {
    return Rotr64(x, 14) ^ Rotr64(x, 18) ^ Rotr64(x, 41);
}
inline std::uint64_t SmallSigma0(std::uint64_t x) { return Rotr64(x, 1) ^ Rotr64(x, 8) ^ (x >> 7); }
inline std::uint64_t SmallSigma1(std::uint64_t x) {
    return Rotr64(x, 19) ^ Rotr64(x, 61) ^ (x >> 6);
}

// Choose, and majority written so that the a ^ b of one round is the b ^ c
// of the next.
inline std::uint64_t Ch(std::uint64_t x, std::uint64_t y, std::uint64_t z) {
    // x picks per bit: where x is 1 the result is the bit of y, because z ^ (y ^ z) = y; where x
    // is 0 it is the bit of z.
    return z ^ (x & (y ^ z));
}
inline std::uint64_t Maj(std::uint64_t x, std::uint64_t y, std::uint64_t z) {
    // Equal x and y bits give y; otherwise the mask leaves y ^ z and the result becomes z, so each
    // bit is the majority of the three.
    return y ^ ((x ^ y) & (y ^ z));
}

// Schedule word t >= 16, computed when it is needed into the slot of word t - 16.
#define EXPAND(t) \
    (w[(t)&15] += SmallSigma1(w[((t)-2) & 15]) + w[((t)-7) & 15] + SmallSigma0(w[((t)-15) & 15]))

// Round t on the working words v[a] to v[h]: the roles move on by one word
// per round, so nothing is copied between rounds.
#define ROUND(t, a, b, c, d, e, f, g, h, x)                                         \
    v[h] += Sha512RoundConstants[t] + (x) + Ch(v[e], v[f], v[g]) + BigSigma1(v[e]); \
    v[d] += v[h];                                                                   \
    v[h] += Maj(v[a], v[b], v[c]) + BigSigma0(v[a]);

// Runs 80 rounds on each of count consecutive 128-byte blocks and adds them into state; count 0
// changes nothing. EXPAND refills the 16-word window w in place, slot t & 15 holding word t. For
// example, EXPAND(16) reads slots 14, 9 and 1 and adds them into slot 0, which held word 0 and now
// holds word 16.
void Sha512BlocksPortable(std::uint64_t* state, const std::uint8_t* block, std::size_t count) {
    // block steps 128 bytes each pass, twice the SHA-256 block.
    for (; count > 0; --count, block += 128) {
        std::uint64_t v[8];
        for (int i = 0; i < 8; ++i) v[i] = state[i];
        std::uint64_t w[16];
        // Words are loaded big-endian, eight bytes each, whatever the host's byte order.
        for (int i = 0; i < 16; ++i) w[i] = LoadBe64(block + 8 * i);

        // Each ROUND stores the new a in v[h] and the new e in v[d], so the next round shifts
        // every role down one index. The roles repeat every 8 rounds, and 80 is a multiple of 8,
        // so v[i] again means word i when it is added into state.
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

        ROUND(64, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(64))
        ROUND(65, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(65))
        ROUND(66, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(66))
        ROUND(67, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(67))
        ROUND(68, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(68))
        ROUND(69, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(69))
        ROUND(70, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(70))
        ROUND(71, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(71))
        ROUND(72, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(72))
        ROUND(73, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(73))
        ROUND(74, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(74))
        ROUND(75, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(75))
        ROUND(76, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(76))
        ROUND(77, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(77))
        ROUND(78, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(78))
        ROUND(79, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(79))

        for (int i = 0; i < 8; ++i) state[i] += v[i];
    }
}

#undef ROUND
#undef EXPAND

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<Blocks64> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"AVX2", Sha512BlocksAvx2, Avx2BmiUsable},
#endif
    {"portable", Sha512BlocksPortable, Always},
};
// The kernel picked from kKernels; Sha512Kernels hands it out and the traits below give it to the
// block templates.
KernelSlot<Blocks64, std::size(kKernels)> kernels(kKernels);

// Traits for the block templates; the length field is 16 bytes here, twice that of SHA-256.
struct Sha512 {
    using Context = Sha512Context;
    using Word = std::uint64_t;
    static constexpr auto kOrder = detail::BigEndian;
    static constexpr std::uint8_t kPadMarker = 0x80;
    static constexpr std::size_t kLengthBytes = 16;
    static auto& Kernels() { return kernels; }
};

}  // namespace

KernelChoice* Sha512Kernels() { return &kernels; }

// Shared by every variant in this file; length is 32-bit, so one call takes at most 2^32 - 1
// bytes.
void Sha512Update(Sha512Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Sha512>(ctx, data, length);
}

void Sha512Init(Sha512Context* ctx) { detail::BlockInit<Sha512>(ctx, kSha512InitialState); }

// Writes all 64 bytes, the eight 64-bit state words.
void Sha512Final(Sha512Context* ctx, std::uint8_t digest[64]) {
    detail::BlockFinal<Sha512>(ctx, digest, 64, kSha512InitialState);
}

void Sha512Calculate(std::uint8_t digest[64], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Sha512Context, Sha512Init, Sha512Update, Sha512Final>(digest, data,
                                                                                   length);
}

// SHA-384 differs only in its starting words and its 48-byte digest.
void Sha384Init(Sha384Context* ctx) { detail::BlockInit<Sha512>(ctx, kSha384InitialState); }

void Sha384Final(Sha384Context* ctx, std::uint8_t digest[48]) {
    // 48 bytes is six of the eight 64-bit state words.
    detail::BlockFinal<Sha512>(ctx, digest, 48, kSha384InitialState);
}

void Sha384Calculate(std::uint8_t digest[48], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Sha384Context, Sha384Init, Sha512Update, Sha384Final>(digest, data,
                                                                                   length);
}

// Own starting words; the context is otherwise handled exactly like a SHA-512 one.
void Sha512t224Init(Sha512t224Context* ctx) {
    detail::BlockInit<Sha512>(ctx, kSha512t224InitialState);
}

// 28 bytes is three and a half 64-bit words, so the cut falls inside the fourth state word.
void Sha512t224Final(Sha512t224Context* ctx, std::uint8_t digest[28]) {
    detail::BlockFinal<Sha512>(ctx, digest, 28, kSha512t224InitialState);
}

void Sha512t224Calculate(std::uint8_t digest[28], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Sha512t224Context, Sha512t224Init, Sha512Update, Sha512t224Final>(
        digest, data, length);
}

void Sha512t256Init(Sha512t256Context* ctx) {
    detail::BlockInit<Sha512>(ctx, kSha512t256InitialState);
}

// 32 bytes, the first four 64-bit state words.
void Sha512t256Final(Sha512t256Context* ctx, std::uint8_t digest[32]) {
    detail::BlockFinal<Sha512>(ctx, digest, 32, kSha512t256InitialState);
}

// Like the other variants, it runs through Sha512Update between its own Init and Final.
void Sha512t256Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Sha512t256Context, Sha512t256Init, Sha512Update, Sha512t256Final>(
        digest, data, length);
}

}  // namespace digest
