/*
 * Streams input into BLAKE2b and BLAKE2s through one set of templates. Initialise builds the state
 * from the IV and a parameter word. Absorb keeps the byte count and a one-block buffer and hands
 * whole blocks to the chosen kernel. Finish pads the held block and compresses it as the last one.
 * The Blake2b and Blake2s traits supply block size, word access, counter arithmetic and the kernel
 * call. The state lives in the context as little-endian bytes, so each call loads the eight words
 * into locals and stores them back; Final leaves the context ready for a new message.
 */
#include "blake2.h"

#include <cstring>
#include <iterator>

#include "blake2_constants.h"
#include "blake2_kernels.h"
#include "blake2_rounds.h"
#include "digest/core/bytes.h"

namespace digest {

namespace {

using detail::kBlake2bIv;
using detail::kBlake2sIv;
using detail::LoadLe32;
using detail::LoadLe64;
using detail::StoreLe32;
using detail::StoreLe64;

// The rounds are forced inline, so this is the copy compiled without target options, the same code
// the BMI2 kernels build with RORX.
void Blake2bBlocksPortable(std::uint64_t* h, const std::uint8_t* blocks, std::size_t count,
                           std::uint64_t counterLow, std::uint64_t counterHigh, bool last) {
    detail::Blake2bCompress(h, blocks, count, counterLow, counterHigh, last);
}

void Blake2sBlocksPortable(std::uint32_t* h, const std::uint8_t* blocks, std::size_t count,
                           std::uint64_t counter, bool last) {
    detail::Blake2sCompress(h, blocks, count, counter, last);
}

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<Blake2bBlocks> kBlake2bKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"BMI2", Blake2bBlocksBmi2, Blake2Bmi2Usable},
#endif
    {"portable", Blake2bBlocksPortable, Always},
};
// Compress calls Get on every batch, so the block function used is whatever the slot holds at that
// moment.
KernelSlot<Blake2bBlocks, std::size(kBlake2bKernels)> blake2bKernels(kBlake2bKernels);

// On Intel processors the first entry matches, so the BMI2 kernel is passed over there even when
// BMI2 is usable.
constexpr Kernel<Blake2sBlocks> kBlake2sKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"portable, on Intel", Blake2sBlocksPortable, OnIntel},
    {"BMI2", Blake2sBlocksBmi2, Blake2Bmi2Usable},
#endif
    {"portable", Blake2sBlocksPortable, Always},
};
KernelSlot<Blake2sBlocks, std::size(kBlake2sKernels)> blake2sKernels(kBlake2sKernels);

// The two variants as the shared buffering sees them.
struct Blake2b {
    using Context = Blake2bContext;
    using Word = std::uint64_t;
    static constexpr std::size_t kBlock = 128;
    static constexpr std::size_t kDigest = 64;
    static const Word* Iv() { return kBlake2bIv; }
    static Word Load(const std::uint8_t* p) { return LoadLe64(p); }
    static void Store(std::uint8_t* p, Word w) { StoreLe64(p, w); }
    // The 128-bit count: low and high halves.
    struct Count {
        std::uint64_t low, high;
    };
    static Count LoadCount(const Context* ctx) {
        return {LoadLe64(ctx->count), LoadLe64(ctx->count + 8)};
    }
    static void StoreCount(Context* ctx, Count c) {
        StoreLe64(ctx->count, c.low);
        StoreLe64(ctx->count + 8, c.high);
    }
    // Carries into the high half when the low half wraps: low 2^64-10 plus 16 gives low 6, and 6 <
    // 16 adds one to high.
    static Count Add(Count c, std::uint64_t n) {
        c.low += n;
        c.high += c.low < n;
        return c;
    }
    static bool IsZero(Count c) { return (c.low | c.high) == 0; }
    static void Compress(Word* h, const std::uint8_t* blocks, std::size_t count, Count counter,
                         bool last) {
        blake2bKernels.Get()(h, blocks, count, counter.low, counter.high, last);
    }
};

struct Blake2s {
    using Context = Blake2sContext;
    using Word = std::uint32_t;
    static constexpr std::size_t kBlock = 64;
    static constexpr std::size_t kDigest = 32;
    static const Word* Iv() { return kBlake2sIv; }
    static Word Load(const std::uint8_t* p) { return LoadLe32(p); }
    static void Store(std::uint8_t* p, Word w) { StoreLe32(p, w); }
    struct Count {
        std::uint64_t low;
    };
    static Count LoadCount(const Context* ctx) { return {LoadLe64(ctx->count)}; }
    static void StoreCount(Context* ctx, Count c) { StoreLe64(ctx->count, c.low); }
    // The BLAKE2s count is 64 bits and wraps with no carry.
    static Count Add(Count c, std::uint64_t n) { return {c.low + n}; }
    static bool IsZero(Count c) { return c.low == 0; }
    static void Compress(Word* h, const std::uint8_t* blocks, std::size_t count, Count counter,
                         bool last) {
        blake2sKernels.Get()(h, blocks, count, counter.low, last);
    }
};

// Bytes in the buffer: a whole block is kept back until more data arrives.
template <class V>
std::size_t Buffered(typename V::Count count) {
    // Gives 1 to kBlock once any byte came, never 0 then. With 128-byte blocks a count of 128
    // gives 128 and 129 gives 1, so a full block stays buffered until a later byte shows it is not
    // the last.
    if (V::IsZero(count)) return 0;
    return std::size_t((count.low - 1) % V::kBlock) + 1;
}

template <class V>
void Initialise(typename V::Context* ctx, std::size_t digestLength = V::kDigest) {
    // Parameter block: digest length, no key, fan-out 1, depth 1.
    typename V::Word h[8];
    std::memcpy(h, V::Iv(), sizeof h);
    // Byte 0 of parameter word 0 is the digest length, byte 1 the key length 0, bytes 2 and 3
    // fan-out and depth 1; for a 64-byte BLAKE2b digest the word is 0x01010040.
    h[0] ^= 0x01010000 ^ typename V::Word(digestLength);
    for (int i = 0; i < 8; ++i) V::Store(ctx->state + sizeof h[0] * i, h[i]);
    // The count alone tells Absorb and Finish how much of the buffer holds data; zero means empty.
    std::memset(ctx->count, 0, sizeof ctx->count);
}

template <class V>
void Absorb(typename V::Context* ctx, const void* data, std::size_t length) {
    constexpr std::size_t B = V::kBlock;
    // Returns before the count changes; this also keeps length - 1 below from wrapping.
    if (length == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    const typename V::Count before = V::LoadCount(ctx);
    const std::size_t used = Buffered<V>(before);
    V::StoreCount(ctx, V::Add(before, length));
    // Input that ends exactly at the buffer's end is only copied, so the block it fills stays
    // held: with used 100, up to 28 bytes take this path.
    if (length <= B - used) {
        std::memcpy(ctx->buffer + used, in, length);
        return;
    }

    typename V::Word h[8];
    for (int i = 0; i < 8; ++i) h[i] = V::Load(ctx->state + sizeof h[0] * i);
    // The counter of the next block to compress: the bytes before the
    // buffered ones, plus one block.
    typename V::Count counter = V::Add(before, B - used);
    // The held block is never compressed as last here, because at least one more byte follows it.
    if (used > 0) {
        const std::size_t room = B - used;
        std::memcpy(ctx->buffer + used, in, room);
        V::Compress(h, ctx->buffer, 1, counter, false);
        counter = V::Add(counter, B);
        in += room;
        length -= room;
    }
    // At least one byte stays behind.
    const std::size_t whole = (length - 1) / B;
    if (whole > 0) V::Compress(h, in, whole, counter, false);
    in += whole * B;
    length -= whole * B;
    std::memcpy(ctx->buffer, in, length);
    for (int i = 0; i < 8; ++i) V::Store(ctx->state + sizeof h[0] * i, h[i]);
}

template <class V>
void Finish(typename V::Context* ctx, std::uint8_t* digest, std::size_t digestLength = V::kDigest) {
    const typename V::Count count = V::LoadCount(ctx);
    const std::size_t used = Buffered<V>(count);
    // For an empty message the whole block is zeros and the counter 0.
    std::memset(ctx->buffer + used, 0, V::kBlock - used);
    typename V::Word h[8];
    for (int i = 0; i < 8; ++i) h[i] = V::Load(ctx->state + sizeof h[0] * i);
    // The last counter is the exact byte count, so padding bytes are not counted.
    V::Compress(h, ctx->buffer, 1, count, true);
    std::uint8_t full[V::kDigest];
    for (int i = 0; i < 8; ++i) V::Store(full + sizeof h[0] * i, h[i]);
    // Only the first digestLength bytes are written; the state was set up for that length by
    // Initialise.
    std::memcpy(digest, full, digestLength);
    // Restarts with the same length, so a context begun with InitLength keeps that length for its
    // next message.
    Initialise<V>(ctx, digestLength);
}

}  // namespace

KernelChoice* Blake2bKernels() { return &blake2bKernels; }
KernelChoice* Blake2sKernels() { return &blake2sKernels; }

void Blake2bInit(Blake2bContext* ctx) { Initialise<Blake2b>(ctx); }
void Blake2bUpdate(Blake2bContext* ctx, const void* data, std::uint32_t length) {
    Absorb<Blake2b>(ctx, data, length);
}
void Blake2bFinal(Blake2bContext* ctx, std::uint8_t digest[64]) { Finish<Blake2b>(ctx, digest); }
// The whole message comes in one call, so it is at most 2^32 - 1 bytes.
void Blake2bCalculate(std::uint8_t digest[64], const void* data, std::uint32_t length) {
    Blake2bContext ctx;
    Blake2bInit(&ctx);
    Blake2bUpdate(&ctx, data, length);
    Blake2bFinal(&ctx, digest);
}

void Blake2bInitLength(Blake2bContext* ctx, std::uint32_t digestLength) {
    Initialise<Blake2b>(ctx, digestLength);
}
void Blake2bFinalLength(Blake2bContext* ctx, std::uint8_t* digest, std::uint32_t digestLength) {
    Finish<Blake2b>(ctx, digest, digestLength);
}

void Blake2sInit(Blake2sContext* ctx) { Initialise<Blake2s>(ctx); }
void Blake2sUpdate(Blake2sContext* ctx, const void* data, std::uint32_t length) {
    Absorb<Blake2s>(ctx, data, length);
}
void Blake2sFinal(Blake2sContext* ctx, std::uint8_t digest[32]) { Finish<Blake2s>(ctx, digest); }
void Blake2sCalculate(std::uint8_t digest[32], const void* data, std::uint32_t length) {
    Blake2sContext ctx;
    Blake2sInit(&ctx);
    Blake2sUpdate(&ctx, data, length);
    Blake2sFinal(&ctx, digest);
}

}  // namespace digest
