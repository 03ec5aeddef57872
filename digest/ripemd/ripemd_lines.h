// The two parallel lines of the RIPEMD family (Dobbertin, Bosselaers, Preneel
// 1996). RIPEMD-128 and RIPEMD-256 run four rounds of 16 steps on four words
// per line, RIPEMD-160 and RIPEMD-320 five rounds on five words; the rounds
// they share use the same message words and rotations. The steps are
// generated from the tables at compile time, so each block runs as straight
// code with the state in registers.
#ifndef QUANDREL_DIGEST_RIPEMD_LINES_H
#define QUANDREL_DIGEST_RIPEMD_LINES_H

#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/core/bytes.h"

namespace digest::detail::ripemd {

using Word = std::uint32_t;

// Message word and left rotation of each step, left line and right line.
constexpr std::uint8_t kLeftWord[80] = {
    0, 1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,  //
    7, 4,  13, 1,  10, 6,  15, 3,  12, 0, 9,  5,  2,  14, 11, 8,   //
    3, 10, 14, 4,  9,  15, 8,  1,  2,  7, 0,  6,  13, 11, 5,  12,  //
    1, 9,  11, 10, 0,  8,  12, 4,  13, 3, 7,  15, 14, 5,  6,  2,   //
    4, 0,  5,  9,  7,  12, 2,  10, 14, 1, 3,  8,  11, 6,  15, 13};
constexpr std::uint8_t kRightWord[80] = {
    5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,  //
    6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,   //
    15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,  //
    8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14,  //
    12, 15, 10, 4, 1, 5,  8,  7,  6,  2,  13, 14, 0,  3,  9,  11};
constexpr std::uint8_t kLeftShift[80] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,   //
    7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,  //
    11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,   //
    11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12,  //
    9,  15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
constexpr std::uint8_t kRightShift[80] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,   //
    9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,  //
    9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,   //
    15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8,   //
    8,  5,  12, 9,  12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};

// Additive constants per round: the left line's, and the right line's
// before its last round (which adds 0).
constexpr Word kLeftConstant[5] = {0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xa953fd4e};
constexpr Word kRightConstant[4] = {0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x7a6d76e9};

// The boolean function f1 to f5; the left line uses them in rounds 1, 2, ...,
// the right line in the opposite order. f4's two terms never share a set bit,
// so it is written as a sum that folds into the step's additions.
template <int F>
inline Word Boolean(Word x, Word y, Word z) {
    if constexpr (F == 1) return x ^ y ^ z;
    if constexpr (F == 2) return z ^ (x & (y ^ z));
    if constexpr (F == 3) return (x | ~y) ^ z;
    if constexpr (F == 4) return (x & z) + (y & ~z);
    if constexpr (F == 5) return x ^ (y | ~z);
}

// Step J of one line over the words v[0..N-1]. The words change roles instead
// of moving: before step J, the word the step replaces (A) is v[-J mod N] and
// B, C, D (and E) follow it cyclically.
template <int N, int Rounds, bool Right, int J>
inline void Step(Word* v, const Word* x) {
    constexpr int round = J / 16;
    constexpr int a = (N - J % N) % N, b = (a + 1) % N, c = (a + 2) % N, d = (a + 3) % N;
    constexpr int f = Right ? Rounds - round : round + 1;
    constexpr Word k =
        Right ? (round + 1 == Rounds ? 0 : kRightConstant[round]) : kLeftConstant[round];
    constexpr int word = Right ? kRightWord[J] : kLeftWord[J];
    constexpr int shift = Right ? kRightShift[J] : kLeftShift[J];
    if constexpr (N == 4) {
        v[a] = Rotl32(v[a] + x[word] + k + Boolean<f>(v[b], v[c], v[d]), shift);
    } else {
        constexpr int e = (a + 4) % N;
        v[a] = Rotl32(v[a] + x[word] + k + Boolean<f>(v[b], v[c], v[d]), shift) + v[e];
        v[c] = Rotl32(v[c], 10);
    }
}

// Where the register the published description names R (0 for A, 1 for B,
// ...) lives after `steps` steps.
constexpr int Register(int n, int r, int steps) { return ((r - steps) % n + n) % n; }

// The registers that RIPEMD-256 (A, B, C, D) and RIPEMD-320 (B, D, A, C, E)
// exchange between the lines after each round.
constexpr int kExchanged4[4] = {0, 1, 2, 3};
constexpr int kExchanged5[5] = {1, 3, 0, 2, 4};

template <int N, int Rounds, bool Exchange, int J>
inline void StepPair(Word* left, Word* right, const Word* x) {
    // Alternating the lines lets the processor overlap their dependency chains.
    Step<N, Rounds, false, J>(left, x);
    Step<N, Rounds, true, J>(right, x);
    if constexpr (Exchange && J % 16 == 15) {
        constexpr int round = J / 16;
        constexpr int r = Register(N, N == 4 ? kExchanged4[round] : kExchanged5[round], J + 1);
        const Word t = left[r];
        left[r] = right[r];
        right[r] = t;
    }
}

template <int N, int Rounds, bool Exchange, std::size_t... J>
inline void RunLines(Word* left, Word* right, const Word* x, std::index_sequence<J...>) {
    (StepPair<N, Rounds, Exchange, int(J)>(left, right, x), ...);
}

// Runs both lines over one block of 16 little-endian words. After the last
// step (a multiple of N) every register is back in its own place: v[0] is A.
template <int N, int Rounds, bool Exchange>
inline void Lines(Word* left, Word* right, const std::uint8_t* block) {
    Word x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLe32(block + 4 * i);
    RunLines<N, Rounds, Exchange>(left, right, x, std::make_index_sequence<16 * Rounds>());
}

}  // namespace digest::detail::ripemd

#endif
