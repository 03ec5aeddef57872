#include "haval.h"

#include <cstring>
#include <utility>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"
#include "digest/core/hex.h"
#include "haval_pi.h"

namespace digest {

namespace {

using detail::kHavalPiWords;
using detail::Rotr32;
using Word = std::uint32_t;

constexpr std::uint8_t kVersion = 1;

// The boolean functions of passes 1 to 5 on (x6, x5, x4, x3, x2, x1, x0).
template <int Pass>
inline Word F(Word x6, Word x5, Word x4, Word x3, Word x2, Word x1, Word x0) {
    // x1x4 + x2x5 + x3x6 + x0x1 + x0
    if constexpr (Pass == 1) return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
    // x1x2x3 + x2x4x5 + x1x2 + x1x4 + x2x6 + x3x5 + x4x5 + x0x2 + x0
    if constexpr (Pass == 2) {
        return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
    }
    // x1x2x3 + x1x4 + x2x5 + x3x6 + x0x3 + x0
    if constexpr (Pass == 3) return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
    // x1x2x3 + x2x4x5 + x3x4x6 + x1x4 + x2x6 + x3x4 + x3x5 + x3x6 + x4x5 + x4x6
    // + x0x4 + x0
    if constexpr (Pass == 4) {
        return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^
               (x2 & x6) ^ x0;
    }
    // x1x4 + x2x5 + x3x6 + x0x1x2x3 + x0x5 + x0
    if constexpr (Pass == 5) {
        return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
    }
}

// The permutations phi: for a HAVAL of 3, 4 or 5 passes and each pass, which
// of x6..x0 the boolean function receives as its x6, x5, ..., x0.
constexpr std::uint8_t kPhi[3][5][7] = {
    {{1, 0, 3, 5, 6, 2, 4}, {4, 2, 1, 0, 5, 3, 6}, {6, 1, 2, 3, 4, 5, 0}},
    {{2, 6, 1, 4, 5, 3, 0}, {3, 5, 2, 0, 1, 6, 4}, {1, 4, 3, 6, 0, 2, 5}, {6, 4, 0, 5, 2, 1, 3}},
    {{3, 4, 1, 0, 5, 2, 6},
     {6, 2, 1, 0, 3, 4, 5},
     {2, 6, 0, 4, 3, 1, 5},
     {1, 5, 3, 2, 0, 4, 6},
     {2, 5, 0, 6, 4, 3, 1}},
};

// The order in which each pass takes the block's 32 words.
constexpr std::uint8_t kOrder[5][32] = {
    {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    {5,  14, 26, 18, 11, 28, 7,  16, 0,  23, 20, 22, 1, 10, 4,  8,
     30, 3,  21, 9,  17, 24, 29, 6,  19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9,  4, 20, 28, 17, 8,  22, 29, 14, 25, 12, 24, 30, 16, 26,
     31, 15, 7, 3,  1,  0,  18, 27, 13, 6,  21, 10, 23, 11, 5,  2},
    {24, 4,  0,  14, 2, 7,  28, 23, 26, 6,  30, 20, 18, 25, 19, 3,
     22, 11, 31, 21, 8, 27, 12, 9,  1,  29, 5,  15, 17, 10, 16, 13},
    {27, 3, 21, 26, 17, 11, 20, 29, 19, 0,  12, 7,  13, 8, 31, 10,
     5,  9, 14, 30, 18, 6,  28, 24, 2,  23, 16, 22, 4,  1, 25, 15},
};

constexpr bool EveryOrderTakesEachWordOnce() {
    for (const auto& order : kOrder) {
        std::uint32_t seen = 0;
        for (std::uint8_t word : order) seen |= 1u << word;
        if (seen != 0xffffffff) return false;
    }
    return true;
}
static_assert(EveryOrderTakesEachWordOnce(), "a word order is not a permutation");

// Step J of pass `Pass` (1-based). The eight words change roles instead of
// moving: before step J, x_k is t[(k - J) mod 8]; the step replaces x7.
template <int Passes, int Pass, int J>
inline void Step(Word* t, const Word* w) {
    constexpr auto x = [](int k) { return ((k - J) % 8 + 8) % 8; };
    constexpr const std::uint8_t* phi = kPhi[Passes - 3][Pass - 1];
    constexpr Word k = Pass == 1 ? 0 : kHavalPiWords[8 + 32 * (Pass - 2) + J];
    const Word f = F<Pass>(t[x(phi[0])], t[x(phi[1])], t[x(phi[2])], t[x(phi[3])], t[x(phi[4])],
                           t[x(phi[5])], t[x(phi[6])]);
    t[x(7)] = Rotr32(f, 7) + Rotr32(t[x(7)], 11) + w[kOrder[Pass - 1][J]] + k;
}

template <int Passes, int Pass, std::size_t... J>
inline void RunPass(Word* t, const Word* w, std::index_sequence<J...>) {
    (Step<Passes, Pass, int(J)>(t, w), ...);
}

template <int Passes, std::size_t... P>
inline void RunPasses(Word* t, const Word* w, std::index_sequence<P...>) {
    (RunPass<Passes, int(P) + 1>(t, w, std::make_index_sequence<32>()), ...);
}

template <int Passes>
void Blocks(Word* state, const std::uint8_t* blocks, std::size_t count) {
    Word h[8];
    std::memcpy(h, state, sizeof h);
    for (; count > 0; --count, blocks += 128) {
        Word w[32], t[8];
        for (int i = 0; i < 32; ++i) w[i] = detail::LoadLe32(blocks + 4 * i);
        std::memcpy(t, h, sizeof t);
        RunPasses<Passes>(t, w, std::make_index_sequence<Passes>());
        for (int i = 0; i < 8; ++i) h[i] += t[i];
    }
    std::memcpy(state, h, sizeof h);
}

KernelSlot<Blocks32, 1> kernels3({{"portable", Blocks<3>, Always}});
KernelSlot<Blocks32, 1> kernels4({{"portable", Blocks<4>, Always}});
KernelSlot<Blocks32, 1> kernels5({{"portable", Blocks<5>, Always}});

// The buffering of the hashes with a block record, for each pass count.
template <int Passes>
struct Haval {
    using Context = HavalContext;
    using Word = std::uint32_t;
    static KernelSlot<Blocks32, 1>& Kernels() {
        return Passes == 3 ? kernels3 : Passes == 4 ? kernels4 : kernels5;
    }
};

void StoreLe16(std::uint8_t* p, std::uint32_t value) {
    p[0] = std::uint8_t(value);
    p[1] = std::uint8_t(value >> 8);
}

std::uint32_t LoadLe16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

// Pass counts and digest sizes outside the rows' values are read as the
// nearest ones, so no context makes an operation run out of its buffers.
std::uint32_t PassesOf(const HavalContext* ctx) {
    const std::uint32_t passes = LoadLe16(ctx->passes);
    return passes < 3 ? 3 : passes > 5 ? 5 : passes;
}

std::uint32_t DigestSizeOf(const HavalContext* ctx) {
    const std::uint32_t size = LoadLe16(ctx->digestSize);
    return size < 16 ? 16 : size > 32 ? 32 : size;
}

Blocks32 BlocksOf(std::uint32_t passes) {
    return passes == 3 ? kernels3.Get() : passes == 4 ? kernels4.Get() : kernels5.Get();
}

// Folds the words beyond the digest into the digest's words, as the HAVAL
// paper tailors the 256-bit result to 128, 160, 192 and 224 bits.
void Fold(Word* y, std::uint32_t digestSize) {
    const Word w4 = y[4], w5 = y[5], w6 = y[6], w7 = y[7];
    if (digestSize <= 16) {
        constexpr Word b0 = 0x000000ff, b1 = 0x0000ff00, b2 = 0x00ff0000, b3 = 0xff000000;
        y[0] += Rotr32((w7 & b0) | (w6 & b3) | (w5 & b2) | (w4 & b1), 8);
        y[1] += Rotr32((w7 & b1) | (w6 & b0) | (w5 & b3) | (w4 & b2), 16);
        y[2] += Rotr32((w7 & b2) | (w6 & b1) | (w5 & b0) | (w4 & b3), 24);
        y[3] += (w7 & b3) | (w6 & b2) | (w5 & b1) | (w4 & b0);
    } else if (digestSize <= 20) {
        y[0] += Rotr32((w7 & 0x3fu) | (w6 & 0x7fu << 25) | (w5 & 0x3fu << 19), 19);
        y[1] += Rotr32((w7 & 0x3fu << 6) | (w6 & 0x3fu) | (w5 & 0x7fu << 25), 25);
        y[2] += (w7 & 0x7fu << 12) | (w6 & 0x3fu << 6) | (w5 & 0x3fu);
        y[3] += ((w7 & 0x3fu << 19) | (w6 & 0x7fu << 12) | (w5 & 0x3fu << 6)) >> 6;
        y[4] += ((w7 & 0x7fu << 25) | (w6 & 0x3fu << 19) | (w5 & 0x7fu << 12)) >> 12;
    } else if (digestSize <= 24) {
        y[0] += Rotr32((w7 & 0x1fu) | (w6 & 0x3fu << 26), 26);
        y[1] += (w7 & 0x1fu << 5) | (w6 & 0x1fu);
        y[2] += ((w7 & 0x3fu << 10) | (w6 & 0x1fu << 5)) >> 5;
        y[3] += ((w7 & 0x1fu << 16) | (w6 & 0x3fu << 10)) >> 10;
        y[4] += ((w7 & 0x1fu << 21) | (w6 & 0x1fu << 16)) >> 16;
        y[5] += ((w7 & 0x3fu << 26) | (w6 & 0x1fu << 21)) >> 21;
    } else if (digestSize <= 28) {
        y[0] += w7 >> 27 & 0x1f;
        y[1] += w7 >> 22 & 0x1f;
        y[2] += w7 >> 18 & 0x0f;
        y[3] += w7 >> 13 & 0x1f;
        y[4] += w7 >> 9 & 0x0f;
        y[5] += w7 >> 4 & 0x1f;
        y[6] += w7 & 0x0f;
    }
}

// The message ends with a 1 bit, zeros, then a 10-byte tail: the version,
// the pass count and the digest length in bits packed into 16 bits, and the
// message length in bits, all least significant first. Leaves the final
// chaining words in `state` and the last block in the buffer.
void Finish(HavalContext* ctx, Word* state) {
    constexpr std::size_t B = sizeof ctx->buffer, kTail = 10;
    const std::uint32_t passes = PassesOf(ctx), digestBits = 8 * DigestSizeOf(ctx);
    const Blocks32 blocks = BlocksOf(passes);
    std::memcpy(state, ctx->state, sizeof ctx->state);
    const std::uint64_t count = detail::LoadLe64(ctx->count);
    const std::size_t used = std::size_t(count % B);
    std::uint8_t* buffer = ctx->buffer;
    buffer[used] = 0x01;
    if (used < B - kTail) {
        std::memset(buffer + used + 1, 0, B - kTail - used - 1);
    } else {
        std::memset(buffer + used + 1, 0, B - used - 1);
        blocks(state, buffer, 1);
        std::memset(buffer, 0, B - kTail);
    }
    buffer[B - 10] = std::uint8_t((digestBits & 3) << 6 | passes << 3 | kVersion);
    buffer[B - 9] = std::uint8_t(digestBits >> 2);
    detail::StoreLe64(buffer + B - 8, count << 3);
    blocks(state, buffer, 1);
}

}  // namespace

KernelChoice* Haval3Kernels() { return &kernels3; }
KernelChoice* Haval4Kernels() { return &kernels4; }
KernelChoice* Haval5Kernels() { return &kernels5; }

void HavalInit(HavalContext* ctx, std::uint32_t passes, std::uint32_t digestSize) {
    StoreLe16(ctx->passes, passes);
    StoreLe16(ctx->digestSize, digestSize);
    HavalInitEx(ctx);
}

// The initial chaining words are the same for every pass count.
void HavalInitEx(HavalContext* ctx) { detail::BlockInit<Haval<3>>(ctx, kHavalPiWords); }

void HavalUpdate(HavalContext* ctx, const void* data, std::uint32_t length) {
    switch (PassesOf(ctx)) {
        case 3:
            return detail::BlockUpdate<Haval<3>>(ctx, data, length);
        case 4:
            return detail::BlockUpdate<Haval<4>>(ctx, data, length);
        default:
            return detail::BlockUpdate<Haval<5>>(ctx, data, length);
    }
}

void HavalFinal(HavalContext* ctx, std::uint8_t* digest) {
    const std::uint32_t digestSize = DigestSizeOf(ctx);
    Word y[8];
    Finish(ctx, y);
    Fold(y, digestSize);
    std::uint8_t bytes[32];
    for (int i = 0; i < 8; ++i) detail::StoreLe32(bytes + 4 * i, y[i]);
    std::memcpy(digest, bytes, digestSize);
    HavalInitEx(ctx);
}

void HavalFinalHex(HavalContext* ctx, char* text, std::int32_t upperCase) {
    const std::uint32_t n = DigestSizeOf(ctx);
    auto* bytes = reinterpret_cast<std::uint8_t*>(text) + n;
    HavalFinal(ctx, bytes);
    HexEncode(text, bytes, n, upperCase);
}

void HavalCalculate(std::uint32_t passes, std::uint32_t digestSize, std::uint8_t* digest,
                    const void* data, std::uint32_t length) {
    HavalContext ctx;
    HavalInit(&ctx, passes, digestSize);
    HavalUpdate(&ctx, data, length);
    HavalFinal(&ctx, digest);
}

}  // namespace digest
