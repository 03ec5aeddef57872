// The buffering shared by the block hashes whose context has a `buffer` of one
// block and a byte `count` (byte_count.h): whole blocks are compressed straight
// from the caller's memory, only an incomplete block is copied into the context.
#ifndef QUANDREL_DIGEST_BLOCK_BUFFER_H
#define QUANDREL_DIGEST_BLOCK_BUFFER_H

#include <cstdint>
#include <cstring>

#include "byte_count.h"
#include "bytes.h"

namespace digest::detail {

template <std::uint32_t BlockSize, class Context, void (*Compress)(Context*, const std::uint8_t*)>
inline void UpdateBlocks(Context* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    const std::uint32_t used = LowWord(ctx->count) % BlockSize;
    AddBytes(ctx->count, length);
    if (used > 0) {
        const std::uint32_t room = BlockSize - used;
        if (length < room) {
            std::memcpy(ctx->buffer + used, in, length);
            return;
        }
        std::memcpy(ctx->buffer + used, in, room);
        Compress(ctx, ctx->buffer);
        in += room;
        length -= room;
    }
    for (; length >= BlockSize; in += BlockSize, length -= BlockSize) Compress(ctx, in);
    if (length > 0) std::memcpy(ctx->buffer, in, length);
}

// Appends `marker` and zeros up to the last `lengthBytes` of a block, spilling
// into one more block when too little room is left. The caller then writes its
// length field into the tail of `ctx->buffer` and compresses it.
template <std::uint32_t BlockSize, std::uint32_t LengthBytes, class Context,
          void (*Compress)(Context*, const std::uint8_t*)>
inline void PadBlocks(Context* ctx, std::uint8_t marker) {
    constexpr std::uint32_t lengthAt = BlockSize - LengthBytes;
    const std::uint32_t used = LowWord(ctx->count) % BlockSize;
    ctx->buffer[used] = marker;
    if (used < lengthAt) {
        std::memset(ctx->buffer + used + 1, 0, lengthAt - used - 1);
    } else {
        std::memset(ctx->buffer + used + 1, 0, BlockSize - used - 1);
        Compress(ctx, ctx->buffer);
        std::memset(ctx->buffer, 0, lengthAt);
    }
}

enum ByteOrder { LittleEndian, BigEndian };

// The ending of the hashes with 64-byte blocks, a 64-bit length field and
// 32-bit state words: 0x80, zeros and the bit length in the last 8 bytes are
// compressed, the state words become the digest, both in the algorithm's byte
// order, and `Init` starts the next message.
template <ByteOrder Order, class Context, void (*Compress)(Context*, const std::uint8_t*),
          void (*Init)(Context*)>
inline void FinalBlocks64(Context* ctx, std::uint8_t* digest) {
    constexpr bool big = Order == BigEndian;
    const std::uint64_t bits = BitLength(ctx->count);
    PadBlocks<64, 8, Context, Compress>(ctx, 0x80);
    (big ? StoreBe64 : StoreLe64)(ctx->buffer + 56, bits);
    Compress(ctx, ctx->buffer);
    for (std::size_t i = 0; i < sizeof ctx->state / sizeof ctx->state[0]; ++i) {
        (big ? StoreBe32 : StoreLe32)(digest + 4 * i, ctx->state[i]);
    }
    Init(ctx);
}

}  // namespace digest::detail

#endif
