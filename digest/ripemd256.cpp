/*
 * Computes RIPEMD-256 through the record helpers. The exported Ripemd256Blocks kernel compresses
 * whole 64-byte blocks on two four-word lines, while StartRecord, AbsorbIntoRecord and
 * ripemd::Finish load the initial words, buffer partial input and finish the message.
 */
#include "ripemd256.h"

#include <cstring>

#include "ripemd_lines.h"
#include "row.h"

namespace digest {

namespace {
constexpr std::uint32_t kInitialState[8] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
                                            0x76543210, 0xfedcba98, 0x89abcdef, 0x01234567};
}  // namespace

// The left line runs on h0 to h3, the right line on h4 to h7.
void detail::Ripemd256Blocks(std::uint32_t* state, const std::uint8_t* blocks,
                             std::size_t count) {
    std::uint32_t h[8];
    std::memcpy(h, state, sizeof h);
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t left[4], right[4];
        std::memcpy(left, h, sizeof left);
        std::memcpy(right, h + 4, sizeof right);
        ripemd::Lines<4, 4, true>(left, right, blocks);
        for (int i = 0; i < 4; ++i) h[i] += left[i], h[4 + i] += right[i];
    }
    // With a count of zero the loop never runs and the state is written back unchanged.
    std::memcpy(state, h, sizeof h);
}

void Ripemd256Init(Ripemd256Context* ctx) { detail::StartRecord(*ctx, kInitialState); }

void Ripemd256Update(Ripemd256Context* ctx, const void* data, std::uint32_t length) {
    detail::AbsorbIntoRecord(*ctx, detail::Ripemd256Blocks, data, length);
}

void Ripemd256Final(Ripemd256Context* ctx, std::uint8_t digest[32]) {
    detail::ripemd::Finish(*ctx, detail::Ripemd256Blocks, digest);
    // After the digest is written the context is started again as Init would start it, so it can
    // take a new message without another Init call.
    Ripemd256Init(ctx);
}

void Ripemd256Calculate(std::uint8_t digest[32], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Ripemd256Context, Ripemd256Init, Ripemd256Update, Ripemd256Final>(
        digest, data, length);
}

}  // namespace digest
