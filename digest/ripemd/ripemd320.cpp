/*
 * Computes RIPEMD-320. A single portable kernel compresses whole 64-byte blocks with the shared
 * two-line RIPEMD steps on ten chaining words, and the Ripemd320 traits let the generic block-hash
 * templates do the buffering, padding and output. Init must run before Update and Final, and
 * Calculate runs all three on a local context.
 */
#include "ripemd320.h"

#include <cstring>

#include "digest/core/block_hash.h"
#include "ripemd_lines.h"

namespace digest {

namespace {

// The left line runs on h0 to h4, the right line on h5 to h9.
void Ripemd320BlocksPortable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
    std::uint32_t h[10];
    std::memcpy(h, state, sizeof h);
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t left[5], right[5];
        std::memcpy(left, h, sizeof left);
        std::memcpy(right, h + 5, sizeof right);
        // Each line has five words and runs five rounds, 80 steps. After each round one register
        // is swapped between the halves, in the order B, D, A, C, E.
        detail::ripemd::Lines<5, 5, true>(left, right, blocks);
        // The feed-forward adds each line only into its own five words: the left line into h0 to
        // h4 and the right line into h5 to h9.
        for (int i = 0; i < 5; ++i) h[i] += left[i], h[5 + i] += right[i];
    }
    std::memcpy(state, h, sizeof h);
}

constexpr std::uint32_t kInitial[] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0,
                                      0x76543210, 0xfedcba98, 0x89abcdef, 0x01234567, 0x3c2d1e0f};

KernelSlot<Blocks32, 1> kernels({{"portable", Ripemd320BlocksPortable, Always}});

struct Ripemd320 {
    using Context = Ripemd320Context;
    using Word = std::uint32_t;
    static constexpr auto kOrder = detail::LittleEndian;
    static constexpr std::uint8_t kPadMarker = 0x80;
    static constexpr std::size_t kLengthBytes = 8;
    static KernelSlot<Blocks32, 1>& Kernels() { return kernels; }
};

}  // namespace

KernelChoice* Ripemd320Kernels() { return &kernels; }

void Ripemd320Init(Ripemd320Context* ctx) { detail::BlockInit<Ripemd320>(ctx, kInitial); }

void Ripemd320Update(Ripemd320Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Ripemd320>(ctx, data, length);
}

void Ripemd320Final(Ripemd320Context* ctx, std::uint8_t digest[40]) {
    detail::BlockFinal<Ripemd320>(ctx, digest, 40, kInitial);
}

void Ripemd320Calculate(std::uint8_t digest[40], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Ripemd320Context, Ripemd320Init, Ripemd320Update, Ripemd320Final>(
        digest, data, length);
}

}  // namespace digest
