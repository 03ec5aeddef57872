/*
 * Computes MD4 by handing whole 64-byte blocks to Md4BlocksPortable, the only kernel registered in
 * the file's KernelSlot. The Md4 trait struct tells the shared BlockInit, BlockUpdate and
 * BlockFinal templates the word type, byte order, pad byte, length-field size and where the
 * kernels are, so the public functions are thin wrappers over them. Init must come before Update,
 * and Final closes the message; Calculate runs all three over one buffer.
 */
#include "md4.h"

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"

namespace digest {

namespace {

using detail::LoadLe32;
using detail::Rotl32;

// One step of RFC 1320: a = (a + f(b, c, d) + x + t) <<< s. The terms that
// do not wait for the previous step's result `b` are added first.
#define STEP(f, a, b, c, d, x, t, s)             \
    a = a + std::uint32_t(t) + (x) + f(b, c, d); \
    a = Rotl32(a, s);

// The round functions, each arranged so that `b`, the newest value, enters
// last. G is the majority: where y and z agree it is their common bit, where
// they differ it is x's; the two terms never share a set bit, so it is a sum
// that folds into the step's additions.
#define F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// Worked bit: x=1, y=0, z=1 gives (0&1) + (1&(0^1)) = 1, the majority of 1, 0, 1; with y=z=1 the
// second term is 0 and the first gives 1 whatever x is.
#define G(x, y, z) (((y) & (z)) + ((x) & ((y) ^ (z))))
#define H(x, y, z) ((x) ^ ((y) ^ (z)))

// Compresses count consecutive 64-byte blocks into the four chaining words in place, each block
// chaining from the previous one's result; count 0 leaves state untouched.
void Md4BlocksPortable(std::uint32_t* state, const std::uint8_t* block, std::size_t count) {
    for (; count > 0; --count, block += 64) {
        const std::uint32_t x0 = LoadLe32(block), x1 = LoadLe32(block + 4),
                            x2 = LoadLe32(block + 8), x3 = LoadLe32(block + 12),
                            x4 = LoadLe32(block + 16), x5 = LoadLe32(block + 20),
                            x6 = LoadLe32(block + 24), x7 = LoadLe32(block + 28),
                            x8 = LoadLe32(block + 32), x9 = LoadLe32(block + 36),
                            x10 = LoadLe32(block + 40), x11 = LoadLe32(block + 44),
                            x12 = LoadLe32(block + 48), x13 = LoadLe32(block + 52),
                            x14 = LoadLe32(block + 56), x15 = LoadLe32(block + 60);
        // Working copies for the 48 steps; only their final sums reach state.
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

        // Each call passes the variables rotated one place, (a,b,c,d) then (d,a,b,c), so roles
        // move instead of values and realign every four steps. Round 1: F, no constant, words 0 to
        // 15 in order, shifts 3, 7, 11, 19. Round 2: G, words by column (0, 4, 8, 12, then 1, 5,
        // 9, 13, ...), shifts 3, 5, 9, 13. Round 3: H, words in bit-reversed index order (1 = 0001
        // becomes 8 = 1000), shifts 3, 9, 11, 15. Unlike MD5, nothing is added after the rotation.
        STEP(F, a, b, c, d, x0, 0, 3)
        STEP(F, d, a, b, c, x1, 0, 7)
        STEP(F, c, d, a, b, x2, 0, 11)
        STEP(F, b, c, d, a, x3, 0, 19)
        STEP(F, a, b, c, d, x4, 0, 3)
        STEP(F, d, a, b, c, x5, 0, 7)
        STEP(F, c, d, a, b, x6, 0, 11)
        STEP(F, b, c, d, a, x7, 0, 19)
        STEP(F, a, b, c, d, x8, 0, 3)
        STEP(F, d, a, b, c, x9, 0, 7)
        STEP(F, c, d, a, b, x10, 0, 11)
        STEP(F, b, c, d, a, x11, 0, 19)
        STEP(F, a, b, c, d, x12, 0, 3)
        STEP(F, d, a, b, c, x13, 0, 7)
        STEP(F, c, d, a, b, x14, 0, 11)
        STEP(F, b, c, d, a, x15, 0, 19)

        STEP(G, a, b, c, d, x0, 0x5a827999, 3)
        STEP(G, d, a, b, c, x4, 0x5a827999, 5)
        STEP(G, c, d, a, b, x8, 0x5a827999, 9)
        STEP(G, b, c, d, a, x12, 0x5a827999, 13)
        STEP(G, a, b, c, d, x1, 0x5a827999, 3)
        STEP(G, d, a, b, c, x5, 0x5a827999, 5)
        STEP(G, c, d, a, b, x9, 0x5a827999, 9)
        STEP(G, b, c, d, a, x13, 0x5a827999, 13)
        STEP(G, a, b, c, d, x2, 0x5a827999, 3)
        STEP(G, d, a, b, c, x6, 0x5a827999, 5)
        STEP(G, c, d, a, b, x10, 0x5a827999, 9)
        STEP(G, b, c, d, a, x14, 0x5a827999, 13)
        STEP(G, a, b, c, d, x3, 0x5a827999, 3)
        STEP(G, d, a, b, c, x7, 0x5a827999, 5)
        STEP(G, c, d, a, b, x11, 0x5a827999, 9)
        STEP(G, b, c, d, a, x15, 0x5a827999, 13)

        STEP(H, a, b, c, d, x0, 0x6ed9eba1, 3)
        STEP(H, d, a, b, c, x8, 0x6ed9eba1, 9)
        STEP(H, c, d, a, b, x4, 0x6ed9eba1, 11)
        STEP(H, b, c, d, a, x12, 0x6ed9eba1, 15)
        STEP(H, a, b, c, d, x2, 0x6ed9eba1, 3)
        STEP(H, d, a, b, c, x10, 0x6ed9eba1, 9)
        STEP(H, c, d, a, b, x6, 0x6ed9eba1, 11)
        STEP(H, b, c, d, a, x14, 0x6ed9eba1, 15)
        STEP(H, a, b, c, d, x1, 0x6ed9eba1, 3)
        STEP(H, d, a, b, c, x9, 0x6ed9eba1, 9)
        STEP(H, c, d, a, b, x5, 0x6ed9eba1, 11)
        STEP(H, b, c, d, a, x13, 0x6ed9eba1, 15)
        STEP(H, a, b, c, d, x3, 0x6ed9eba1, 3)
        STEP(H, d, a, b, c, x11, 0x6ed9eba1, 9)
        STEP(H, c, d, a, b, x7, 0x6ed9eba1, 11)
        STEP(H, b, c, d, a, x15, 0x6ed9eba1, 15)

        state[0] += a;
        // Feed-forward, with state[0] above: each working value is added modulo 2^32 to the
        // chaining word it started from.
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
}

#undef STEP
#undef F
#undef G
#undef H

// The RFC 1320 starting words A to D; they are given to BlockFinal as well as BlockInit.
constexpr std::uint32_t kInitial[] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// One entry only: this portable function, named "portable", listed with the Always condition.
KernelSlot<Blocks32, 1> kernels({{"portable", Md4BlocksPortable, Always}});

struct Md4 {
    using Context = Md4Context;
    using Word = std::uint32_t;
    // State and block words are little-endian, as RFC 1320 specifies.
    static constexpr auto kOrder = detail::LittleEndian;
    // The byte placed right after the message when padding.
    static constexpr std::uint8_t kPadMarker = 0x80;
    // Width of the length field that ends the last padded block.
    static constexpr std::size_t kLengthBytes = 8;
    static KernelSlot<Blocks32, 1>& Kernels() { return kernels; }
};

}  // namespace

// Hands the same slot, as a KernelChoice, to the description in md4.h.
KernelChoice* Md4Kernels() { return &kernels; }

void Md4Init(Md4Context* ctx) { detail::BlockInit<Md4>(ctx, kInitial); }

void Md4Update(Md4Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Md4>(ctx, data, length);
}

void Md4Final(Md4Context* ctx, std::uint8_t digest[16]) {
    // The 16 output bytes are all four state words.
    detail::BlockFinal<Md4>(ctx, digest, 16, kInitial);
}

void Md4Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length) {
    // One-shot form built from Init, Update and Final; the input is limited to 32-bit lengths like
    // Update's.
    detail::CalculateOneShot<Md4Context, Md4Init, Md4Update, Md4Final>(digest, data, length);
}

}  // namespace digest
