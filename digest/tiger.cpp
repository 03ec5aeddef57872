/*
 * Computes Tiger's 24-byte digest over 64-byte blocks. Compress reads a block as eight
 * little-endian 64-bit words and runs three passes of eight rounds over the state words a, b and
 * c, with multipliers 5, 7 and 9 and the key schedule between passes. It then folds the result
 * back into the state. TigerInit, TigerUpdate and TigerFinal keep a streaming context and leave
 * buffering and padding to the shared block helpers, which drive Compress through Transform.
 * TigerBlocks exposes the bare compression for callers that keep their own state.
 */
#include "tiger.h"

#include <cstring>

#include "block_buffer.h"
#include "bytes.h"
#include "row.h"

namespace digest {

namespace {

using detail::LoadLe64;
using detail::TigerSboxes;

// Looks up byte k of v, counting from the least significant, in S-box t1; T2 to T4 do the same in
// the other three boxes.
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

// Eight rounds that rotate the roles of a, b and c, so each message word x0 to x7 is XORed into
// the state exactly once per pass.
#define PASS(a, b, c, mul)       \
    ROUND(a, b, c, x0, mul)      \
    ROUND(b, c, a, x1, mul)      \
    ROUND(c, a, b, x2, mul)      \
    ROUND(a, b, c, x3, mul)      \
    ROUND(b, c, a, x4, mul)      \
    ROUND(c, a, b, x5, mul)      \
    ROUND(a, b, c, x6, mul)      \
    ROUND(b, c, a, x7, mul)

// Mixes the eight message words among themselves between passes, so the next pass works on a new
// set of words, each derived from the others.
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

void Compress(std::uint64_t* state, const std::uint8_t* block) {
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
    // The feed-forward treats each word differently: a is XORed, b becomes the new value minus the
    // old, and c is added.
    state[1] = b - state[1];
    state[2] += c;
}

// Gives Compress the context-and-block form that the block helpers are called with.
void Transform(TigerContext* ctx, const std::uint8_t* block) { Compress(ctx->state, block); }

#undef T1
#undef T2
#undef T3
#undef T4
#undef ROUND
#undef PASS
#undef KEY_SCHEDULE

}  // namespace

void detail::TigerBlocks(std::uint64_t* state, const std::uint8_t* blocks, std::size_t count) {
    for (; count > 0; --count, blocks += 64) Compress(state, blocks);
}

void TigerInit(TigerContext* ctx) {
    std::memcpy(ctx->state, detail::TigerInitialState, sizeof ctx->state);
    ctx->count = 0;
}

void TigerUpdate(TigerContext* ctx, const void* data, std::uint32_t length) {
    detail::UpdateBlocks<64, TigerContext, Transform>(ctx, data, length);
}

void TigerFinal(TigerContext* ctx, std::uint8_t digest[24]) {
    // The message length in bits, modulo 2^64: 3 bytes give 24.
    const std::uint64_t bits = ctx->count << 3;
    detail::PadBlocks<64, 8, TigerContext, Transform>(ctx, 0x01);
    detail::StoreLe64(ctx->buffer + 56, bits);
    // Compresses the padded last block, which carries the length in its final 8 bytes.
    Transform(ctx, ctx->buffer);
    for (int i = 0; i < 3; ++i) detail::StoreLe64(digest + 8 * i, ctx->state[i]);
    // Resets the context, so it is ready for the next message at once.
    TigerInit(ctx);
}

void TigerCalculate(std::uint8_t digest[24], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<TigerContext, TigerInit, TigerUpdate, TigerFinal>(digest, data,
                                                                              length);
}

}  // namespace digest
