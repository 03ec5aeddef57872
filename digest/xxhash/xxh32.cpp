#include "xxh32.h"

#include <cstring>
#include <iterator>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"

namespace digest {

namespace {

using detail::LoadLe32;

constexpr std::uint32_t kPrime1 = 0x9E3779B1;
constexpr std::uint32_t kPrime2 = 0x85EBCA77;
constexpr std::uint32_t kPrime3 = 0xC2B2AE3D;
constexpr std::uint32_t kPrime4 = 0x27D4EB2F;
constexpr std::uint32_t kPrime5 = 0x165667B1;
constexpr std::size_t kStripe = 16;

inline std::uint32_t Rotl32(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline std::uint32_t Round(std::uint32_t lane, std::uint32_t input) {
    return Rotl32(lane + input * kPrime2, 13) * kPrime1;
}

// The lanes as they start with seed 0.
constexpr std::uint32_t kInitialLanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};

// The value from the lanes (when at least one stripe was absorbed), the total
// length and the bytes after the last whole stripe.
std::uint32_t Finish(const std::uint32_t lanes[4], std::uint64_t total, const std::uint8_t* tail,
                     std::size_t length) {
    std::uint32_t h;
    if (total >= kStripe) {
        h = Rotl32(lanes[0], 1) + Rotl32(lanes[1], 7) + Rotl32(lanes[2], 12) + Rotl32(lanes[3], 18);
    } else {
        h = kPrime5;
    }
    h += std::uint32_t(total);  // the length modulo 2^32
    for (; length >= 4; tail += 4, length -= 4) {
        h = Rotl32(h + LoadLe32(tail) * kPrime3, 17) * kPrime4;
    }
    for (; length > 0; ++tail, --length) h = Rotl32(h + *tail * kPrime5, 11) * kPrime1;
    h ^= h >> 15;
    h *= kPrime2;
    h ^= h >> 13;
    h *= kPrime3;
    return h ^ (h >> 16);
}

}  // namespace

void Xxh32StripesPortable(std::uint32_t lanes[4], const std::uint8_t* p, std::size_t count) {
    std::uint32_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
    for (; count > 0; --count, p += kStripe) {
        a = Round(a, LoadLe32(p));
        b = Round(b, LoadLe32(p + 4));
        c = Round(c, LoadLe32(p + 8));
        d = Round(d, LoadLe32(p + 12));
    }
    lanes[0] = a;
    lanes[1] = b;
    lanes[2] = c;
    lanes[3] = d;
}

namespace {

// Four serial multiply chains: one vector of four lanes waits on its
// multiplies longer than four scalar chains side by side do.
using Xxh32Stripes = void (*)(std::uint32_t*, const std::uint8_t*, std::size_t);
constexpr Kernel<Xxh32Stripes> kKernels[] = {{"portable", Xxh32StripesPortable, Always}};
KernelSlot<Xxh32Stripes, std::size(kKernels)> kernels(kKernels);

// XXH32 as the shared buffering sees it: stripes are its blocks.
struct Xxh32 {
    using Context = Xxh32Context;
    using Word = std::uint32_t;
    static auto& Kernels() { return kernels; }
};

}  // namespace

KernelChoice* Xxh32Kernels() { return &kernels; }

void Xxh32Init(Xxh32Context* ctx) { detail::BlockInit<Xxh32>(ctx, kInitialLanes); }

void Xxh32Update(Xxh32Context* ctx, const void* data, std::uint32_t length) {
    detail::BlockUpdate<Xxh32>(ctx, data, length);
}

void Xxh32Final(Xxh32Context* ctx, std::uint8_t digest[4]) {
    std::uint32_t lanes[4];
    std::memcpy(lanes, ctx->state, sizeof lanes);
    const std::uint64_t total = detail::LoadLe64(ctx->count);
    detail::StoreBe32(digest, Finish(lanes, total, ctx->buffer, std::size_t(total % kStripe)));
    Xxh32Init(ctx);
}

void Xxh32Calculate(std::uint8_t digest[4], const void* data, std::uint32_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint32_t lanes[4] = {kInitialLanes[0], kInitialLanes[1], kInitialLanes[2],
                              kInitialLanes[3]};
    const std::size_t stripes = length / kStripe;
    kernels.Get()(lanes, p, stripes);
    detail::StoreBe32(digest, Finish(lanes, length, p + stripes * kStripe, length % kStripe));
}

}  // namespace digest
