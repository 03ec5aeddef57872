/*
 * Computes MD5 with the same arrangement as the MD4 unit: Md5BlocksPortable compresses whole
 * 64-byte blocks and is the only entry in the kernel slot, while the Md5 trait struct supplies the
 * word type, byte order, pad byte, length size and kernels to the shared BlockInit, BlockUpdate
 * and BlockFinal templates. The public functions only wrap those templates, and Calculate runs
 * Init, Update and Final over one buffer.
 */
#include "md5.h"

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"

namespace digest {

namespace {

using detail::LoadLe32;
using detail::Rotl32;

// One step of RFC 1321: a = b + ((a + f(b, c, d) + x + t) <<< s). The terms
// that do not wait for the previous step's result `b` are added first.
#define STEP(f, a, b, c, d, x, t, s)             \
    a = a + std::uint32_t(t) + (x) + f(b, c, d); \
    a = Rotl32(a, s) + b;

// The round functions, each arranged so that `b`, the newest value, enters
// last. G's two terms never share a set bit, so it is a sum that folds into
// the step's additions; H combines the older c and d first.
#define F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// Selects by z: where z is set the bit comes from x, elsewhere from y. Example x=1, y=0, z=1 gives
// (0&~1) + (1&1) = 1, taken from x; the terms are disjoint, so the + never carries.
#define G(x, y, z) (((y) & ~(z)) + ((x) & (z)))
// Parity of the three bits: x=1, y=1, z=0 gives 0.
#define H(x, y, z) ((x) ^ ((y) ^ (z)))
// Example x=0, y=1, z=1: x | ~z is 0 there, so the result is y's 1; where z is 0 the or is 1 and
// the result is the inverse of y.
#define I(x, y, z) ((y) ^ ((x) | ~(z)))

// Compresses count 64-byte blocks into the four chaining words in place, one after another; count
// 0 does nothing.
void Md5BlocksPortable(std::uint32_t* state, const std::uint8_t* block, std::size_t count) {
    for (; count > 0; --count, block += 64) {
        const std::uint32_t x0 = LoadLe32(block), x1 = LoadLe32(block + 4),
                            x2 = LoadLe32(block + 8), x3 = LoadLe32(block + 12),
                            x4 = LoadLe32(block + 16), x5 = LoadLe32(block + 20),
                            x6 = LoadLe32(block + 24), x7 = LoadLe32(block + 28),
                            x8 = LoadLe32(block + 32), x9 = LoadLe32(block + 36),
                            x10 = LoadLe32(block + 40), x11 = LoadLe32(block + 44),
                            x12 = LoadLe32(block + 48), x13 = LoadLe32(block + 52),
                            x14 = LoadLe32(block + 56), x15 = LoadLe32(block + 60);
        // Working copies for the 64 steps; only the final sums reach state.
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

        // Arguments rotate one place per call as in MD4, and each STEP adds b, the previous step's
        // result, after the rotation. Every step has its own constant. Word order per round: 0 to
        // 15 in order; from 1 stepping by 5 mod 16 (1, 6, 11, 0, ...); from 5 stepping by 3 (5, 8,
        // 11, 14, 1, ...); from 0 stepping by 7 (0, 7, 14, 5, ...). Shifts per round: 7, 12, 17,
        // 22; 5, 9, 14, 20; 4, 11, 16, 23; 6, 10, 15, 21.
        STEP(F, a, b, c, d, x0, 0xd76aa478, 7)
        STEP(F, d, a, b, c, x1, 0xe8c7b756, 12)
        STEP(F, c, d, a, b, x2, 0x242070db, 17)
        STEP(F, b, c, d, a, x3, 0xc1bdceee, 22)
        STEP(F, a, b, c, d, x4, 0xf57c0faf, 7)
        STEP(F, d, a, b, c, x5, 0x4787c62a, 12)
        STEP(F, c, d, a, b, x6, 0xa8304613, 17)
        STEP(F, b, c, d, a, x7, 0xfd469501, 22)
        STEP(F, a, b, c, d, x8, 0x698098d8, 7)
        STEP(F, d, a, b, c, x9, 0x8b44f7af, 12)
        STEP(F, c, d, a, b, x10, 0xffff5bb1, 17)
        STEP(F, b, c, d, a, x11, 0x895cd7be, 22)
        STEP(F, a, b, c, d, x12, 0x6b901122, 7)
        STEP(F, d, a, b, c, x13, 0xfd987193, 12)
        STEP(F, c, d, a, b, x14, 0xa679438e, 17)
        STEP(F, b, c, d, a, x15, 0x49b40821, 22)

        STEP(G, a, b, c, d, x1, 0xf61e2562, 5)
        STEP(G, d, a, b, c, x6, 0xc040b340, 9)
        STEP(G, c, d, a, b, x11, 0x265e5a51, 14)
        STEP(G, b, c, d, a, x0, 0xe9b6c7aa, 20)
        STEP(G, a, b, c, d, x5, 0xd62f105d, 5)
        STEP(G, d, a, b, c, x10, 0x02441453, 9)
        STEP(G, c, d, a, b, x15, 0xd8a1e681, 14)
        STEP(G, b, c, d, a, x4, 0xe7d3fbc8, 20)
        STEP(G, a, b, c, d, x9, 0x21e1cde6, 5)
        STEP(G, d, a, b, c, x14, 0xc33707d6, 9)
        STEP(G, c, d, a, b, x3, 0xf4d50d87, 14)
        STEP(G, b, c, d, a, x8, 0x455a14ed, 20)
        STEP(G, a, b, c, d, x13, 0xa9e3e905, 5)
        STEP(G, d, a, b, c, x2, 0xfcefa3f8, 9)
        STEP(G, c, d, a, b, x7, 0x676f02d9, 14)
        STEP(G, b, c, d, a, x12, 0x8d2a4c8a, 20)

        STEP(H, a, b, c, d, x5, 0xfffa3942, 4)
        STEP(H, d, a, b, c, x8, 0x8771f681, 11)
        STEP(H, c, d, a, b, x11, 0x6d9d6122, 16)
        STEP(H, b, c, d, a, x14, 0xfde5380c, 23)
        STEP(H, a, b, c, d, x1, 0xa4beea44, 4)
        STEP(H, d, a, b, c, x4, 0x4bdecfa9, 11)
        STEP(H, c, d, a, b, x7, 0xf6bb4b60, 16)
        STEP(H, b, c, d, a, x10, 0xbebfbc70, 23)
        STEP(H, a, b, c, d, x13, 0x289b7ec6, 4)
        STEP(H, d, a, b, c, x0, 0xeaa127fa, 11)
        STEP(H, c, d, a, b, x3, 0xd4ef3085, 16)
        STEP(H, b, c, d, a, x6, 0x04881d05, 23)
        STEP(H, a, b, c, d, x9, 0xd9d4d039, 4)
        STEP(H, d, a, b, c, x12, 0xe6db99e5, 11)
        STEP(H, c, d, a, b, x15, 0x1fa27cf8, 16)
        STEP(H, b, c, d, a, x2, 0xc4ac5665, 23)

        STEP(I, a, b, c, d, x0, 0xf4292244, 6)
        STEP(I, d, a, b, c, x7, 0x432aff97, 10)
        STEP(I, c, d, a, b, x14, 0xab9423a7, 15)
        STEP(I, b, c, d, a, x5, 0xfc93a039, 21)
        STEP(I, a, b, c, d, x12, 0x655b59c3, 6)
        STEP(I, d, a, b, c, x3, 0x8f0ccc92, 10)
        STEP(I, c, d, a, b, x10, 0xffeff47d, 15)
        STEP(I, b, c, d, a, x1, 0x85845dd1, 21)
        STEP(I, a, b, c, d, x8, 0x6fa87e4f, 6)
        STEP(I, d, a, b, c, x15, 0xfe2ce6e0, 10)
        STEP(I, c, d, a, b, x6, 0xa3014314, 15)
        STEP(I, b, c, d, a, x13, 0x4e0811a1, 21)
        STEP(I, a, b, c, d, x4, 0xf7537e82, 6)
        STEP(I, d, a, b, c, x11, 0xbd3af235, 10)
        STEP(I, c, d, a, b, x2, 0x2ad7d2bb, 15)
        STEP(I, b, c, d, a, x9, 0xeb86d391, 21)

        state[0] += a;
        // Feed-forward, with state[0] above: each working value is added modulo 2^32 to the
        // chaining word it began as, so the next block starts from the sum.
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
}

#undef STEP
#undef F
#undef G
#undef H
#undef I

// The RFC 1321 starting words A to D, the same four as MD4's; BlockFinal receives them as well as
// BlockInit.
constexpr std::uint32_t kInitial[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// One entry only: this portable function, named "portable", listed with the Always condition.
KernelSlot<Blocks32, 1> kernels({{"portable", Md5BlocksPortable, Always}});

// Compile-time parameters for the detail templates; the struct holds no state.
struct Md5 {
    using Context = Md5Context;
    using Word = std::uint32_t;
    // State and block words are little-endian, as RFC 1321 specifies.
    static constexpr auto kOrder = detail::LittleEndian;
    // The byte placed right after the message when padding.
    static constexpr std::uint8_t kPadMarker = 0x80;
    // Width of the length field that ends the last padded block.
    static constexpr std::size_t kLengthBytes = 8;
    static KernelSlot<Blocks32, 1>& Kernels() { return kernels; }
};

}  // namespace

// Hands the same slot, as a KernelChoice, to the description in md5.h.
KernelChoice* Md5Kernels() { return &kernels; }

void Md5Init(Md5Context* ctx) { detail::BlockInit<Md5>(ctx, kInitial); }

void Md5Update(Md5Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Md5>(ctx, data, length);
}

void Md5Final(Md5Context* ctx, std::uint8_t digest[16]) {
    // The 16 output bytes are all four state words.
    detail::BlockFinal<Md5>(ctx, digest, 16, kInitial);
}

void Md5Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length) {
    // One-shot form built from Init, Update and Final; the input is limited to 32-bit lengths.
    detail::CalculateOneShot<Md5Context, Md5Init, Md5Update, Md5Final>(digest, data, length);
}

}  // namespace digest
