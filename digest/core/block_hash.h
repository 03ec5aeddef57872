// The buffering and padding shared by the hashes whose context record is
// {state words, one block buffer, byte count}: MD5, MD4, SHA-1, SHA-256,
// SHA-384/512, the RIPEMDs, Tiger and Whirlpool (HAVAL shares the
// buffering). Each operation loads the record's fields into locals and stores
// them back, so the record may lie at any address; whole blocks go from the
// caller's memory straight to the block function, only an incomplete block is
// copied into the record.
//
// A hash describes itself to this code with a struct H holding:
//   Context      the record: uint8_t state[], buffer[block], count[8 or 16]
//   Word         std::uint32_t or std::uint64_t, the state's word type
//   kOrder       the byte order of the length field and the digest
//   kPadMarker   the byte that follows the message (0x80; Tiger 0x01)
//   kLengthBytes the length field's size in bytes: 8, 16, or 32 (big-endian
//                only, the bit length in its last 16 bytes)
//   Kernels()    the KernelSlot of its block function
#ifndef QUANDREL_DIGEST_BLOCK_HASH_H
#define QUANDREL_DIGEST_BLOCK_HASH_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bytes.h"

namespace digest::detail {

enum ByteOrder { LittleEndian, BigEndian };

template <class H>
constexpr std::size_t kStateWords = sizeof(H::Context::state) / sizeof(typename H::Word);
template <class H>
constexpr std::size_t kBlockSize = sizeof(H::Context::buffer);

// The byte count: 64 bits, or 128 bits less significant half first.
struct ByteCount {
    std::uint64_t low, high;
};

template <class H>
ByteCount LoadCount(const typename H::Context* ctx) {
    ByteCount count{LoadLe64(ctx->count), 0};
    if constexpr (sizeof ctx->count == 16) count.high = LoadLe64(ctx->count + 8);
    return count;
}

template <class H>
void StoreCount(typename H::Context* ctx, ByteCount count) {
    StoreLe64(ctx->count, count.low);
    if constexpr (sizeof ctx->count == 16) StoreLe64(ctx->count + 8, count.high);
}

template <class H>
void BlockInit(typename H::Context* ctx, const typename H::Word* initial) {
    std::memcpy(ctx->state, initial, sizeof ctx->state);
    std::memset(ctx->count, 0, sizeof ctx->count);
}

template <class H>
void BlockUpdate(typename H::Context* ctx, const void* data, std::size_t length) {
    constexpr std::size_t B = kBlockSize<H>;
    if (length == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    ByteCount count = LoadCount<H>(ctx);
    const std::size_t used = std::size_t(count.low % B);
    count.low += length;
    count.high += count.low < length;  // dropped by 64-bit counts
    StoreCount<H>(ctx, count);
    if (length < B - used) {
        std::memcpy(ctx->buffer + used, in, length);
        return;
    }

    typename H::Word state[kStateWords<H>];
    std::memcpy(state, ctx->state, sizeof state);
    const auto blocks = H::Kernels().Get();
    if (used > 0) {
        const std::size_t room = B - used;
        std::memcpy(ctx->buffer + used, in, room);
        blocks(state, ctx->buffer, 1);
        in += room;
        length -= room;
    }
    const std::size_t whole = length / B;
    if (whole > 0) blocks(state, in, whole);
    in += whole * B;
    length -= whole * B;
    if (length > 0) std::memcpy(ctx->buffer, in, length);
    std::memcpy(ctx->state, state, sizeof state);
}

// Pads with the marker, zeros and the bit length, compresses, writes the first
// `digestSize` bytes of the state words in the hash's byte order, and starts
// the next message from `initial`. The last block stays in the buffer.
template <class H>
void BlockFinal(typename H::Context* ctx, std::uint8_t* digest, std::size_t digestSize,
                const typename H::Word* initial) {
    constexpr std::size_t B = kBlockSize<H>;
    constexpr std::size_t L = H::kLengthBytes;
    constexpr bool big = H::kOrder == BigEndian;
    typename H::Word state[kStateWords<H>];
    std::memcpy(state, ctx->state, sizeof state);
    const auto blocks = H::Kernels().Get();
    const ByteCount count = LoadCount<H>(ctx);
    const std::size_t used = std::size_t(count.low % B);

    std::uint8_t* buffer = ctx->buffer;
    buffer[used] = H::kPadMarker;
    if (used < B - L) {
        std::memset(buffer + used + 1, 0, B - L - used - 1);
    } else {
        std::memset(buffer + used + 1, 0, B - used - 1);
        blocks(state, buffer, 1);
        std::memset(buffer, 0, B - L);
    }
    const std::uint64_t bitsLow = count.low << 3;
    const std::uint64_t bitsHigh = count.high << 3 | count.low >> 61;
    static_assert(L != 32 || big, "a 32-byte length field is big-endian");
    if constexpr (L == 32) std::memset(buffer + B - 32, 0, 16);
    if constexpr (L >= 16) {
        if constexpr (big) {
            StoreBe64(buffer + B - 16, bitsHigh);
        } else {
            StoreLe64(buffer + B - 8, bitsHigh);
        }
    }
    (big ? StoreBe64 : StoreLe64)(buffer + B - (big ? 8 : L), bitsLow);
    blocks(state, buffer, 1);

    std::uint8_t out[sizeof state];
    for (std::size_t i = 0; i < kStateWords<H>; ++i) {
        if constexpr (sizeof(typename H::Word) == 4) {
            (big ? StoreBe32 : StoreLe32)(out + 4 * i, state[i]);
        } else {
            (big ? StoreBe64 : StoreLe64)(out + 8 * i, state[i]);
        }
    }
    std::memcpy(digest, out, digestSize);
    BlockInit<H>(ctx, initial);
}

// Init, one Update, Final on a record in automatic storage.
template <class Context, void (*Init)(Context*),
          void (*Update)(Context*, const void*, std::uint32_t),
          void (*Final)(Context*, std::uint8_t*)>
void CalculateOneShot(std::uint8_t* digest, const void* data, std::uint32_t length) {
    Context ctx;
    Init(&ctx);
    Update(&ctx, data, length);
    Final(&ctx, digest);
}

}  // namespace digest::detail

#endif
