/*
 * Computes Tiger's 24-byte digest and leaves buffering, padding and length encoding to the generic
 * block helpers. The Tiger traits struct gives those helpers the context type, the 64-bit word
 * size, little-endian order, the 0x01 pad marker and the 8 length bytes. It also hands them the
 * kernel slot, which holds one portable compression function. TigerBlocksPortable reads each
 * 64-byte block as eight little-endian words and runs three passes of eight rounds over a, b and
 * c, with multipliers 5, 7 and 9 and the key schedule between passes. It then folds the result
 * into the state. Init and Final both start from kInitial.
 */
#include "tiger.h"

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"

namespace digest {

namespace {

using detail::LoadLe64;
using detail::TigerSboxes;

constexpr std::uint64_t kInitial[3] = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull,
                                       0xF096A5B4C3B2E187ull};

#define T1(v, k) TigerSboxes[0][std::uint8_t((v) >> (8 * (k)))]
#define T2(v, k) TigerSboxes[1][std::uint8_t((v) >> (8 * (k)))]
#define T3(v, k) TigerSboxes[2][std::uint8_t((v) >> (8 * (k)))]
#define T4(v, k) TigerSboxes[3][std::uint8_t((v) >> (8 * (k)))]

// One round: the even bytes of c pull a down, the odd bytes push b up.
#define ROUND(a, b, c, x, mul)                                  \
    c ^= x;                                                     \
    a -= T1(c, 0) ^ T2(c, 2) ^ T3(c, 4) ^ T4(c, 6);             \
    b += T4(c, 1) ^ T3(c, 3) ^ T2(c, 5) ^ T1(c, 7);             \
    b *= mul;

#define PASS(a, b, c, mul)       \
    ROUND(a, b, c, x0, mul)      \
    ROUND(b, c, a, x1, mul)      \
    ROUND(c, a, b, x2, mul)      \
    ROUND(a, b, c, x3, mul)      \
    ROUND(b, c, a, x4, mul)      \
    ROUND(c, a, b, x5, mul)      \
    ROUND(a, b, c, x6, mul)      \
    ROUND(b, c, a, x7, mul)

#define KEY_SCHEDULE                          \
    x0 -= x7 ^ 0xA5A5A5A5A5A5A5A5ull;         \
    x1 ^= x0;                                 \
    x2 += x1;                                 \
    x3 -= x2 ^ (~x1 << 19);                   \
    x4 ^= x3;                                 \
    x5 += x4;                                 \
    x6 -= x5 ^ (~x4 >> 23);                   \
    x7 ^= x6;                                 \
    x0 += x7;                                 \
    x1 -= x0 ^ (~x7 << 19);                   \
    x2 ^= x1;                                 \
    x3 += x2;                                 \
    x4 -= x3 ^ (~x2 >> 23);                   \
    x5 ^= x4;                                 \
    x6 += x5;                                 \
    x7 -= x6 ^ 0x0123456789ABCDEFull;

// Processes count consecutive 64-byte blocks into state; a count of 0 leaves the state unchanged.
void TigerBlocksPortable(std::uint64_t* state, const std::uint8_t* block, std::size_t count) {
    for (; count > 0; --count, block += 64) {
        std::uint64_t x0 = LoadLe64(block), x1 = LoadLe64(block + 8), x2 = LoadLe64(block + 16),
                      x3 = LoadLe64(block + 24), x4 = LoadLe64(block + 32),
                      x5 = LoadLe64(block + 40), x6 = LoadLe64(block + 48),
                      x7 = LoadLe64(block + 56);
        std::uint64_t a = state[0], b = state[1], c = state[2];

        PASS(a, b, c, 5)
        KEY_SCHEDULE
        PASS(c, a, b, 7)
        KEY_SCHEDULE
        PASS(b, c, a, 9)

        state[0] ^= a;
        // Only b is fed forward by subtraction, as the new value minus the old; a is XORed and c
        // is added.
        state[1] = b - state[1];
        state[2] += c;
    }
}

#undef T1
#undef T2
#undef T3
#undef T4
#undef ROUND
#undef PASS
#undef KEY_SCHEDULE

// The only kernel registered here; both Tiger::Kernels and TigerKernels return this same object.
KernelSlot<Blocks64, 1> kernels({{"portable", TigerBlocksPortable, Always}});

struct Tiger {
    using Context = TigerContext;
    using Word = std::uint64_t;
    static constexpr auto kOrder = detail::LittleEndian;
    // Tiger pads with 0x01 and then zeros, and stores the message length in the final 8 bytes of
    // the last block.
    static constexpr std::uint8_t kPadMarker = 0x01;
    static constexpr std::size_t kLengthBytes = 8;
    static KernelSlot<Blocks64, 1>& Kernels() { return kernels; }
};

}  // namespace

KernelChoice* TigerKernels() { return &kernels; }

void TigerInit(TigerContext* ctx) { detail::BlockInit<Tiger>(ctx, kInitial); }

void TigerUpdate(TigerContext* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Tiger>(ctx, data, length);
}

void TigerFinal(TigerContext* ctx, std::uint8_t digest[24]) {
    // Writes 24 bytes and passes the same start words that Init uses.
    detail::BlockFinal<Tiger>(ctx, digest, 24, kInitial);
}

void TigerCalculate(std::uint8_t digest[24], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<TigerContext, TigerInit, TigerUpdate, TigerFinal>(digest, data, length);
}

}  // namespace digest
