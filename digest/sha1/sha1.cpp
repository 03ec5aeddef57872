/*
 * Computes SHA-1 with a fully unrolled portable compression function and, on x86-64 builds, a
 * kernel that uses the SHA extensions, both held in one kernel slot. The Sha1 traits give the
 * generic block-hash templates the big-endian word order, the 0x80 pad marker and the 8-byte
 * length field. BlockInit, BlockUpdate and BlockFinal then do the buffering and padding and call
 * the selected kernel on whole 64-byte blocks. Init must run before Update and Final, and
 * Calculate runs all three on a context of its own.
 */
#include "sha1.h"

#include <cstring>
#include <iterator>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"
#include "sha1_kernels.h"

namespace digest {

namespace {

using detail::LoadBe32;
using detail::Rotl32;

// Step functions: choose (steps 0 to 19), parity (20 to 39, 60 to 79) and
// majority (40 to 59). The two terms of the majority never share a set bit,
// so it is written as a sum that folds into the step's additions.
#define CH(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define PARITY(x, y, z) ((x) ^ (y) ^ (z))
#define MAJ(x, y, z) (((x) & (y)) + ((z) & ((x) ^ (y))))

// Schedule word t >= 16, computed when it is needed into the slot of word t - 16.
#define EXPAND(t) \
    (w[(t)&15] = Rotl32(w[((t)-3) & 15] ^ w[((t)-8) & 15] ^ w[((t)-14) & 15] ^ w[(t)&15], 1))

// One step; the variables change roles from step to step instead of moving.
// The terms known early are added first, the rotation of `a` last.
#define STEP(f, k, a, b, c, d, e, x)                            \
    e = e + std::uint32_t(k) + (x) + f(b, c, d) + Rotl32(a, 5); \
    b = Rotl32(b, 30);

// Compresses count consecutive 64-byte blocks into the five state words in place; a count of zero
// leaves state untouched.
void Sha1BlocksPortable(std::uint32_t* state, const std::uint8_t* block, std::size_t count) {
    for (; count > 0; --count, block += 64) {
        // Only 16 schedule words are kept, and EXPAND overwrites word t - 16 with word t. For t =
        // 16, slot 0 becomes Rotl32(w[13] ^ w[8] ^ w[2] ^ w[0], 1), reading slots that still hold
        // words 13, 8, 2 and 0.
        std::uint32_t w[16];
        // The block's bytes are read as big-endian 32-bit words.
        for (int i = 0; i < 16; ++i) w[i] = LoadBe32(block + 4 * i);
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

        // Each STEP writes its result into the variable passed as e and rotates the one passed as
        // b. The next step shifts the argument list right by one, so the new value plays a. After
        // 80 steps, a multiple of five, every variable is back in its starting role, which is why
        // a is added to state[0] and so on. STEP uses its x argument exactly once, so each EXPAND
        // inside it updates the schedule once.
        STEP(CH, 0x5a827999, a, b, c, d, e, w[0])
        STEP(CH, 0x5a827999, e, a, b, c, d, w[1])
        STEP(CH, 0x5a827999, d, e, a, b, c, w[2])
        STEP(CH, 0x5a827999, c, d, e, a, b, w[3])
        STEP(CH, 0x5a827999, b, c, d, e, a, w[4])
        STEP(CH, 0x5a827999, a, b, c, d, e, w[5])
        STEP(CH, 0x5a827999, e, a, b, c, d, w[6])
        STEP(CH, 0x5a827999, d, e, a, b, c, w[7])
        STEP(CH, 0x5a827999, c, d, e, a, b, w[8])
        STEP(CH, 0x5a827999, b, c, d, e, a, w[9])
        STEP(CH, 0x5a827999, a, b, c, d, e, w[10])
        STEP(CH, 0x5a827999, e, a, b, c, d, w[11])
        STEP(CH, 0x5a827999, d, e, a, b, c, w[12])
        STEP(CH, 0x5a827999, c, d, e, a, b, w[13])
        STEP(CH, 0x5a827999, b, c, d, e, a, w[14])
        STEP(CH, 0x5a827999, a, b, c, d, e, w[15])
        STEP(CH, 0x5a827999, e, a, b, c, d, EXPAND(16))
        STEP(CH, 0x5a827999, d, e, a, b, c, EXPAND(17))
        STEP(CH, 0x5a827999, c, d, e, a, b, EXPAND(18))
        STEP(CH, 0x5a827999, b, c, d, e, a, EXPAND(19))

        STEP(PARITY, 0x6ed9eba1, a, b, c, d, e, EXPAND(20))
        STEP(PARITY, 0x6ed9eba1, e, a, b, c, d, EXPAND(21))
        STEP(PARITY, 0x6ed9eba1, d, e, a, b, c, EXPAND(22))
        STEP(PARITY, 0x6ed9eba1, c, d, e, a, b, EXPAND(23))
        STEP(PARITY, 0x6ed9eba1, b, c, d, e, a, EXPAND(24))
        STEP(PARITY, 0x6ed9eba1, a, b, c, d, e, EXPAND(25))
        STEP(PARITY, 0x6ed9eba1, e, a, b, c, d, EXPAND(26))
        STEP(PARITY, 0x6ed9eba1, d, e, a, b, c, EXPAND(27))
        STEP(PARITY, 0x6ed9eba1, c, d, e, a, b, EXPAND(28))
        STEP(PARITY, 0x6ed9eba1, b, c, d, e, a, EXPAND(29))
        STEP(PARITY, 0x6ed9eba1, a, b, c, d, e, EXPAND(30))
        STEP(PARITY, 0x6ed9eba1, e, a, b, c, d, EXPAND(31))
        STEP(PARITY, 0x6ed9eba1, d, e, a, b, c, EXPAND(32))
        STEP(PARITY, 0x6ed9eba1, c, d, e, a, b, EXPAND(33))
        STEP(PARITY, 0x6ed9eba1, b, c, d, e, a, EXPAND(34))
        STEP(PARITY, 0x6ed9eba1, a, b, c, d, e, EXPAND(35))
        STEP(PARITY, 0x6ed9eba1, e, a, b, c, d, EXPAND(36))
        STEP(PARITY, 0x6ed9eba1, d, e, a, b, c, EXPAND(37))
        STEP(PARITY, 0x6ed9eba1, c, d, e, a, b, EXPAND(38))
        STEP(PARITY, 0x6ed9eba1, b, c, d, e, a, EXPAND(39))

        STEP(MAJ, 0x8f1bbcdc, a, b, c, d, e, EXPAND(40))
        STEP(MAJ, 0x8f1bbcdc, e, a, b, c, d, EXPAND(41))
        STEP(MAJ, 0x8f1bbcdc, d, e, a, b, c, EXPAND(42))
        STEP(MAJ, 0x8f1bbcdc, c, d, e, a, b, EXPAND(43))
        STEP(MAJ, 0x8f1bbcdc, b, c, d, e, a, EXPAND(44))
        STEP(MAJ, 0x8f1bbcdc, a, b, c, d, e, EXPAND(45))
        STEP(MAJ, 0x8f1bbcdc, e, a, b, c, d, EXPAND(46))
        STEP(MAJ, 0x8f1bbcdc, d, e, a, b, c, EXPAND(47))
        STEP(MAJ, 0x8f1bbcdc, c, d, e, a, b, EXPAND(48))
        STEP(MAJ, 0x8f1bbcdc, b, c, d, e, a, EXPAND(49))
        STEP(MAJ, 0x8f1bbcdc, a, b, c, d, e, EXPAND(50))
        STEP(MAJ, 0x8f1bbcdc, e, a, b, c, d, EXPAND(51))
        STEP(MAJ, 0x8f1bbcdc, d, e, a, b, c, EXPAND(52))
        STEP(MAJ, 0x8f1bbcdc, c, d, e, a, b, EXPAND(53))
        STEP(MAJ, 0x8f1bbcdc, b, c, d, e, a, EXPAND(54))
        STEP(MAJ, 0x8f1bbcdc, a, b, c, d, e, EXPAND(55))
        STEP(MAJ, 0x8f1bbcdc, e, a, b, c, d, EXPAND(56))
        STEP(MAJ, 0x8f1bbcdc, d, e, a, b, c, EXPAND(57))
        STEP(MAJ, 0x8f1bbcdc, c, d, e, a, b, EXPAND(58))
        STEP(MAJ, 0x8f1bbcdc, b, c, d, e, a, EXPAND(59))

        STEP(PARITY, 0xca62c1d6, a, b, c, d, e, EXPAND(60))
        STEP(PARITY, 0xca62c1d6, e, a, b, c, d, EXPAND(61))
        STEP(PARITY, 0xca62c1d6, d, e, a, b, c, EXPAND(62))
        STEP(PARITY, 0xca62c1d6, c, d, e, a, b, EXPAND(63))
        STEP(PARITY, 0xca62c1d6, b, c, d, e, a, EXPAND(64))
        STEP(PARITY, 0xca62c1d6, a, b, c, d, e, EXPAND(65))
        STEP(PARITY, 0xca62c1d6, e, a, b, c, d, EXPAND(66))
        STEP(PARITY, 0xca62c1d6, d, e, a, b, c, EXPAND(67))
        STEP(PARITY, 0xca62c1d6, c, d, e, a, b, EXPAND(68))
        STEP(PARITY, 0xca62c1d6, b, c, d, e, a, EXPAND(69))
        STEP(PARITY, 0xca62c1d6, a, b, c, d, e, EXPAND(70))
        STEP(PARITY, 0xca62c1d6, e, a, b, c, d, EXPAND(71))
        STEP(PARITY, 0xca62c1d6, d, e, a, b, c, EXPAND(72))
        STEP(PARITY, 0xca62c1d6, c, d, e, a, b, EXPAND(73))
        STEP(PARITY, 0xca62c1d6, b, c, d, e, a, EXPAND(74))
        STEP(PARITY, 0xca62c1d6, a, b, c, d, e, EXPAND(75))
        STEP(PARITY, 0xca62c1d6, e, a, b, c, d, EXPAND(76))
        STEP(PARITY, 0xca62c1d6, d, e, a, b, c, EXPAND(77))
        STEP(PARITY, 0xca62c1d6, c, d, e, a, b, EXPAND(78))
        STEP(PARITY, 0xca62c1d6, b, c, d, e, a, EXPAND(79))

        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
}

#undef STEP
#undef EXPAND
#undef CH
#undef PARITY
#undef MAJ

// The five initial chaining words, passed to both BlockInit and BlockFinal.
constexpr std::uint32_t kInitial[] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<Blocks32> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"SHA extensions", Sha1BlocksShaNi, ShaNiUsable},
#endif
    {"portable", Sha1BlocksPortable, Always},
};
// The slot's capacity comes from the table's size, so adding or removing the x86-64 entry needs no
// change here.
KernelSlot<Blocks32, std::size(kKernels)> kernels(kKernels);

// These are the traits the block-hash templates read to handle SHA-1's 32-bit big-endian words,
// its 0x80 pad marker, its 8-byte length field and its kernel slot.
struct Sha1 {
    using Context = Sha1Context;
    using Word = std::uint32_t;
    static constexpr auto kOrder = detail::BigEndian;
    static constexpr std::uint8_t kPadMarker = 0x80;
    static constexpr std::size_t kLengthBytes = 8;
    static auto& Kernels() { return kernels; }
};

}  // namespace

// Hands out the slot as a KernelChoice pointer, which hides its kernel type and table size.
KernelChoice* Sha1Kernels() { return &kernels; }

void Sha1Init(Sha1Context* ctx) { detail::BlockInit<Sha1>(ctx, kInitial); }

void Sha1Update(Sha1Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Sha1>(ctx, data, length);
}

void Sha1Final(Sha1Context* ctx, std::uint8_t digest[20]) {
    detail::BlockFinal<Sha1>(ctx, digest, 20, kInitial);
}

void Sha1Calculate(std::uint8_t digest[20], const void* data, std::uint32_t length) {
    // Calculate needs no prior Init. It runs Init, one Update and Final on its own automatic
    // context and leaves every caller context alone.
    detail::CalculateOneShot<Sha1Context, Sha1Init, Sha1Update, Sha1Final>(digest, data, length);
}

}  // namespace digest
