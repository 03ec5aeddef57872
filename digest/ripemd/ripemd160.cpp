/*
 * Computes RIPEMD-160 with a fully unrolled compression function, Ripemd160BlocksPortable, which
 * is the only entry in the kernel slot. The Ripemd160 trait struct gives the shared BlockInit,
 * BlockUpdate and BlockFinal templates the word type, little-endian order, pad byte, length-field
 * size and kernels. Each block runs a left and a right line of 80 steps over the same 16 message
 * words, then adds both lines crosswise into the five chaining words. The public functions only
 * wrap the templates, and Final emits 20 bytes.
 */
#include "ripemd160.h"

#include <cstring>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"

namespace digest {

namespace {

using detail::LoadLe32;
using detail::Rotl32;

// The five boolean functions; the left line uses them in the order F1 to F5,
// the right line in the order F5 to F1. F4's two terms never share a set bit,
// so it is written as a sum that folds into the step's additions.
#define F1(x, y, z) ((x) ^ (y) ^ (z))
// Selects by x: x=1 takes y, x=0 takes z; e.g. x=0, y=1, z=0 gives 0 ^ (0 & 1) = 0, z's bit.
#define F2(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// Example x=0, y=1, z=1: x | ~y is 0, so the result is z's 1; wherever x is set or y is clear, the
// result is the inverse of z.
#define F3(x, y, z) (((x) | ~(y)) ^ (z))
// Selects by z: z=1 takes x, z=0 takes y; e.g. x=1, y=0, z=1 gives 1 + 0 = 1.
#define F4(x, y, z) (((x) & (z)) + ((y) & ~(z)))
// Equals F3 with its arguments rotated, F3(y, z, x); e.g. x=1, y=0, z=1 makes y | ~z zero, so the
// result is x's 1.
#define F5(x, y, z) ((x) ^ ((y) | ~(z)))

// One step: a = ((a + f(b, c, d) + x + k) <<< s) + e, c = c <<< 10. The
// variables change roles from step to step instead of moving.
#define STEP(f, a, b, c, d, e, x, k, s)                         \
    a = Rotl32(a + std::uint32_t(k) + (x) + f(b, c, d), s) + e; \
    c = Rotl32(c, 10);

// Compresses count 64-byte blocks in place; each block reads the current state and overwrites all
// five words, so the next block chains from them. count 0 leaves state untouched.
void Ripemd160BlocksPortable(std::uint32_t* state, const std::uint8_t* block, std::size_t count) {
    for (; count > 0; --count, block += 64) {
        // The 16 message words are decoded once into an array, since each line reads every word
        // five times, once per round, in differing orders.
        std::uint32_t x[16];
        for (int i = 0; i < 16; ++i) x[i] = LoadLe32(block + 4 * i);
        // Read-only copies of the incoming chaining words for the final sums; because they are
        // separate from state, the five stores at the end need no temporary, unlike RIPEMD-128.
        const std::uint32_t h0 = state[0], h1 = state[1], h2 = state[2], h3 = state[3],
                            h4 = state[4];

        // The two lines are independent until they are combined; running their
        // steps alternately lets the processor overlap the two dependency chains.
        std::uint32_t a = h0, b = h1, c = h2, d = h3, e = h4;
        // Right-line variables carry an r suffix; both lines start from the same five words.
        // Besides its main result, each step rotates one more variable left by 10, e.g. 0x80000000
        // becomes 0x00000200.
        std::uint32_t ar = h0, br = h1, cr = h2, dr = h3, er = h4;
        // Each call writes its first variable and the next call of the same line passes the roles
        // shifted one place, (a,b,c,d,e) then (e,a,b,c,d). The shift runs on across rounds: after
        // 16 steps the offset is 16 mod 5 = 1, so round 2 begins by writing e, round 3 by d, round
        // 4 by c, round 5 by b, and after 80 steps, a multiple of five, each variable is back in
        // its own role. A constant of 0 (left round 1, right round 5) adds nothing. The right
        // line's round 1 reads words (9i + 5) mod 16: 5, 14, 7, 0, ...
        STEP(F1, a, b, c, d, e, x[0], 0x00000000, 11)
        STEP(F5, ar, br, cr, dr, er, x[5], 0x50a28be6, 8)
        STEP(F1, e, a, b, c, d, x[1], 0x00000000, 14)
        STEP(F5, er, ar, br, cr, dr, x[14], 0x50a28be6, 9)
        STEP(F1, d, e, a, b, c, x[2], 0x00000000, 15)
        STEP(F5, dr, er, ar, br, cr, x[7], 0x50a28be6, 9)
        STEP(F1, c, d, e, a, b, x[3], 0x00000000, 12)
        STEP(F5, cr, dr, er, ar, br, x[0], 0x50a28be6, 11)
        STEP(F1, b, c, d, e, a, x[4], 0x00000000, 5)
        STEP(F5, br, cr, dr, er, ar, x[9], 0x50a28be6, 13)
        STEP(F1, a, b, c, d, e, x[5], 0x00000000, 8)
        STEP(F5, ar, br, cr, dr, er, x[2], 0x50a28be6, 15)
        STEP(F1, e, a, b, c, d, x[6], 0x00000000, 7)
        STEP(F5, er, ar, br, cr, dr, x[11], 0x50a28be6, 15)
        STEP(F1, d, e, a, b, c, x[7], 0x00000000, 9)
        STEP(F5, dr, er, ar, br, cr, x[4], 0x50a28be6, 5)
        STEP(F1, c, d, e, a, b, x[8], 0x00000000, 11)
        STEP(F5, cr, dr, er, ar, br, x[13], 0x50a28be6, 7)
        STEP(F1, b, c, d, e, a, x[9], 0x00000000, 13)
        STEP(F5, br, cr, dr, er, ar, x[6], 0x50a28be6, 7)
        STEP(F1, a, b, c, d, e, x[10], 0x00000000, 14)
        STEP(F5, ar, br, cr, dr, er, x[15], 0x50a28be6, 8)
        STEP(F1, e, a, b, c, d, x[11], 0x00000000, 15)
        STEP(F5, er, ar, br, cr, dr, x[8], 0x50a28be6, 11)
        STEP(F1, d, e, a, b, c, x[12], 0x00000000, 6)
        STEP(F5, dr, er, ar, br, cr, x[1], 0x50a28be6, 14)
        STEP(F1, c, d, e, a, b, x[13], 0x00000000, 7)
        STEP(F5, cr, dr, er, ar, br, x[10], 0x50a28be6, 14)
        STEP(F1, b, c, d, e, a, x[14], 0x00000000, 9)
        STEP(F5, br, cr, dr, er, ar, x[3], 0x50a28be6, 12)
        STEP(F1, a, b, c, d, e, x[15], 0x00000000, 8)
        STEP(F5, ar, br, cr, dr, er, x[12], 0x50a28be6, 6)

        STEP(F2, e, a, b, c, d, x[7], 0x5a827999, 7)
        STEP(F4, er, ar, br, cr, dr, x[6], 0x5c4dd124, 9)
        STEP(F2, d, e, a, b, c, x[4], 0x5a827999, 6)
        STEP(F4, dr, er, ar, br, cr, x[11], 0x5c4dd124, 13)
        STEP(F2, c, d, e, a, b, x[13], 0x5a827999, 8)
        STEP(F4, cr, dr, er, ar, br, x[3], 0x5c4dd124, 15)
        STEP(F2, b, c, d, e, a, x[1], 0x5a827999, 13)
        STEP(F4, br, cr, dr, er, ar, x[7], 0x5c4dd124, 7)
        STEP(F2, a, b, c, d, e, x[10], 0x5a827999, 11)
        STEP(F4, ar, br, cr, dr, er, x[0], 0x5c4dd124, 12)
        STEP(F2, e, a, b, c, d, x[6], 0x5a827999, 9)
        STEP(F4, er, ar, br, cr, dr, x[13], 0x5c4dd124, 8)
        STEP(F2, d, e, a, b, c, x[15], 0x5a827999, 7)
        STEP(F4, dr, er, ar, br, cr, x[5], 0x5c4dd124, 9)
        STEP(F2, c, d, e, a, b, x[3], 0x5a827999, 15)
        STEP(F4, cr, dr, er, ar, br, x[10], 0x5c4dd124, 11)
        STEP(F2, b, c, d, e, a, x[12], 0x5a827999, 7)
        STEP(F4, br, cr, dr, er, ar, x[14], 0x5c4dd124, 7)
        STEP(F2, a, b, c, d, e, x[0], 0x5a827999, 12)
        STEP(F4, ar, br, cr, dr, er, x[15], 0x5c4dd124, 7)
        STEP(F2, e, a, b, c, d, x[9], 0x5a827999, 15)
        STEP(F4, er, ar, br, cr, dr, x[8], 0x5c4dd124, 12)
        STEP(F2, d, e, a, b, c, x[5], 0x5a827999, 9)
        STEP(F4, dr, er, ar, br, cr, x[12], 0x5c4dd124, 7)
        STEP(F2, c, d, e, a, b, x[2], 0x5a827999, 11)
        STEP(F4, cr, dr, er, ar, br, x[4], 0x5c4dd124, 6)
        STEP(F2, b, c, d, e, a, x[14], 0x5a827999, 7)
        STEP(F4, br, cr, dr, er, ar, x[9], 0x5c4dd124, 15)
        STEP(F2, a, b, c, d, e, x[11], 0x5a827999, 13)
        STEP(F4, ar, br, cr, dr, er, x[1], 0x5c4dd124, 13)
        STEP(F2, e, a, b, c, d, x[8], 0x5a827999, 12)
        STEP(F4, er, ar, br, cr, dr, x[2], 0x5c4dd124, 11)

        STEP(F3, d, e, a, b, c, x[3], 0x6ed9eba1, 11)
        STEP(F3, dr, er, ar, br, cr, x[15], 0x6d703ef3, 9)
        STEP(F3, c, d, e, a, b, x[10], 0x6ed9eba1, 13)
        STEP(F3, cr, dr, er, ar, br, x[5], 0x6d703ef3, 7)
        STEP(F3, b, c, d, e, a, x[14], 0x6ed9eba1, 6)
        STEP(F3, br, cr, dr, er, ar, x[1], 0x6d703ef3, 15)
        STEP(F3, a, b, c, d, e, x[4], 0x6ed9eba1, 7)
        STEP(F3, ar, br, cr, dr, er, x[3], 0x6d703ef3, 11)
        STEP(F3, e, a, b, c, d, x[9], 0x6ed9eba1, 14)
        STEP(F3, er, ar, br, cr, dr, x[7], 0x6d703ef3, 8)
        STEP(F3, d, e, a, b, c, x[15], 0x6ed9eba1, 9)
        STEP(F3, dr, er, ar, br, cr, x[14], 0x6d703ef3, 6)
        STEP(F3, c, d, e, a, b, x[8], 0x6ed9eba1, 13)
        STEP(F3, cr, dr, er, ar, br, x[6], 0x6d703ef3, 6)
        STEP(F3, b, c, d, e, a, x[1], 0x6ed9eba1, 15)
        STEP(F3, br, cr, dr, er, ar, x[9], 0x6d703ef3, 14)
        STEP(F3, a, b, c, d, e, x[2], 0x6ed9eba1, 14)
        STEP(F3, ar, br, cr, dr, er, x[11], 0x6d703ef3, 12)
        STEP(F3, e, a, b, c, d, x[7], 0x6ed9eba1, 8)
        STEP(F3, er, ar, br, cr, dr, x[8], 0x6d703ef3, 13)
        STEP(F3, d, e, a, b, c, x[0], 0x6ed9eba1, 13)
        STEP(F3, dr, er, ar, br, cr, x[12], 0x6d703ef3, 5)
        STEP(F3, c, d, e, a, b, x[6], 0x6ed9eba1, 6)
        STEP(F3, cr, dr, er, ar, br, x[2], 0x6d703ef3, 14)
        STEP(F3, b, c, d, e, a, x[13], 0x6ed9eba1, 5)
        STEP(F3, br, cr, dr, er, ar, x[10], 0x6d703ef3, 13)
        STEP(F3, a, b, c, d, e, x[11], 0x6ed9eba1, 12)
        STEP(F3, ar, br, cr, dr, er, x[0], 0x6d703ef3, 13)
        STEP(F3, e, a, b, c, d, x[5], 0x6ed9eba1, 7)
        STEP(F3, er, ar, br, cr, dr, x[4], 0x6d703ef3, 7)
        STEP(F3, d, e, a, b, c, x[12], 0x6ed9eba1, 5)
        STEP(F3, dr, er, ar, br, cr, x[13], 0x6d703ef3, 5)

        STEP(F4, c, d, e, a, b, x[1], 0x8f1bbcdc, 11)
        STEP(F2, cr, dr, er, ar, br, x[8], 0x7a6d76e9, 15)
        STEP(F4, b, c, d, e, a, x[9], 0x8f1bbcdc, 12)
        STEP(F2, br, cr, dr, er, ar, x[6], 0x7a6d76e9, 5)
        STEP(F4, a, b, c, d, e, x[11], 0x8f1bbcdc, 14)
        STEP(F2, ar, br, cr, dr, er, x[4], 0x7a6d76e9, 8)
        STEP(F4, e, a, b, c, d, x[10], 0x8f1bbcdc, 15)
        STEP(F2, er, ar, br, cr, dr, x[1], 0x7a6d76e9, 11)
        STEP(F4, d, e, a, b, c, x[0], 0x8f1bbcdc, 14)
        STEP(F2, dr, er, ar, br, cr, x[3], 0x7a6d76e9, 14)
        STEP(F4, c, d, e, a, b, x[8], 0x8f1bbcdc, 15)
        STEP(F2, cr, dr, er, ar, br, x[11], 0x7a6d76e9, 14)
        STEP(F4, b, c, d, e, a, x[12], 0x8f1bbcdc, 9)
        STEP(F2, br, cr, dr, er, ar, x[15], 0x7a6d76e9, 6)
        STEP(F4, a, b, c, d, e, x[4], 0x8f1bbcdc, 8)
        STEP(F2, ar, br, cr, dr, er, x[0], 0x7a6d76e9, 14)
        STEP(F4, e, a, b, c, d, x[13], 0x8f1bbcdc, 9)
        STEP(F2, er, ar, br, cr, dr, x[5], 0x7a6d76e9, 6)
        STEP(F4, d, e, a, b, c, x[3], 0x8f1bbcdc, 14)
        STEP(F2, dr, er, ar, br, cr, x[12], 0x7a6d76e9, 9)
        STEP(F4, c, d, e, a, b, x[7], 0x8f1bbcdc, 5)
        STEP(F2, cr, dr, er, ar, br, x[2], 0x7a6d76e9, 12)
        STEP(F4, b, c, d, e, a, x[15], 0x8f1bbcdc, 6)
        STEP(F2, br, cr, dr, er, ar, x[13], 0x7a6d76e9, 9)
        STEP(F4, a, b, c, d, e, x[14], 0x8f1bbcdc, 8)
        STEP(F2, ar, br, cr, dr, er, x[9], 0x7a6d76e9, 12)
        STEP(F4, e, a, b, c, d, x[5], 0x8f1bbcdc, 6)
        STEP(F2, er, ar, br, cr, dr, x[7], 0x7a6d76e9, 5)
        STEP(F4, d, e, a, b, c, x[6], 0x8f1bbcdc, 5)
        STEP(F2, dr, er, ar, br, cr, x[10], 0x7a6d76e9, 15)
        STEP(F4, c, d, e, a, b, x[2], 0x8f1bbcdc, 12)
        STEP(F2, cr, dr, er, ar, br, x[14], 0x7a6d76e9, 8)

        STEP(F5, b, c, d, e, a, x[4], 0xa953fd4e, 9)
        STEP(F1, br, cr, dr, er, ar, x[12], 0x00000000, 8)
        STEP(F5, a, b, c, d, e, x[0], 0xa953fd4e, 15)
        STEP(F1, ar, br, cr, dr, er, x[15], 0x00000000, 5)
        STEP(F5, e, a, b, c, d, x[5], 0xa953fd4e, 5)
        STEP(F1, er, ar, br, cr, dr, x[10], 0x00000000, 12)
        STEP(F5, d, e, a, b, c, x[9], 0xa953fd4e, 11)
        STEP(F1, dr, er, ar, br, cr, x[4], 0x00000000, 9)
        STEP(F5, c, d, e, a, b, x[7], 0xa953fd4e, 6)
        STEP(F1, cr, dr, er, ar, br, x[1], 0x00000000, 12)
        STEP(F5, b, c, d, e, a, x[12], 0xa953fd4e, 8)
        STEP(F1, br, cr, dr, er, ar, x[5], 0x00000000, 5)
        STEP(F5, a, b, c, d, e, x[2], 0xa953fd4e, 13)
        STEP(F1, ar, br, cr, dr, er, x[8], 0x00000000, 14)
        STEP(F5, e, a, b, c, d, x[10], 0xa953fd4e, 12)
        STEP(F1, er, ar, br, cr, dr, x[7], 0x00000000, 6)
        STEP(F5, d, e, a, b, c, x[14], 0xa953fd4e, 5)
        STEP(F1, dr, er, ar, br, cr, x[6], 0x00000000, 8)
        STEP(F5, c, d, e, a, b, x[1], 0xa953fd4e, 12)
        STEP(F1, cr, dr, er, ar, br, x[2], 0x00000000, 13)
        STEP(F5, b, c, d, e, a, x[3], 0xa953fd4e, 13)
        STEP(F1, br, cr, dr, er, ar, x[13], 0x00000000, 6)
        STEP(F5, a, b, c, d, e, x[8], 0xa953fd4e, 14)
        STEP(F1, ar, br, cr, dr, er, x[14], 0x00000000, 5)
        STEP(F5, e, a, b, c, d, x[11], 0xa953fd4e, 11)
        STEP(F1, er, ar, br, cr, dr, x[0], 0x00000000, 15)
        STEP(F5, d, e, a, b, c, x[6], 0xa953fd4e, 8)
        STEP(F1, dr, er, ar, br, cr, x[3], 0x00000000, 13)
        STEP(F5, c, d, e, a, b, x[15], 0xa953fd4e, 5)
        STEP(F1, cr, dr, er, ar, br, x[9], 0x00000000, 11)
        STEP(F5, b, c, d, e, a, x[13], 0xa953fd4e, 6)
        STEP(F1, br, cr, dr, er, ar, x[11], 0x00000000, 11)

        state[0] = h1 + c + dr;
        // With the line above: state[i] = h[i+1] + left[i+2] + right[i+3], indices mod 5, left
        // being a to e and right ar to er; here state[1] = h2 + d + er.
        state[1] = h2 + d + er;
        state[2] = h3 + e + ar;
        state[3] = h4 + a + br;
        state[4] = h0 + b + cr;
    }
}

#undef STEP
#undef F1
#undef F2
#undef F3
#undef F4
#undef F5

// Five starting words; the first four equal the MD4, MD5 and RIPEMD-128 values here. BlockFinal
// receives them as well as BlockInit.
constexpr std::uint32_t kInitial[] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

// One entry only: this portable function, named "portable", listed with the Always condition.
KernelSlot<Blocks32, 1> kernels({{"portable", Ripemd160BlocksPortable, Always}});

// Compile-time parameters for the detail templates; the struct holds no state.
struct Ripemd160 {
    using Context = Ripemd160Context;
    using Word = std::uint32_t;
    // State and block words are little-endian.
    static constexpr auto kOrder = detail::LittleEndian;
    // The byte placed right after the message when padding.
    static constexpr std::uint8_t kPadMarker = 0x80;
    // Width of the length field that ends the last padded block.
    static constexpr std::size_t kLengthBytes = 8;
    static KernelSlot<Blocks32, 1>& Kernels() { return kernels; }
};

}  // namespace

// Hands the same slot, as a KernelChoice, to the algorithm description.
KernelChoice* Ripemd160Kernels() { return &kernels; }

void Ripemd160Init(Ripemd160Context* ctx) { detail::BlockInit<Ripemd160>(ctx, kInitial); }

void Ripemd160Update(Ripemd160Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Ripemd160>(ctx, data, length);
}

void Ripemd160Final(Ripemd160Context* ctx, std::uint8_t digest[20]) {
    // 20 output bytes: all five state words.
    detail::BlockFinal<Ripemd160>(ctx, digest, 20, kInitial);
}

void Ripemd160Calculate(std::uint8_t digest[20], const void* data, std::uint32_t length) {
    // One-shot form built from Init, Update and Final; the input is limited to 32-bit lengths.
    detail::CalculateOneShot<Ripemd160Context, Ripemd160Init, Ripemd160Update, Ripemd160Final>(
        digest, data, length);
}

}  // namespace digest
