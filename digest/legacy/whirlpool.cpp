#include "whirlpool.h"

#include <cstring>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"
#include "whirlpool_tables.h"

namespace digest {

namespace {

using detail::whirlpool::kRounds;
using detail::whirlpool::kTables;

// Row i of one round's output before the key is added: the S-box, the shift
// of column k down by k rows and the diffusion, as one lookup per column.
inline std::uint64_t MixedRow(const std::uint64_t* a, int i) {
    const auto& t = kTables.round;
    return t[0][a[i] >> 56] ^ t[1][a[(i + 7) & 7] >> 48 & 0xff] ^
           t[2][a[(i + 6) & 7] >> 40 & 0xff] ^ t[3][a[(i + 5) & 7] >> 32 & 0xff] ^
           t[4][a[(i + 4) & 7] >> 24 & 0xff] ^ t[5][a[(i + 3) & 7] >> 16 & 0xff] ^
           t[6][a[(i + 2) & 7] >> 8 & 0xff] ^ t[7][a[(i + 1) & 7] & 0xff];
}

// out = the round function of `in` with the round key `key`.
inline void Round(std::uint64_t* out, const std::uint64_t* in, const std::uint64_t* key) {
    out[0] = MixedRow(in, 0) ^ key[0];
    out[1] = MixedRow(in, 1) ^ key[1];
    out[2] = MixedRow(in, 2) ^ key[2];
    out[3] = MixedRow(in, 3) ^ key[3];
    out[4] = MixedRow(in, 4) ^ key[4];
    out[5] = MixedRow(in, 5) ^ key[5];
    out[6] = MixedRow(in, 6) ^ key[6];
    out[7] = MixedRow(in, 7) ^ key[7];
}

// Miyaguchi-Preneel over the block cipher W: the chaining value is the first
// key, each round's key is the round function of the previous key with the
// round constant, and the cipher's output is added to the chaining value and
// to the block. The rows of the state are big-endian 64-bit words.
void WhirlpoolBlocksPortable(std::uint64_t* state, const std::uint8_t* blocks, std::size_t count) {
    std::uint64_t h[8];
    std::memcpy(h, state, sizeof h);
    for (; count > 0; --count, blocks += 64) {
        std::uint64_t m[8], key[8], s[8], next[8];
        for (int i = 0; i < 8; ++i) {
            m[i] = detail::LoadBe64(blocks + 8 * i);
            key[i] = h[i];
            s[i] = m[i] ^ h[i];
        }
        for (int r = 0; r < kRounds; ++r) {
            const std::uint64_t constant[8] = {kTables.constant[r]};
            Round(next, key, constant);
            std::memcpy(key, next, sizeof key);
            Round(next, s, key);
            std::memcpy(s, next, sizeof s);
        }
        for (int i = 0; i < 8; ++i) h[i] ^= s[i] ^ m[i];
    }
    std::memcpy(state, h, sizeof h);
}

constexpr std::uint64_t kInitial[8] = {};

KernelSlot<Blocks64, 1> kernels({{"portable", WhirlpoolBlocksPortable, Always}});

// The message ends with a 1 bit, zeros, and its length in bits as a 256-bit
// big-endian number.
struct Whirlpool {
    using Context = WhirlpoolContext;
    using Word = std::uint64_t;
    static constexpr auto kOrder = detail::BigEndian;
    static constexpr std::uint8_t kPadMarker = 0x80;
    static constexpr std::size_t kLengthBytes = 32;
    static KernelSlot<Blocks64, 1>& Kernels() { return kernels; }
};

}  // namespace

KernelChoice* WhirlpoolKernels() { return &kernels; }

void WhirlpoolInit(WhirlpoolContext* ctx) { detail::BlockInit<Whirlpool>(ctx, kInitial); }

void WhirlpoolUpdate(WhirlpoolContext* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Whirlpool>(ctx, data, length);
}

void WhirlpoolFinal(WhirlpoolContext* ctx, std::uint8_t digest[64]) {
    detail::BlockFinal<Whirlpool>(ctx, digest, 64, kInitial);
}

void WhirlpoolCalculate(std::uint8_t digest[64], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<WhirlpoolContext, WhirlpoolInit, WhirlpoolUpdate, WhirlpoolFinal>(
        digest, data, length);
}

}  // namespace digest
