#include "panama.h"

#include <cstring>
#include <iterator>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"
#include "digest/core/kernel_slot.h"
#include "panama_kernels.h"

namespace digest {

namespace {

using detail::LoadLe32;
using detail::Rotl32;

// The state update of one iteration, in place: the nonlinear step gamma, the
// permutation pi (word i takes word 7i mod 17, rotated left by i(i+1)/2 mod
// 32), the diffusion theta, and the injection sigma of 1, l and a buffer stage.
inline void UpdateState(std::uint32_t* a, const std::uint32_t l[8], const std::uint32_t stage[8]) {
    const std::uint32_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3], a4 = a[4], a5 = a[5], a6 = a[6],
                        a7 = a[7], a8 = a[8], a9 = a[9], a10 = a[10], a11 = a[11], a12 = a[12],
                        a13 = a[13], a14 = a[14], a15 = a[15], a16 = a[16];
#define GAMMA(i, j, k) (a##i ^ (a##j | ~a##k))
    const std::uint32_t w0 = GAMMA(0, 1, 2);
    const std::uint32_t w1 = Rotl32(GAMMA(7, 8, 9), 1);
    const std::uint32_t w2 = Rotl32(GAMMA(14, 15, 16), 3);
    const std::uint32_t w3 = Rotl32(GAMMA(4, 5, 6), 6);
    const std::uint32_t w4 = Rotl32(GAMMA(11, 12, 13), 10);
    const std::uint32_t w5 = Rotl32(GAMMA(1, 2, 3), 15);
    const std::uint32_t w6 = Rotl32(GAMMA(8, 9, 10), 21);
    const std::uint32_t w7 = Rotl32(GAMMA(15, 16, 0), 28);
    const std::uint32_t w8 = Rotl32(GAMMA(5, 6, 7), 4);
    const std::uint32_t w9 = Rotl32(GAMMA(12, 13, 14), 13);
    const std::uint32_t w10 = Rotl32(GAMMA(2, 3, 4), 23);
    const std::uint32_t w11 = Rotl32(GAMMA(9, 10, 11), 2);
    const std::uint32_t w12 = Rotl32(GAMMA(16, 0, 1), 14);
    const std::uint32_t w13 = Rotl32(GAMMA(6, 7, 8), 27);
    const std::uint32_t w14 = Rotl32(GAMMA(13, 14, 15), 9);
    const std::uint32_t w15 = Rotl32(GAMMA(3, 4, 5), 24);
    const std::uint32_t w16 = Rotl32(GAMMA(10, 11, 12), 8);
#undef GAMMA
    a[0] = w0 ^ w1 ^ w4 ^ 1;
    a[1] = w1 ^ w2 ^ w5 ^ l[0];
    a[2] = w2 ^ w3 ^ w6 ^ l[1];
    a[3] = w3 ^ w4 ^ w7 ^ l[2];
    a[4] = w4 ^ w5 ^ w8 ^ l[3];
    a[5] = w5 ^ w6 ^ w9 ^ l[4];
    a[6] = w6 ^ w7 ^ w10 ^ l[5];
    a[7] = w7 ^ w8 ^ w11 ^ l[6];
    a[8] = w8 ^ w9 ^ w12 ^ l[7];
    a[9] = w9 ^ w10 ^ w13 ^ stage[0];
    a[10] = w10 ^ w11 ^ w14 ^ stage[1];
    a[11] = w11 ^ w12 ^ w15 ^ stage[2];
    a[12] = w12 ^ w13 ^ w16 ^ stage[3];
    a[13] = w13 ^ w14 ^ w0 ^ stage[4];
    a[14] = w14 ^ w15 ^ w1 ^ stage[5];
    a[15] = w15 ^ w16 ^ w2 ^ stage[6];
    a[16] = w16 ^ w0 ^ w3 ^ stage[7];
}

// One iteration. The buffer is never shifted: the stage at array position
// tap - 1, logical stage 31, becomes the new logical stage 0 and takes q; its
// old word i goes into word (i + 6) mod 8 of the new logical stage 25. The
// state then absorbs l and the old logical stage 16.
// The record's state, buffer and tap, worked on in locals.
struct Working {
    std::uint32_t state[17];
    std::uint32_t stages[32][8];
    std::uint32_t tap;
};

void Load(Working& w, const PanamaContext* ctx) {
    std::memcpy(w.state, ctx->state, sizeof w.state);
    std::memcpy(w.stages, ctx->stages, sizeof w.stages);
    w.tap = detail::LoadLe32(ctx->tap);
}

void Store(PanamaContext* ctx, const Working& w) {
    std::memcpy(ctx->state, w.state, sizeof w.state);
    std::memcpy(ctx->stages, w.stages, sizeof w.stages);
    detail::StoreLe32(ctx->tap, w.tap);
}

inline void Iterate(Working* w, const std::uint32_t l[8], const std::uint32_t q[8]) {
    const std::uint32_t tap = w->tap;
    const std::uint32_t next = (tap + 31) & 31;
    std::uint32_t* first = w->stages[next];
    std::uint32_t* stage25 = w->stages[(next + 25) & 31];
    const std::uint32_t* stage16 = w->stages[(tap + 16) & 31];
    // The buffer update only XORs whole words, so it runs on pairs of words:
    // the rotation by two word places is a rotation by one pair.
    std::uint64_t old[4], fresh[4], moved[4];
    std::memcpy(old, first, sizeof old);
    std::memcpy(fresh, q, sizeof fresh);
    std::memcpy(moved, stage25, sizeof moved);
    for (int k = 0; k < 4; ++k) {
        fresh[k] ^= old[k];
        moved[k] ^= old[(k + 1) & 3];
    }
    std::memcpy(first, fresh, sizeof fresh);
    std::memcpy(stage25, moved, sizeof moved);
    UpdateState(w->state, l, stage16);
    w->tap = next;
}

// Push mode: the input block feeds both the state and the buffer.
void PushPortable(std::uint32_t* state, std::uint32_t (*stages)[8], std::uint32_t* tap,
                  const std::uint8_t* block, std::size_t count) {
    Working w;
    std::memcpy(w.state, state, sizeof w.state);
    std::memcpy(w.stages, stages, sizeof w.stages);
    w.tap = *tap;
    for (; count > 0; --count, block += 32) {
        std::uint32_t p[8];
        for (int i = 0; i < 8; ++i) p[i] = LoadLe32(block + 4 * i);
        Iterate(&w, p, p);
    }
    std::memcpy(state, w.state, sizeof w.state);
    std::memcpy(stages, w.stages, sizeof w.stages);
    *tap = w.tap;
}

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<PanamaPushes> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"AVX-512", PanamaPushAvx512, PanamaAvx512Usable},
#endif
    {"portable", PushPortable, Always},
};
KernelSlot<PanamaPushes, std::size(kKernels)> kernels(kKernels);

void Push(Working* w, const std::uint8_t* block, std::size_t count) {
    kernels.Get()(w->state, w->stages, &w->tap, block, count);
}

// Pull mode: the state takes logical stage 4, the buffer takes a1 to a8.
void Pull(Working* w) {
    std::uint32_t l[8], q[8];
    std::memcpy(l, w->stages[(w->tap + 4) & 31], sizeof l);
    std::memcpy(q, w->state + 1, sizeof q);
    Iterate(w, l, q);
}

}  // namespace

KernelChoice* PanamaKernels() { return &kernels; }

void PanamaInit(PanamaContext* ctx) {
    std::memset(ctx->state, 0, sizeof ctx->state);
    std::memset(ctx->stages, 0, sizeof ctx->stages);
    std::memset(ctx->tap, 0, sizeof ctx->tap);
    std::memset(ctx->count, 0, sizeof ctx->count);
}

void PanamaUpdate(PanamaContext* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    const std::uint64_t count = detail::LoadLe64(ctx->count);
    const std::uint32_t used = std::uint32_t(count % 32);
    detail::StoreLe64(ctx->count, count + length);
    if (length < 32 - used) {
        std::memcpy(ctx->buffer + used, in, length);
        return;
    }
    Working w;
    Load(w, ctx);
    if (used > 0) {
        const std::uint32_t room = 32 - used;
        std::memcpy(ctx->buffer + used, in, room);
        Push(&w, ctx->buffer, 1);
        in += room;
        length -= room;
    }
    Push(&w, in, length / 32);
    in += length / 32 * 32;
    length %= 32;
    if (length > 0) std::memcpy(ctx->buffer, in, length);
    Store(ctx, w);
}

void PanamaFinal(PanamaContext* ctx, std::uint8_t digest[32]) {
    // Always exactly one padded block: 0x01, then zeros; no length field.
    const std::uint32_t used = std::uint32_t(detail::LoadLe64(ctx->count) % 32);
    ctx->buffer[used] = 0x01;
    std::memset(ctx->buffer + used + 1, 0, 31 - used);
    Working w;
    Load(w, ctx);
    Push(&w, ctx->buffer, 1);
    for (int i = 0; i < 32; ++i) Pull(&w);
    for (int i = 0; i < 8; ++i) detail::StoreLe32(digest + 4 * i, w.state[9 + i]);
    PanamaInit(ctx);
}

void PanamaCalculate(std::uint8_t digest[32], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<PanamaContext, PanamaInit, PanamaUpdate, PanamaFinal>(digest, data,
                                                                                   length);
}

}  // namespace digest
