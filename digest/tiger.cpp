#include "tiger.h"

#include "block_buffer.h"
#include "bytes.h"
#include "row.h"

namespace digest {

namespace {

using detail::LoadLe64;
using detail::TigerSboxes;

constexpr std::uint64_t kInitialA = 0x0123456789ABCDEFull;
constexpr std::uint64_t kInitialB = 0xFEDCBA9876543210ull;
constexpr std::uint64_t kInitialC = 0xF096A5B4C3B2E187ull;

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

void Transform(TigerContext* ctx, const std::uint8_t* block) {
    std::uint64_t x0 = LoadLe64(block), x1 = LoadLe64(block + 8), x2 = LoadLe64(block + 16),
                  x3 = LoadLe64(block + 24), x4 = LoadLe64(block + 32),
                  x5 = LoadLe64(block + 40), x6 = LoadLe64(block + 48),
                  x7 = LoadLe64(block + 56);
    std::uint64_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2];

    PASS(a, b, c, 5)
    KEY_SCHEDULE
    PASS(c, a, b, 7)
    KEY_SCHEDULE
    PASS(b, c, a, 9)

    ctx->state[0] ^= a;
    ctx->state[1] = b - ctx->state[1];
    ctx->state[2] += c;
}

#undef T1
#undef T2
#undef T3
#undef T4
#undef ROUND
#undef PASS
#undef KEY_SCHEDULE

}  // namespace

void TigerInit(TigerContext* ctx) {
    ctx->state[0] = kInitialA;
    ctx->state[1] = kInitialB;
    ctx->state[2] = kInitialC;
    ctx->count = 0;
}

void TigerUpdate(TigerContext* ctx, const void* data, std::uint32_t length) {
    detail::UpdateBlocks<64, TigerContext, Transform>(ctx, data, length);
}

void TigerFinal(TigerContext* ctx, std::uint8_t digest[24]) {
    const std::uint64_t bits = ctx->count << 3;
    detail::PadBlocks<64, 8, TigerContext, Transform>(ctx, 0x01);
    detail::StoreLe64(ctx->buffer + 56, bits);
    Transform(ctx, ctx->buffer);
    for (int i = 0; i < 3; ++i) detail::StoreLe64(digest + 8 * i, ctx->state[i]);
    TigerInit(ctx);
}

void TigerCalculate(std::uint8_t digest[24], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<TigerContext, TigerInit, TigerUpdate, TigerFinal>(digest, data,
                                                                              length);
}

}  // namespace digest
