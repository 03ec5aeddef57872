/*
 * Portable SHA-512 compression plus the Init, Update, Final and one-shot entry points of SHA-512
 * and SHA-384, built from the generic block-hash helpers with the Sha512 parameter struct. Both
 * rows share one context type, one Update and one kernel slot, whose only entry is the portable
 * block function. They differ only in their initial values and in the digest length passed to
 * Final.
 */
#include "sha512.h"

#include <cstring>

#include "block_hash.h"
#include "bytes.h"

namespace digest {

namespace {

using detail::LoadBe64;
using detail::Rotr64;

constexpr std::uint64_t kSha512InitialState[8] = {
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
// SHA-384 starts from these values instead of SHA-512's, and its Final writes 48 bytes; nothing
// else here separates the two rows.
constexpr std::uint64_t kSha384InitialState[8] = {
    0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
    0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};

// The round functions: BigSigma0 mixes a and BigSigma1 mixes e in every one of the 80 rounds, and
// all their terms are rotations.
inline std::uint64_t BigSigma0(std::uint64_t x) {
    return Rotr64(x, 28) ^ Rotr64(x, 34) ^ Rotr64(x, 39);
}
inline std::uint64_t BigSigma1(std::uint64_t x) {
    return Rotr64(x, 14) ^ Rotr64(x, 18) ^ Rotr64(x, 41);
}
// The schedule functions end with a plain shift instead of a rotation, so the top bits of that
// term are zero: 7 of them for SmallSigma0, 6 for SmallSigma1.
inline std::uint64_t SmallSigma0(std::uint64_t x) { return Rotr64(x, 1) ^ Rotr64(x, 8) ^ (x >> 7); }
inline std::uint64_t SmallSigma1(std::uint64_t x) {
    return Rotr64(x, 19) ^ Rotr64(x, 61) ^ (x >> 6);
}

// Choose, and majority written so that the a ^ b of one round is the b ^ c
// of the next.
inline std::uint64_t Ch(std::uint64_t x, std::uint64_t y, std::uint64_t z) {
    // Each bit of x picks y's bit where it is 1 and z's bit where it is 0. With x = 1 the mask
    // keeps y ^ z, and z ^ (y ^ z) = y.
    return z ^ (x & (y ^ z));
}
inline std::uint64_t Maj(std::uint64_t x, std::uint64_t y, std::uint64_t z) {
    // Where x and y agree the mask is 0 and the result is y, their shared bit. Where they differ x
    // ^ y is 1, so the result is y ^ (y ^ z) = z, which breaks the tie.
    return y ^ ((x ^ y) & (y ^ z));
}

// Schedule word t >= 16, computed when it is needed into the slot of word t - 16.
#define EXPAND(t) \
    (w[(t)&15] += SmallSigma1(w[((t)-2) & 15]) + w[((t)-7) & 15] + SmallSigma0(w[((t)-15) & 15]))

// One round with round constant k on the working words v[a] to v[h]: the
// roles move on by one word per round, so nothing is copied between rounds.
#define ROUND(k, a, b, c, d, e, f, g, h, x)                                  \
    v[h] += std::uint64_t(k) + (x) + Ch(v[e], v[f], v[g]) + BigSigma1(v[e]); \
    v[d] += v[h];                                                            \
    v[h] += Maj(v[a], v[b], v[c]) + BigSigma0(v[a]);

// Hashes count 128-byte blocks into eight state words kept in native order, reading each block as
// big-endian words. With count zero the state is left as it was.
void Sha512BlocksPortable(std::uint64_t* state, const std::uint8_t* block, std::size_t count) {
    for (; count > 0; --count, block += 128) {
        std::uint64_t v[8];
        // The working words start as a copy because the state must still hold the starting values
        // for the additions after round 79.
        for (int i = 0; i < 8; ++i) v[i] = state[i];
        std::uint64_t w[16];
        // Only 16 schedule words are kept. EXPAND(t) reads W[t-2], W[t-7], W[t-15] and W[t-16] and
        // writes over W[t-16], which no later word needs. For t = 16 it reads slots 14, 9, 1 and 0
        // and writes slot 0.
        for (int i = 0; i < 16; ++i) w[i] = LoadBe64(block + 8 * i);

        // Each row shifts the role list by one: the word that was h, now holding the new a, is a
        // in the next round. After eight rounds the roles are back at 0 to 7, and 80 is a multiple
        // of eight, so v[i] lines up with state[i] for the final additions.
        ROUND(0x428a2f98d728ae22, 0, 1, 2, 3, 4, 5, 6, 7, w[0])
        ROUND(0x7137449123ef65cd, 7, 0, 1, 2, 3, 4, 5, 6, w[1])
        ROUND(0xb5c0fbcfec4d3b2f, 6, 7, 0, 1, 2, 3, 4, 5, w[2])
        ROUND(0xe9b5dba58189dbbc, 5, 6, 7, 0, 1, 2, 3, 4, w[3])
        ROUND(0x3956c25bf348b538, 4, 5, 6, 7, 0, 1, 2, 3, w[4])
        ROUND(0x59f111f1b605d019, 3, 4, 5, 6, 7, 0, 1, 2, w[5])
        ROUND(0x923f82a4af194f9b, 2, 3, 4, 5, 6, 7, 0, 1, w[6])
        ROUND(0xab1c5ed5da6d8118, 1, 2, 3, 4, 5, 6, 7, 0, w[7])
        ROUND(0xd807aa98a3030242, 0, 1, 2, 3, 4, 5, 6, 7, w[8])
        ROUND(0x12835b0145706fbe, 7, 0, 1, 2, 3, 4, 5, 6, w[9])
        ROUND(0x243185be4ee4b28c, 6, 7, 0, 1, 2, 3, 4, 5, w[10])
        ROUND(0x550c7dc3d5ffb4e2, 5, 6, 7, 0, 1, 2, 3, 4, w[11])
        ROUND(0x72be5d74f27b896f, 4, 5, 6, 7, 0, 1, 2, 3, w[12])
        ROUND(0x80deb1fe3b1696b1, 3, 4, 5, 6, 7, 0, 1, 2, w[13])
        ROUND(0x9bdc06a725c71235, 2, 3, 4, 5, 6, 7, 0, 1, w[14])
        ROUND(0xc19bf174cf692694, 1, 2, 3, 4, 5, 6, 7, 0, w[15])

        ROUND(0xe49b69c19ef14ad2, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(16))
        ROUND(0xefbe4786384f25e3, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(17))
        ROUND(0x0fc19dc68b8cd5b5, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(18))
        ROUND(0x240ca1cc77ac9c65, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(19))
        ROUND(0x2de92c6f592b0275, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(20))
        ROUND(0x4a7484aa6ea6e483, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(21))
        ROUND(0x5cb0a9dcbd41fbd4, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(22))
        ROUND(0x76f988da831153b5, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(23))
        ROUND(0x983e5152ee66dfab, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(24))
        ROUND(0xa831c66d2db43210, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(25))
        ROUND(0xb00327c898fb213f, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(26))
        ROUND(0xbf597fc7beef0ee4, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(27))
        ROUND(0xc6e00bf33da88fc2, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(28))
        ROUND(0xd5a79147930aa725, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(29))
        ROUND(0x06ca6351e003826f, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(30))
        ROUND(0x142929670a0e6e70, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(31))

        ROUND(0x27b70a8546d22ffc, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(32))
        ROUND(0x2e1b21385c26c926, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(33))
        ROUND(0x4d2c6dfc5ac42aed, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(34))
        ROUND(0x53380d139d95b3df, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(35))
        ROUND(0x650a73548baf63de, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(36))
        ROUND(0x766a0abb3c77b2a8, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(37))
        ROUND(0x81c2c92e47edaee6, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(38))
        ROUND(0x92722c851482353b, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(39))
        ROUND(0xa2bfe8a14cf10364, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(40))
        ROUND(0xa81a664bbc423001, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(41))
        ROUND(0xc24b8b70d0f89791, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(42))
        ROUND(0xc76c51a30654be30, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(43))
        ROUND(0xd192e819d6ef5218, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(44))
        ROUND(0xd69906245565a910, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(45))
        ROUND(0xf40e35855771202a, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(46))
        ROUND(0x106aa07032bbd1b8, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(47))

        ROUND(0x19a4c116b8d2d0c8, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(48))
        ROUND(0x1e376c085141ab53, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(49))
        ROUND(0x2748774cdf8eeb99, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(50))
        ROUND(0x34b0bcb5e19b48a8, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(51))
        ROUND(0x391c0cb3c5c95a63, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(52))
        ROUND(0x4ed8aa4ae3418acb, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(53))
        ROUND(0x5b9cca4f7763e373, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(54))
        ROUND(0x682e6ff3d6b2b8a3, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(55))
        ROUND(0x748f82ee5defb2fc, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(56))
        ROUND(0x78a5636f43172f60, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(57))
        ROUND(0x84c87814a1f0ab72, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(58))
        ROUND(0x8cc702081a6439ec, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(59))
        ROUND(0x90befffa23631e28, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(60))
        ROUND(0xa4506cebde82bde9, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(61))
        ROUND(0xbef9a3f7b2c67915, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(62))
        ROUND(0xc67178f2e372532b, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(63))

        ROUND(0xca273eceea26619c, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(64))
        ROUND(0xd186b8c721c0c207, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(65))
        ROUND(0xeada7dd6cde0eb1e, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(66))
        ROUND(0xf57d4f7fee6ed178, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(67))
        ROUND(0x06f067aa72176fba, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(68))
        ROUND(0x0a637dc5a2c898a6, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(69))
        ROUND(0x113f9804bef90dae, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(70))
        ROUND(0x1b710b35131c471b, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(71))
        ROUND(0x28db77f523047d84, 0, 1, 2, 3, 4, 5, 6, 7, EXPAND(72))
        ROUND(0x32caab7b40c72493, 7, 0, 1, 2, 3, 4, 5, 6, EXPAND(73))
        ROUND(0x3c9ebe0a15c9bebc, 6, 7, 0, 1, 2, 3, 4, 5, EXPAND(74))
        ROUND(0x431d67c49c100d4c, 5, 6, 7, 0, 1, 2, 3, 4, EXPAND(75))
        ROUND(0x4cc5d4becb3e42b6, 4, 5, 6, 7, 0, 1, 2, 3, EXPAND(76))
        ROUND(0x597f299cfc657e2a, 3, 4, 5, 6, 7, 0, 1, 2, EXPAND(77))
        ROUND(0x5fcb6fab3ad6faec, 2, 3, 4, 5, 6, 7, 0, 1, EXPAND(78))
        ROUND(0x6c44198c4a475817, 1, 2, 3, 4, 5, 6, 7, 0, EXPAND(79))

        for (int i = 0; i < 8; ++i) state[i] += v[i];
    }
}

#undef ROUND
#undef EXPAND

// One slot whose only entry is the portable function, marked usable everywhere; SHA-512 and
// SHA-384 both go through it.
KernelSlot<Blocks64, 1> kernels({{"portable", Sha512BlocksPortable, Always}});

// The parameters given to the block-hash helpers: 64-bit words, big-endian order, the 0x80 byte
// that starts the padding and a 16-byte length field, matching the 16-byte count in the context.
struct Sha512 {
    using Context = Sha512Context;
    using Word = std::uint64_t;
    static constexpr auto kOrder = detail::BigEndian;
    static constexpr std::uint8_t kPadMarker = 0x80;
    static constexpr std::size_t kLengthBytes = 16;
    // The same slot that Sha512Kernels hands out, so a choice made through either reaches the same
    // kernel.
    static KernelSlot<Blocks64, 1>& Kernels() { return kernels; }
};

}  // namespace

KernelChoice* Sha512Kernels() { return &kernels; }

// A SHA-384 context is the same type, so this one Update serves both rows; only Init and Final
// tell them apart.
void Sha512Update(Sha512Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Sha512>(ctx, data, length);
}

void Sha512Init(Sha512Context* ctx) { detail::BlockInit<Sha512>(ctx, kSha512InitialState); }

void Sha512Final(Sha512Context* ctx, std::uint8_t digest[64]) {
    // 64 bytes are all eight 64-bit state words; Final is also handed the row's initial values.
    detail::BlockFinal<Sha512>(ctx, digest, 64, kSha512InitialState);
}

void Sha512Calculate(std::uint8_t digest[64], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Sha512Context, Sha512Init, Sha512Update, Sha512Final>(digest, data,
                                                                                   length);
}

void Sha384Init(Sha384Context* ctx) { detail::BlockInit<Sha512>(ctx, kSha384InitialState); }

void Sha384Final(Sha384Context* ctx, std::uint8_t digest[48]) {
    // 48 bytes are six of the eight 64-bit state words.
    detail::BlockFinal<Sha512>(ctx, digest, 48, kSha384InitialState);
}

void Sha384Calculate(std::uint8_t digest[48], const void* data, std::uint32_t length) {
    // SHA-384 pairs its own Init and Final with the shared Sha512Update on one context.
    detail::CalculateOneShot<Sha384Context, Sha384Init, Sha512Update, Sha384Final>(digest, data,
                                                                                   length);
}

}  // namespace digest
