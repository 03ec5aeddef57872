/*
 * Computes XXH64 with seed 0, either step by step through a context or in one call. Input runs
 * through four 64-bit lanes in 32-byte stripes, using the kernel the slot hands out. Bytes short
 * of a whole stripe wait in the context's buffer. Finish folds the lanes, the total length and
 * that tail into one value, written most significant byte first. Final resets the context
 * afterwards.
 */
#include "xxh64.h"

#include <cstring>
#include <iterator>

#include "digest/core/bytes.h"

namespace digest {

namespace {

using detail::LoadLe32;
using detail::LoadLe64;

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4F;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5;
// One stripe is four 8-byte words, one for each lane.
constexpr std::size_t kStripe = 32;

// n must lie in 1..63, because n = 0 would shift by 64. Every call in this file uses a value in
// that range.
inline std::uint64_t Rotl64(std::uint64_t x, int n) { return (x << n) | (x >> (64 - n)); }

inline std::uint64_t Round(std::uint64_t lane, std::uint64_t input) {
    return Rotl64(lane + input * kPrime2, 31) * kPrime1;
}

// Folds one lane, passed through a round from zero, into the running result.
inline std::uint64_t MergeLane(std::uint64_t h, std::uint64_t lane) {
    return (h ^ Round(0, lane)) * kPrime1 + kPrime4;
}

// The lanes as they start with seed 0.
constexpr std::uint64_t kInitialLanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};

// The value from the lanes (when at least one stripe was absorbed), the total
// length and the bytes after the last whole stripe.
std::uint64_t Finish(const std::uint64_t lanes[4], std::uint64_t total, const std::uint8_t* tail,
                     std::size_t length) {
    std::uint64_t h;
    // Only inputs of at least one stripe ever changed the lanes. A 10-byte input starts from
    // kPrime5, adds 10, then takes one 8-byte step and two 1-byte steps.
    if (total >= kStripe) {
        h = Rotl64(lanes[0], 1) + Rotl64(lanes[1], 7) + Rotl64(lanes[2], 12) + Rotl64(lanes[3], 18);
        for (int i = 0; i < 4; ++i) h = MergeLane(h, lanes[i]);
    } else {
        h = kPrime5;
    }
    h += total;
    // The tail goes in 8-, 4- and 1-byte steps. For example, 13 bytes take one step of each size.
    for (; length >= 8; tail += 8, length -= 8) {
        h = Rotl64(h ^ Round(0, LoadLe64(tail)), 27) * kPrime1 + kPrime4;
    }
    if (length >= 4) {
        h = Rotl64(h ^ std::uint64_t(LoadLe32(tail)) * kPrime1, 23) * kPrime2 + kPrime3;
        tail += 4;
        length -= 4;
    }
    for (; length > 0; ++tail, --length) h = Rotl64(h ^ *tail * kPrime5, 11) * kPrime1;
    // These xor-shifts and multiplies spread each input bit over the whole result.
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    return h ^ (h >> 32);
}

}  // namespace

// The lanes stay in locals for the loop and are written back once. A count of 0 leaves them
// unchanged. p must hold 32 * count bytes.
void Xxh64StripesPortable(std::uint64_t lanes[4], const std::uint8_t* p, std::size_t count) {
    std::uint64_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
    for (; count > 0; --count, p += kStripe) {
        a = Round(a, LoadLe64(p));
        b = Round(b, LoadLe64(p + 8));
        c = Round(c, LoadLe64(p + 16));
        d = Round(d, LoadLe64(p + 24));
    }
    lanes[0] = a;
    lanes[1] = b;
    lanes[2] = c;
    lanes[3] = d;
}

namespace {

// The lane rounds are serial multiplications that vectors do not speed up.
using Xxh64Stripes = void (*)(std::uint64_t*, const std::uint8_t*, std::size_t);
// The table lists a single kernel.
constexpr Kernel<Xxh64Stripes> kKernels[] = {{"portable", Xxh64StripesPortable, Always}};
KernelSlot<Xxh64Stripes, std::size(kKernels)> kernels(kKernels);

// The context keeps the lanes as little-endian bytes, and these two functions convert them to and
// from words.
void LoadLanes(std::uint64_t lanes[4], const Xxh64Context* ctx) {
    for (int i = 0; i < 4; ++i) lanes[i] = LoadLe64(ctx->lanes + 8 * i);
}

void StoreLanes(Xxh64Context* ctx, const std::uint64_t lanes[4]) {
    for (int i = 0; i < 4; ++i) detail::StoreLe64(ctx->lanes + 8 * i, lanes[i]);
}

}  // namespace

KernelChoice* Xxh64Kernels() { return &kernels; }

void Xxh64Init(Xxh64Context* ctx) {
    StoreLanes(ctx, kInitialLanes);
    std::memset(ctx->buffer, 0, sizeof ctx->buffer);
    std::memset(ctx->count, 0, sizeof ctx->count);
}

void Xxh64Update(Xxh64Context* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    const auto* p = static_cast<const std::uint8_t*>(data);
    const std::uint64_t total = LoadLe64(ctx->count);
    // Bytes already buffered equal total mod 32. The count is stored before any early return
    // because the next call derives its own held value from it.
    std::size_t held = std::size_t(total % kStripe);
    detail::StoreLe64(ctx->count, total + length);
    // For example, 6 held plus 20 new bytes is 26, which is under a stripe, so the bytes are only
    // buffered.
    if (held + length < kStripe) {
        std::memcpy(ctx->buffer + held, p, length);
        return;
    }
    const Xxh64Stripes run = kernels.Get();
    std::uint64_t lanes[4];
    LoadLanes(lanes, ctx);
    // With 6 held and 100 new bytes: 26 bytes complete the buffer into one stripe, then 74 remain.
    // That gives 2 direct stripes and 10 buffered bytes, and 106 mod 32 = 10 agrees.
    if (held > 0) {
        const std::size_t fill = kStripe - held;
        std::memcpy(ctx->buffer + held, p, fill);
        run(lanes, ctx->buffer, 1);
        p += fill;
        length -= std::uint32_t(fill);
    }
    const std::size_t stripes = length / kStripe;
    run(lanes, p, stripes);
    StoreLanes(ctx, lanes);
    std::memcpy(ctx->buffer, p + stripes * kStripe, length % kStripe);
}

// The buffer holds exactly total mod 32 bytes, which Finish takes as the tail.
void Xxh64Final(Xxh64Context* ctx, std::uint8_t digest[8]) {
    std::uint64_t lanes[4];
    LoadLanes(lanes, ctx);
    const std::uint64_t total = LoadLe64(ctx->count);
    detail::StoreBe64(digest, Finish(lanes, total, ctx->buffer, std::size_t(total % kStripe)));
    Xxh64Init(ctx);
}

void Xxh64Calculate(std::uint8_t digest[8], const void* data, std::uint32_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint64_t lanes[4] = {kInitialLanes[0], kInitialLanes[1], kInitialLanes[2],
                              kInitialLanes[3]};
    const std::size_t stripes = length / kStripe;
    kernels.Get()(lanes, p, stripes);
    // Under 32 bytes, stripes is 0, so the kernel leaves the lanes alone and Finish starts from
    // kPrime5.
    detail::StoreBe64(digest, Finish(lanes, length, p + stripes * kStripe, length % kStripe));
}

}  // namespace digest
