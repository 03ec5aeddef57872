// Whirlpool's tables, computed at compile time from their published
// construction: the S-box from the mini-boxes E, E^-1 and R, and the tables
// that combine the S-box with the diffusion matrix circ(1, 1, 4, 1, 8, 5, 2, 9)
// over GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
#ifndef QUANDREL_DIGEST_WHIRLPOOL_TABLES_H
#define QUANDREL_DIGEST_WHIRLPOOL_TABLES_H

#include <cstdint>

namespace digest::detail::whirlpool {

constexpr int kRounds = 10;

struct Tables {
    std::uint8_t sbox[256];
    // round[k][x]: the row a byte x in column k of the state contributes to
    // after the S-box, the cyclic column shift and the diffusion.
    std::uint64_t round[8][256];
    std::uint64_t constant[kRounds];  // the round constants, one row each
};

constexpr std::uint8_t kE[16] = {0x1, 0xB, 0x9, 0xC, 0xD, 0x6, 0xF, 0x3,
                                 0xE, 0x8, 0x7, 0x4, 0xA, 0x2, 0x5, 0x0};
constexpr std::uint8_t kR[16] = {0x7, 0xC, 0xB, 0xD, 0xE, 0x4, 0x9, 0xF,
                                 0x6, 0x3, 0x8, 0xA, 0x2, 0x5, 0x1, 0x0};
constexpr std::uint8_t kMatrixRow[8] = {1, 1, 4, 1, 8, 5, 2, 9};

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    unsigned product = 0, x = a;
    for (; b != 0; b >>= 1) {
        if (b & 1) product ^= x;
        x <<= 1;
        if (x & 0x100) x ^= 0x11d;
    }
    return std::uint8_t(product);
}

constexpr Tables MakeTables() {
    Tables t{};
    std::uint8_t inverseE[16] = {};
    for (int i = 0; i < 16; ++i) inverseE[kE[i]] = std::uint8_t(i);
    // The high nibble passes E, the low nibble E^-1; R mixes the two, and
    // they pass E and E^-1 once more.
    for (int u = 0; u < 256; ++u) {
        const std::uint8_t high = kE[u >> 4], low = inverseE[u & 15];
        const std::uint8_t mixed = kR[high ^ low];
        t.sbox[u] = std::uint8_t(kE[high ^ mixed] << 4 | inverseE[low ^ mixed]);
    }
    for (int x = 0; x < 256; ++x) {
        std::uint64_t row = 0;
        for (int j = 0; j < 8; ++j) row = row << 8 | Multiply(t.sbox[x], kMatrixRow[j]);
        for (int k = 0; k < 8; ++k) {
            t.round[k][x] = k == 0 ? row : row >> (8 * k) | row << (64 - 8 * k);
        }
    }
    for (int r = 0; r < kRounds; ++r) {
        for (int j = 0; j < 8; ++j) t.constant[r] = t.constant[r] << 8 | t.sbox[8 * r + j];
    }
    return t;
}

inline constexpr Tables kTables = MakeTables();

}  // namespace digest::detail::whirlpool

#endif
