// The Keccak-f[1600] rounds on 25 lanes in locals, shared by the portable
// block function and the BMI1 one (the same code, compiled where ANDN
// exists). The step tables are computed from their definitions: the rho
// offsets by walking (x, y) -> (y, 2x + 3y), the round constants from the
// degree-8 LFSR. Theta's column parities of the next round are summed while
// chi writes the lanes.
#ifndef QUANDREL_DIGEST_KECCAK_ROUNDS_H
#define QUANDREL_DIGEST_KECCAK_ROUNDS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "digest/core/bytes.h"

#define QUANDREL_KECCAK_INLINE __attribute__((always_inline)) inline

namespace digest::detail {

struct KeccakSteps {
    int rho[25];           // rotation of lane x + 5y
    int pi[25];            // where lane x + 5y goes: (y, 2x + 3y)
    int from[25];          // the lane that pi brings to x + 5y
    std::uint64_t rc[24];  // the round constants
};

// Bit t of the LFSR output with x^8 + x^6 + x^5 + x^4 + 1 started at 1.
constexpr bool KeccakLfsrBit(int t) {
    unsigned r = 1;
    for (int i = 0; i < t % 255; ++i) {
        r <<= 1;
        if (r & 0x100) r ^= 0x171;
    }
    return r & 1;
}

constexpr KeccakSteps MakeKeccakSteps() {
    KeccakSteps s{};
    int x = 1, y = 0;
    for (int t = 0; t < 24; ++t) {
        s.rho[x + 5 * y] = ((t + 1) * (t + 2) / 2) % 64;
        const int nextY = (2 * x + 3 * y) % 5;
        x = y;
        y = nextY;
    }
    for (int i = 0; i < 25; ++i) {
        const int lx = i % 5, ly = i / 5;
        s.pi[i] = ly + 5 * ((2 * lx + 3 * ly) % 5);
        s.from[s.pi[i]] = i;
    }
    for (int round = 0; round < 24; ++round) {
        for (int j = 0; j < 7; ++j) {
            if (KeccakLfsrBit(j + 7 * round)) s.rc[round] |= std::uint64_t(1) << ((1 << j) - 1);
        }
    }
    return s;
}

inline constexpr KeccakSteps kKeccakSteps = MakeKeccakSteps();
static_assert(kKeccakSteps.rc[0] == 1 && kKeccakSteps.rc[23] == 0x8000000080008008,
              "Keccak round constants");
static_assert(kKeccakSteps.rho[1] == 1 && kKeccakSteps.rho[24] == 14, "Keccak rho offsets");

QUANDREL_KECCAK_INLINE std::uint64_t KeccakRotl(std::uint64_t v, int n) {
    return (v << n) | (v >> ((64 - n) & 63));
}

// One round from the lanes `a`, whose column parities are `c`, into `e`,
// leaving the parities of `e` in `c`. Each output row is made as soon as its
// five rho-and-pi inputs are known, so few values are live at once.
QUANDREL_KECCAK_INLINE void KeccakRound(const std::uint64_t (&a)[25], std::uint64_t (&e)[25],
                                        std::uint64_t (&c)[5], std::uint64_t rc) {
    std::uint64_t d[5];
#pragma GCC unroll 5
    for (int x = 0; x < 5; ++x) d[x] = c[(x + 4) % 5] ^ KeccakRotl(c[(x + 1) % 5], 1);
#pragma GCC unroll 5
    for (int y = 0; y < 5; ++y) {
        std::uint64_t b[5];
#pragma GCC unroll 5
        for (int x = 0; x < 5; ++x) {
            const int from = kKeccakSteps.from[x + 5 * y];
            b[x] = KeccakRotl(a[from] ^ d[from % 5], kKeccakSteps.rho[from]);
        }
#pragma GCC unroll 5
        for (int x = 0; x < 5; ++x) {
            std::uint64_t lane = b[x] ^ (~b[(x + 1) % 5] & b[(x + 2) % 5]);
            if (x + y == 0) lane ^= rc;
            e[x + 5 * y] = lane;
            c[x] = y == 0 ? lane : c[x] ^ lane;
        }
    }
}

// The 24 rounds, two at a time: from `a` into a second set of lanes and back.
QUANDREL_KECCAK_INLINE void KeccakPermuteLanes(std::uint64_t (&a)[25]) {
    std::uint64_t c[5], e[25];
#pragma GCC unroll 5
    for (int x = 0; x < 5; ++x) c[x] = a[x] ^ a[x + 5] ^ a[x + 10] ^ a[x + 15] ^ a[x + 20];
    for (int round = 0; round < 24; round += 2) {
        KeccakRound(a, e, c, kKeccakSteps.rc[round]);
        KeccakRound(e, a, c, kKeccakSteps.rc[round + 1]);
    }
}

// Whole blocks of a fixed number of lanes, the state held in locals.
template <std::size_t Lanes>
QUANDREL_KECCAK_INLINE void KeccakAbsorbFixed(std::uint64_t* state, const std::uint8_t* blocks,
                                              std::size_t count) {
    std::uint64_t a[25];
#pragma GCC unroll 25
    for (int i = 0; i < 25; ++i) a[i] = state[i];
    for (; count > 0; --count, blocks += 8 * Lanes) {
#pragma GCC unroll 21
        for (std::size_t i = 0; i < Lanes; ++i) a[i] ^= LoadLe64(blocks + 8 * i);
        KeccakPermuteLanes(a);
    }
#pragma GCC unroll 25
    for (int i = 0; i < 25; ++i) state[i] = a[i];
}

// The rates of SHA3-224, -256, -384, -512 and SHAKE128 get code of their own;
// any other multiple of 8 takes the general path.
QUANDREL_KECCAK_INLINE void KeccakAbsorbBlocks(std::uint64_t* state, const std::uint8_t* blocks,
                                               std::size_t count, std::size_t rate) {
    switch (rate) {
        case 72:
            return KeccakAbsorbFixed<9>(state, blocks, count);
        case 104:
            return KeccakAbsorbFixed<13>(state, blocks, count);
        case 136:
            return KeccakAbsorbFixed<17>(state, blocks, count);
        case 144:
            return KeccakAbsorbFixed<18>(state, blocks, count);
        case 168:
            return KeccakAbsorbFixed<21>(state, blocks, count);
        default:
            break;
    }
    for (; count > 0; --count, blocks += rate) {
        for (std::size_t i = 0; i < rate / 8; ++i) state[i] ^= LoadLe64(blocks + 8 * i);
        std::uint64_t a[25];
        for (int i = 0; i < 25; ++i) a[i] = state[i];
        KeccakPermuteLanes(a);
        for (int i = 0; i < 25; ++i) state[i] = a[i];
    }
}

}  // namespace digest::detail

#endif
