/*
 * Computes RIPEMD-128 through the shared block-hash templates, with Ripemd128BlocksPortable as the
 * only registered kernel. Each block runs the two lines from ripemd_lines.h and folds their
 * outputs into the four chaining words.
 */
#include "ripemd128.h"

#include "digest/core/block_hash.h"
#include "ripemd_lines.h"

namespace digest {

namespace {

// Both lines start from the chaining words; their results are added to them
// crosswise.
void Ripemd128BlocksPortable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
    // Chaining words stay in locals across all blocks and are stored once at the end; with count 0
    // they are written back unchanged.
    std::uint32_t h0 = state[0], h1 = state[1], h2 = state[2], h3 = state[3];
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t left[4] = {h0, h1, h2, h3}, right[4] = {h0, h1, h2, h3};
        detail::ripemd::Lines<4, 4, false>(left, right, blocks);
        // New h[i] = h[i+1] + left[i+2] + right[i+3], indices mod 4. t holds the new h0 because it
        // needs the old h1, which is overwritten next, and h3 still needs the old h0.
        const std::uint32_t t = h1 + left[2] + right[3];
        h1 = h2 + left[3] + right[0];
        h2 = h3 + left[0] + right[1];
        h3 = h0 + left[1] + right[2];
        h0 = t;
    }
    state[0] = h0, state[1] = h1, state[2] = h2, state[3] = h3;
}

constexpr std::uint32_t kInitial[] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

KernelSlot<Blocks32, 1> kernels({{"portable", Ripemd128BlocksPortable, Always}});

struct Ripemd128 {
    using Context = Ripemd128Context;
    using Word = std::uint32_t;
    static constexpr auto kOrder = detail::LittleEndian;
    static constexpr std::uint8_t kPadMarker = 0x80;
    static constexpr std::size_t kLengthBytes = 8;
    static KernelSlot<Blocks32, 1>& Kernels() { return kernels; }
};

}  // namespace

KernelChoice* Ripemd128Kernels() { return &kernels; }

void Ripemd128Init(Ripemd128Context* ctx) { detail::BlockInit<Ripemd128>(ctx, kInitial); }

void Ripemd128Update(Ripemd128Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Ripemd128>(ctx, data, length);
}

void Ripemd128Final(Ripemd128Context* ctx, std::uint8_t digest[16]) {
    detail::BlockFinal<Ripemd128>(ctx, digest, 16, kInitial);
}

void Ripemd128Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Ripemd128Context, Ripemd128Init, Ripemd128Update, Ripemd128Final>(
        digest, data, length);
}

}  // namespace digest
