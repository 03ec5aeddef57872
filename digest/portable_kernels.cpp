// The portable block functions with the signatures of kernels.h, over the
// units' own Update: whole blocks into a context whose count stays a multiple
// of the block size, so nothing is buffered.
#include <algorithm>
#include <cstring>

#include "adler32.h"
#include "crc32.h"
#include "kernels.h"
#include "sha1.h"
#include "sha256.h"
#include "sha512.h"

namespace digest {

namespace {

// The units take 32-bit lengths: larger inputs go in pieces of this size,
// a multiple of every block size.
constexpr std::size_t kPiece = std::size_t(1) << 30;

template <class Context, class Word, std::size_t StateWords, std::size_t BlockSize,
          void (*Init)(Context*), void (*Update)(Context*, const void*, std::uint32_t)>
void Blocks(Word* state, const std::uint8_t* blocks, std::size_t count) {
    Context ctx;
    Init(&ctx);
    std::memcpy(ctx.state, state, StateWords * sizeof(Word));
    for (std::size_t left = count * BlockSize; left > 0;) {
        const std::size_t n = std::min(left, kPiece);
        Update(&ctx, blocks, std::uint32_t(n));
        blocks += n;
        left -= n;
    }
    std::memcpy(state, ctx.state, StateWords * sizeof(Word));
}

}  // namespace

void Sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
    Blocks<Sha1Context, std::uint32_t, 5, 64, Sha1Init, Sha1Update>(state, blocks, count);
}

void Sha256BlocksPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
    Blocks<Sha256Context, std::uint32_t, 8, 64, Sha256Init, Sha256Update>(state, blocks, count);
}

void Sha512BlocksPortable(std::uint64_t state[8], const std::uint8_t* blocks, std::size_t count) {
    Blocks<Sha512Context, std::uint64_t, 8, 128, Sha512Init, Sha512Update>(state, blocks, count);
}

std::uint32_t Crc32UpdatePortable(std::uint32_t reg, const std::uint8_t* data, std::size_t length) {
    Crc32Context ctx{reg};
    for (; length > 0;) {
        const std::size_t n = std::min(length, kPiece);
        Crc32Update(&ctx, data, std::uint32_t(n));
        data += n;
        length -= n;
    }
    return ctx.reg;
}

std::uint32_t Adler32UpdatePortable(std::uint32_t adler, const std::uint8_t* data,
                                    std::size_t length) {
    Adler32Context ctx{std::uint16_t(adler), std::uint16_t(adler >> 16)};
    for (; length > 0;) {
        const std::size_t n = std::min(length, kPiece);
        Adler32Update(&ctx, data, std::uint32_t(n));
        data += n;
        length -= n;
    }
    return std::uint32_t(ctx.s2) << 16 | ctx.s1;
}

}  // namespace digest
