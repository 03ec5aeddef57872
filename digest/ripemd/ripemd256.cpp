/*
 * Computes RIPEMD-256. A single portable kernel compresses whole 64-byte blocks with the shared
 * two-line RIPEMD steps on eight chaining words, and the Ripemd256 traits let the generic
 * block-hash templates do the buffering, padding and output. Init must run before Update and
 * Final, and Calculate runs all three on a local context.
 */
#include "ripemd256.h"

#include <cstring>

#include "digest/core/block_hash.h"
#include "ripemd_lines.h"

namespace digest {

namespace {

// The left line runs on h0 to h3, the right line on h4 to h7.
void Ripemd256BlocksPortable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
    std::uint32_t h[8];
    std::memcpy(h, state, sizeof h);
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t left[4], right[4];
        std::memcpy(left, h, sizeof left);
        std::memcpy(right, h + 4, sizeof right);
        // Unlike RIPEMD-128, each line starts from its own half of the chaining words. The `true`
        // flag makes Lines swap one register between the halves after each 16-step round.
        detail::ripemd::Lines<4, 4, true>(left, right, blocks);
        // Each line adds back into its own half only, so the two halves mix only through the
        // per-round exchanges.
        for (int i = 0; i < 4; ++i) h[i] += left[i], h[4 + i] += right[i];
    }
    std::memcpy(state, h, sizeof h);
}

constexpr std::uint32_t kInitial[] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
                                      0x76543210, 0xfedcba98, 0x89abcdef, 0x01234567};

KernelSlot<Blocks32, 1> kernels({{"portable", Ripemd256BlocksPortable, Always}});

struct Ripemd256 {
    using Context = Ripemd256Context;
    using Word = std::uint32_t;
    static constexpr auto kOrder = detail::LittleEndian;
    static constexpr std::uint8_t kPadMarker = 0x80;
    static constexpr std::size_t kLengthBytes = 8;
    static KernelSlot<Blocks32, 1>& Kernels() { return kernels; }
};

}  // namespace

KernelChoice* Ripemd256Kernels() { return &kernels; }

void Ripemd256Init(Ripemd256Context* ctx) { detail::BlockInit<Ripemd256>(ctx, kInitial); }

void Ripemd256Update(Ripemd256Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Ripemd256>(ctx, data, length);
}

void Ripemd256Final(Ripemd256Context* ctx, std::uint8_t digest[32]) {
    detail::BlockFinal<Ripemd256>(ctx, digest, 32, kInitial);
}

void Ripemd256Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Ripemd256Context, Ripemd256Init, Ripemd256Update, Ripemd256Final>(
        digest, data, length);
}

}  // namespace digest
