/*
 * Computes XXH3-64 and XXH128 over whole inputs and over streams fed through an Xxh3Context.
 * Inputs of up to 16 bytes and of 17 to 240 bytes go through fixed forms that read every byte
 * against set secret offsets. Longer ones feed 64-byte stripes into eight accumulators through the
 * first usable kernel in kKernels, scrambling after every 16 stripes, then end with one stripe
 * over the last 64 bytes and a merge. Update parks bytes in the context buffer until more than 256
 * would be held, and always leaves at least one byte unaccumulated so Final can still form that
 * last stripe. Each Final writes the digest big-endian, then re-runs Init.
 */
#include "xxh3.h"

#include <cstring>
#include <iterator>

#include "digest/core/bytes.h"
#include "xxh3_kernels.h"

namespace digest {

namespace xxh3 {

// The default secret.
const std::uint8_t kSecret[kSecretSize] = {
    0xb8, 0xfe, 0x6c, 0x39, 0x23, 0xa4, 0x4b, 0xbe, 0x7c, 0x01, 0x81, 0x2c, 0xf7, 0x21, 0xad, 0x1c,
    0xde, 0xd4, 0x6d, 0xe9, 0x83, 0x90, 0x97, 0xdb, 0x72, 0x40, 0xa4, 0xa4, 0xb7, 0xb3, 0x67, 0x1f,
    0xcb, 0x79, 0xe6, 0x4e, 0xcc, 0xc0, 0xe5, 0x78, 0x82, 0x5a, 0xd0, 0x7d, 0xcc, 0xff, 0x72, 0x21,
    0xb8, 0x08, 0x46, 0x74, 0xf7, 0x43, 0x24, 0x8e, 0xe0, 0x35, 0x90, 0xe6, 0x81, 0x3a, 0x26, 0x4c,
    0x3c, 0x28, 0x52, 0xbb, 0x91, 0xc3, 0x00, 0xcb, 0x88, 0xd0, 0x65, 0x8b, 0x1b, 0x53, 0x2e, 0xa3,
    0x71, 0x64, 0x48, 0x97, 0xa2, 0x0d, 0xf9, 0x4e, 0x38, 0x19, 0xef, 0x46, 0xa9, 0xde, 0xac, 0xd8,
    0xa8, 0xfa, 0x76, 0x3f, 0xe3, 0x9c, 0x34, 0x3f, 0xf9, 0xdc, 0xbb, 0xc7, 0xc7, 0x0b, 0x4f, 0x1d,
    0x8a, 0x51, 0xe0, 0x4b, 0xcd, 0xb4, 0x59, 0x31, 0xc8, 0x9f, 0x7e, 0xc9, 0xd9, 0x78, 0x73, 0x64,
    0xea, 0xc5, 0xac, 0x83, 0x34, 0xd3, 0xeb, 0xc3, 0xc5, 0x81, 0xa0, 0xff, 0xfa, 0x13, 0x63, 0xeb,
    0x17, 0x0d, 0xdd, 0x51, 0xb7, 0xf0, 0xda, 0x49, 0xd3, 0x16, 0x55, 0x26, 0x29, 0xd4, 0x68, 0x9e,
    0x2b, 0x16, 0xbe, 0x58, 0x7d, 0x47, 0xa1, 0xfc, 0x8f, 0xf8, 0xb8, 0xd1, 0x7a, 0xd0, 0x31, 0xce,
    0x45, 0xcb, 0x3a, 0x8f, 0x95, 0x16, 0x04, 0x28, 0xaf, 0xd7, 0xfb, 0xca, 0xbb, 0x4b, 0x40, 0x7e,
};

}  // namespace xxh3

namespace {

using detail::LoadLe32;
using detail::LoadLe64;
using xxh3::kSecret;
using xxh3::kSecretSize;
using xxh3::kStripe;
using xxh3::kStripesPerBlock;

// Widened to 64 bits so that products with 64-bit accumulators need no cast; only its low 32 bits
// are nonzero.
constexpr std::uint64_t kPrime32_1 = xxh3::kPrime32_1;
constexpr std::uint64_t kPrime32_2 = 0x85EBCA77;
constexpr std::uint64_t kPrime32_3 = 0xC2B2AE3D;
constexpr std::uint64_t kPrime64_1 = 0x9E3779B185EBCA87;
constexpr std::uint64_t kPrime64_2 = 0xC2B2AE3D27D4EB4F;
constexpr std::uint64_t kPrime64_3 = 0x165667B19E3779F9;
constexpr std::uint64_t kPrime64_4 = 0x85EBCA77C2B2AE63;
constexpr std::uint64_t kPrime64_5 = 0x27D4EB2F165667C5;
constexpr std::uint64_t kPrimeMx1 = 0x165667919E3779F9;
constexpr std::uint64_t kPrimeMx2 = 0x9FB21C651E98DF25;

constexpr std::uint64_t kInitialAcc[8] = {kPrime32_3, kPrime64_1, kPrime64_2, kPrime64_3,
                                          kPrime64_4, kPrime32_2, kPrime64_5, kPrime32_1};

// Inputs up to this long take the short forms, which read all of the input.
constexpr std::size_t kShortMax = 240;
// 256 bytes, four stripes, so a full buffer is flushed in Update as exactly kBufferSize / kStripe
// stripes.
constexpr std::size_t kBufferSize = sizeof(Xxh3Context::buffer);
// The final stripe reads the secret from here; the two merges from these.
constexpr std::size_t kLastStripeSecret = kSecretSize - kStripe - 7;
// With the 192-byte secret these come to 121, 11 and 117. Each merge reads 64 bytes of secret from
// its start, so 11 reads through byte 74 and 117 through byte 180.
constexpr std::size_t kMergeLowSecret = 11;
constexpr std::size_t kMergeHighSecret = kSecretSize - kStripe - 11;

struct Value128 {
    std::uint64_t low, high;
};

// The full 64x64-bit product. Without a 128-bit type the four 32x32 partial products are summed.
// `cross` cannot overflow, since its three terms total at most (2^32-1)^2 + 2(2^32-1) = 2^64-1,
// and its upper half carries into `high`.
inline Value128 Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    const unsigned __int128 product = (unsigned __int128)a * b;
    return {std::uint64_t(product), std::uint64_t(product >> 64)};
#else
    const std::uint64_t aLow = a & 0xffffffff, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffff, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, highLow = aHigh * bLow;
    const std::uint64_t cross = (lowLow >> 32) + (highLow & 0xffffffff) + aLow * bHigh;
    const std::uint64_t high = aHigh * bHigh + (highLow >> 32) + (cross >> 32);
    return {(cross << 32) | (lowLow & 0xffffffff), high};
#endif
}

// The 128-bit product folded to 64 bits.
inline std::uint64_t MultiplyFold(std::uint64_t a, std::uint64_t b) {
    const Value128 product = Multiply(a, b);
    return product.low ^ product.high;
}

// n must be 1 to 63 (1 to 31 for Rotl32), since a shift by the full width is undefined; the calls
// here use 49, 24 and 13.
inline std::uint64_t Rotl64(std::uint64_t x, int n) { return (x << n) | (x >> (64 - n)); }
inline std::uint32_t Rotl32(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline std::uint32_t Swap32(std::uint32_t x) { return __builtin_bswap32(x); }
inline std::uint64_t Swap64(std::uint64_t x) { return __builtin_bswap64(x); }

// Little-endian words from the default secret; offset plus the word size must stay within its 192
// bytes.
inline std::uint64_t Secret64(std::size_t offset) { return LoadLe64(kSecret + offset); }
inline std::uint32_t Secret32(std::size_t offset) { return LoadLe32(kSecret + offset); }

inline std::uint64_t Avalanche(std::uint64_t h) {
    h ^= h >> 37;
    h *= kPrimeMx1;
    return h ^ (h >> 32);
}

// The final mix of XXH64, which the shortest inputs use.
inline std::uint64_t AvalancheXxh64(std::uint64_t h) {
    h ^= h >> 33;
    h *= kPrime64_2;
    h ^= h >> 29;
    h *= kPrime64_3;
    return h ^ (h >> 32);
}

// 16 bytes of input against 16 bytes of the secret.
inline std::uint64_t Mix16(const std::uint8_t* p, std::size_t secret) {
    return MultiplyFold(LoadLe64(p) ^ Secret64(secret), LoadLe64(p + 8) ^ Secret64(secret + 8));
}

// The last, middle and first bytes and the length of a 1 to 3 byte input.
inline std::uint32_t Combine1To3(const std::uint8_t* p, std::size_t length) {
    return std::uint32_t(p[length - 1]) | std::uint32_t(length) << 8 | std::uint32_t(p[0]) << 16 |
           std::uint32_t(p[length >> 1]) << 24;
}

// Both 4 to 8 and 9 to 16 bytes read one word from the start and one from the end, which overlap
// when the input is shorter than two words; at length 4 both 32-bit loads read the same four
// bytes. The empty input hashes secret words alone.
std::uint64_t Short64(const std::uint8_t* p, std::size_t length) {
    if (length == 0) return AvalancheXxh64(Secret64(56) ^ Secret64(64));
    if (length <= 3) {
        return AvalancheXxh64(std::uint64_t(Secret32(0) ^ Secret32(4)) ^ Combine1To3(p, length));
    }
    if (length <= 8) {
        const std::uint64_t combined =
            std::uint64_t(LoadLe32(p + length - 4)) | std::uint64_t(LoadLe32(p)) << 32;
        std::uint64_t h = (Secret64(8) ^ Secret64(16)) ^ combined;
        h ^= Rotl64(h, 49) ^ Rotl64(h, 24);
        h *= kPrimeMx2;
        // The length is added here, since the two overlapping loads alone cannot tell a 5-byte
        // input from a 6-byte one with the same first and last four bytes.
        h ^= (h >> 35) + length;
        h *= kPrimeMx2;
        return h ^ (h >> 28);
    }
    const std::uint64_t low = (Secret64(24) ^ Secret64(32)) ^ LoadLe64(p);
    const std::uint64_t high = (Secret64(40) ^ Secret64(48)) ^ LoadLe64(p + length - 8);
    return Avalanche(length + Swap64(low) + high + MultiplyFold(low, high));
}

// 17 to 240 bytes.
std::uint64_t Medium64(const std::uint8_t* p, std::size_t length) {
    std::uint64_t acc = length * kPrime64_1;
    if (length <= 128) {
        // Pairs of 16 bytes from the start and from the end, meeting in the middle.
        const std::size_t rounds = (length - 1) / 32 + 1;
        // For length 17, one round mixes bytes 0 to 15 at secret 0 and bytes 1 to 16 at secret 16.
        // For length 100, four rounds use secret up to offset 127, and the middle pieces overlap.
        for (std::size_t i = 0; i < rounds; ++i) {
            acc += Mix16(p + 16 * i, 32 * i);
            acc += Mix16(p + length - 16 * i - 16, 32 * i + 16);
        }
    } else {
        // Above 128 bytes the first eight pieces take secret 0 to 127, then comes the avalanche,
        // then each further whole piece takes secret from offset 3 in steps of 16; at length 240
        // that is pieces 8 to 14 at offsets 3 to 99. The last 16 bytes, mixed at secret 119, may
        // repeat bytes already read.
        for (std::size_t i = 0; i < 8; ++i) acc += Mix16(p + 16 * i, 16 * i);
        acc = Avalanche(acc);
        for (std::size_t i = 8; i < length / 16; ++i) acc += Mix16(p + 16 * i, 16 * (i - 8) + 3);
        acc += Mix16(p + length - 16, 119);
    }
    return Avalanche(acc);
}

// Two 16-byte pieces into the two accumulators of the 128-bit form.
inline void MixTwo(std::uint64_t acc[2], const std::uint8_t* first, const std::uint8_t* second,
                   std::size_t secret) {
    // Each accumulator also takes the plain sum of the other piece's two words, so both halves of
    // the result depend on both pieces.
    acc[0] += Mix16(first, secret);
    acc[1] += Mix16(second, secret + 16);
    acc[0] ^= LoadLe64(second) + LoadLe64(second + 8);
    acc[1] ^= LoadLe64(first) + LoadLe64(first + 8);
}

// The same length classes as Short64 with their own secret offsets per half; for 1 to 3 bytes the
// high half reuses the combined word, byte-swapped and rotated by 13.
Value128 Short128(const std::uint8_t* p, std::size_t length) {
    if (length == 0) {
        return {AvalancheXxh64(Secret64(64) ^ Secret64(72)),
                AvalancheXxh64(Secret64(80) ^ Secret64(88))};
    }
    if (length <= 3) {
        const std::uint32_t combined = Combine1To3(p, length);
        const std::uint64_t low = std::uint64_t(Secret32(0) ^ Secret32(4)) ^ combined;
        const std::uint64_t high =
            std::uint64_t(Secret32(8) ^ Secret32(12)) ^ Rotl32(Swap32(combined), 13);
        return {AvalancheXxh64(low), AvalancheXxh64(high)};
    }
    if (length <= 8) {
        const std::uint64_t combined =
            std::uint64_t(LoadLe32(p)) | std::uint64_t(LoadLe32(p + length - 4)) << 32;
        const std::uint64_t value = (Secret64(16) ^ Secret64(24)) ^ combined;
        // The length enters the multiplier as four times the length; for 5 bytes that adds 20 to
        // kPrime64_1.
        const Value128 m = Multiply(value, kPrime64_1 + (std::uint64_t(length) << 2));
        const std::uint64_t high = m.high + (m.low << 1);
        std::uint64_t low = m.low ^ (high >> 3);
        low ^= low >> 35;
        low *= kPrimeMx2;
        low ^= low >> 28;
        return {low, Avalanche(high)};
    }
    const std::uint64_t first = LoadLe64(p), last = LoadLe64(p + length - 8);
    const std::uint64_t value1 = (Secret64(32) ^ Secret64(40)) ^ first ^ last;
    const std::uint64_t value2 = (Secret64(48) ^ Secret64(56)) ^ last;
    const Value128 m = Multiply(value1, kPrime64_1);
    // length - 1 is at most 15 here, so the shift places it in bits 54 to 57 of the low half.
    std::uint64_t low = m.low + (std::uint64_t(length - 1) << 54);
    // value2 + (value2 & 0xffffffff) * (kPrime32_2 - 1) equals value2 with its low 32 bits
    // multiplied by kPrime32_2, modulo 2^64.
    const std::uint64_t high = m.high + value2 + (value2 & 0xffffffff) * (kPrime32_2 - 1);
    low ^= Swap64(high);
    const Value128 m2 = Multiply(low, kPrime64_2);
    return {Avalanche(m2.low), Avalanche(m2.high + high * kPrime64_2)};
}

Value128 Medium128(const std::uint8_t* p, std::size_t length) {
    std::uint64_t acc[2] = {length * kPrime64_1, 0};
    if (length <= 128) {
        // From the innermost pair of 16-byte pieces out to the first and last.
        for (std::size_t i = (length - 1) / 32 + 1; i-- > 0;) {
            MixTwo(acc, p + 16 * i, p + length - 16 * i - 16, 32 * i);
        }
    } else {
        // The first 128 bytes go in as four 32-byte pairs at secret 0 to 127. After both halves
        // are avalanched, each further whole pair uses offset 3 + 32(i-4), which is 3, 35 and 67
        // at length 240. The final call takes the last 32 bytes with the two halves swapped, at
        // secret 103.
        for (std::size_t i = 0; i < 4; ++i) MixTwo(acc, p + 32 * i, p + 32 * i + 16, 32 * i);
        acc[0] = Avalanche(acc[0]);
        acc[1] = Avalanche(acc[1]);
        for (std::size_t i = 4; i < length / 32; ++i) {
            MixTwo(acc, p + 32 * i, p + 32 * i + 16, 32 * (i - 4) + 3);
        }
        MixTwo(acc, p + length - 16, p + length - 32, 103);
    }
    const std::uint64_t low = acc[0] + acc[1];
    const std::uint64_t high = acc[0] * kPrime64_1 + acc[1] * kPrime64_4 + length * kPrime64_2;
    // The high half is negated modulo 2^64.
    return {Avalanche(low), 0 - Avalanche(high)};
}

// One stripe with the secret from `secret` on, and the scramble.
inline void AccumulateStripe(std::uint64_t acc[8], const std::uint8_t* p,
                             const std::uint8_t* secret) {
    // Each lane adds the product of its keyed word's two 32-bit halves to itself. It adds its
    // plain input word to its pair partner, since i ^ 1 maps 0 to 1, 2 to 3 and so on. This
    // matches the in-pair shuffle of the vector kernels.
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t value = LoadLe64(p + 8 * i);
        const std::uint64_t keyed = value ^ LoadLe64(secret + 8 * i);
        acc[i ^ 1] += value;
        acc[i] += (keyed & 0xffffffff) * (keyed >> 32);
    }
}

// Reads the last 64 bytes of the secret from kScrambleOffset, 128, one word per accumulator; the
// multiply keeps the low 64 bits of the product with the 32-bit prime.
inline void Scramble(std::uint64_t acc[8]) {
    for (int i = 0; i < 8; ++i) {
        std::uint64_t a = acc[i];
        a ^= a >> 47;
        a ^= Secret64(xxh3::kScrambleOffset + 8 * i);
        acc[i] = a * kPrime32_1;
    }
}

// Folds the accumulators pairwise against 64 bytes of secret from `secret`, starting from `start`,
// which carries the length.
std::uint64_t Merge(const std::uint64_t acc[8], std::size_t secret, std::uint64_t start) {
    std::uint64_t result = start;
    for (int i = 0; i < 4; ++i) {
        result += MultiplyFold(acc[2 * i] ^ Secret64(secret + 16 * i),
                               acc[2 * i + 1] ^ Secret64(secret + 16 * i + 8));
    }
    return Avalanche(result);
}

std::uint64_t Long64(const std::uint64_t acc[8], std::uint64_t length) {
    return Merge(acc, kMergeLowSecret, length * kPrime64_1);
}

// The high half starts from the complement of length times kPrime64_2 and reads the secret at 117,
// so the two halves differ over the same accumulators.
Value128 Long128(const std::uint64_t acc[8], std::uint64_t length) {
    return {Merge(acc, kMergeLowSecret, length * kPrime64_1),
            Merge(acc, kMergeHighSecret, ~(length * kPrime64_2))};
}

}  // namespace

// stripeInBlock is the first stripe's position in its block, 0 to 15. After position 15 the
// accumulators are scrambled and counting restarts at 0, so a caller must pass back the position
// it had reached, as Update does.
void Xxh3StripesPortable(std::uint64_t acc[8], const std::uint8_t* p, std::size_t count,
                         std::size_t stripeInBlock) {
    std::uint64_t a[8];
    for (int i = 0; i < 8; ++i) a[i] = acc[i];
    for (; count > 0; --count, p += kStripe) {
        // Stripe n of a block reads the secret from 8n, so the 16 positions span bytes 0 to 183.
        AccumulateStripe(a, p, kSecret + xxh3::kSecretAdvance * stripeInBlock);
        if (++stripeInBlock == kStripesPerBlock) {
            Scramble(a);
            stripeInBlock = 0;
        }
    }
    for (int i = 0; i < 8; ++i) acc[i] = a[i];
}

namespace {

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<Xxh3Stripes> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"AVX-512", xxh3::StripesAvx512, xxh3::Avx512Usable},
    {"AVX2", xxh3::StripesAvx2, xxh3::Avx2Usable},
    {"SSE2", xxh3::StripesSse2, xxh3::Sse2Usable},
#endif
    {"portable", Xxh3StripesPortable, Always},
};
// Every accumulation in this file calls whatever kernels.Get() returns; Xxh3Kernels hands out this
// slot.
KernelSlot<Xxh3Stripes, std::size(kKernels)> kernels(kKernels);

// The accumulators over an input longer than kShortMax, all in memory: every
// stripe with a byte after it in order, then the last 64 bytes as the final
// stripe.
void AccumulateWhole(std::uint64_t acc[8], const std::uint8_t* p, std::size_t length) {
    for (int i = 0; i < 8; ++i) acc[i] = kInitialAcc[i];
    // (length - 1) / kStripe leaves out the stripe holding the last byte. Length 241 runs 3
    // stripes over bytes 0 to 191, and the final stripe covers bytes 177 to 240 at secret 121;
    // length 256 runs 3 and ends with bytes 192 to 255.
    kernels.Get()(acc, p, (length - 1) / kStripe, 0);
    AccumulateStripe(acc, p + length - kStripe, kSecret + kLastStripeSecret);
}

// The context as native integers. Load and Store convert it to and from the context's
// little-endian bytes around each call, so the bytes of Xxh3Context do not depend on the host's
// byte order.
struct Stream {
    std::uint64_t acc[8];
    std::uint64_t total;
    std::size_t held;
    std::size_t stripeInBlock;
};

Stream Load(const Xxh3Context* ctx) {
    Stream s;
    for (int i = 0; i < 8; ++i) s.acc[i] = LoadLe64(ctx->acc + 8 * i);
    s.total = LoadLe64(ctx->total);
    s.held = LoadLe32(ctx->held);
    s.stripeInBlock = LoadLe32(ctx->stripeInBlock);
    return s;
}

void Store(Xxh3Context* ctx, const Stream& s) {
    for (int i = 0; i < 8; ++i) detail::StoreLe64(ctx->acc + 8 * i, s.acc[i]);
    detail::StoreLe64(ctx->total, s.total);
    detail::StoreLe32(ctx->held, std::uint32_t(s.held));
    detail::StoreLe32(ctx->stripeInBlock, std::uint32_t(s.stripeInBlock));
}

// The accumulators of a long stream at its end: the held stripes that have a
// byte after them, then the last 64 bytes, which reach back into the
// accumulated bytes kept at the buffer's end when fewer are held.
void AccumulateEnd(const Xxh3Context* ctx, Stream& s) {
    // held is at least 1 in a long stream, since Update always keeps the last byte. With held 100,
    // one stripe covers bytes 0 to 63 and bytes 36 to 99 form the last stripe.
    const std::size_t stripes = (s.held - 1) / kStripe;
    kernels.Get()(s.acc, ctx->buffer, stripes, s.stripeInBlock);
    std::uint8_t last[kStripe];
    const std::uint8_t* lastStripe = ctx->buffer + s.held - kStripe;
    // With fewer than 64 held, the last stripe is the tail of the previous accumulated stripe
    // followed by the held bytes; with held 10, buffer bytes 202 to 255 and then bytes 0 to 9.
    // That tail survives, because fewer than 64 held bytes never reach offset 192.
    if (s.held < kStripe) {
        const std::size_t before = kStripe - s.held;
        std::memcpy(last, ctx->buffer + kBufferSize - before, before);
        std::memcpy(last + before, ctx->buffer, s.held);
        lastStripe = last;
    }
    AccumulateStripe(s.acc, lastStripe, kSecret + kLastStripeSecret);
}

}  // namespace

KernelChoice* Xxh3Kernels() { return &kernels; }

void Xxh3Init(Xxh3Context* ctx) {
    // Total, held and the stripe position start at zero, the accumulators at their initial values.
    Stream s{};
    for (int i = 0; i < 8; ++i) s.acc[i] = kInitialAcc[i];
    Store(ctx, s);
    std::memset(ctx->buffer, 0, sizeof ctx->buffer);
}

void Xxh3Update(Xxh3Context* ctx, const void* data, std::uint32_t length) {
    // An empty update leaves the context, total included, untouched.
    if (length == 0) return;
    const auto* p = static_cast<const std::uint8_t*>(data);
    Stream s = Load(ctx);
    s.total += length;
    std::size_t rest = length;
    // Nothing is accumulated while everything fits. held may reach exactly 256, because flushing
    // waits until more input arrives, keeping the last byte held.
    if (s.held + rest <= kBufferSize) {
        std::memcpy(ctx->buffer + s.held, p, rest);
        s.held += rest;
        Store(ctx, s);
        return;
    }
    // More follows each stripe accumulated here: the last byte is always held.
    const Xxh3Stripes run = kernels.Get();
    if (s.held > 0) {
        // Tops the buffer up to 256 and runs it as four stripes; rest is still at least 1 here,
        // because held + rest exceeded 256.
        const std::size_t fill = kBufferSize - s.held;
        std::memcpy(ctx->buffer + s.held, p, fill);
        p += fill;
        rest -= fill;
        run(s.acc, ctx->buffer, kBufferSize / kStripe, s.stripeInBlock);
        s.stripeInBlock = (s.stripeInBlock + kBufferSize / kStripe) % kStripesPerBlock;
    }
    // (rest - 1) / kStripe again holds back the stripe with the last byte: rest 65 runs one stripe
    // and keeps 1 byte, rest 64 runs none.
    const std::size_t stripes = (rest - 1) / kStripe;
    if (stripes > 0) {
        run(s.acc, p, stripes, s.stripeInBlock);
        s.stripeInBlock = (s.stripeInBlock + stripes) % kStripesPerBlock;
        p += stripes * kStripe;
        rest -= stripes * kStripe;
        // Copies the stripe just accumulated to buffer offset 192 for the reach-back in
        // AccumulateEnd; the at most 64 bytes copied next land at the front and do not overlap it.
        // When no stripe ran here, offset 192 already holds the last stripe of the buffer flushed
        // above.
        std::memcpy(ctx->buffer + kBufferSize - kStripe, p - kStripe, kStripe);
    }
    std::memcpy(ctx->buffer, p, rest);
    s.held = rest;
    Store(ctx, s);
}

void Xxh3_64Final(Xxh3Context* ctx, std::uint8_t digest[8]) {
    Stream s = Load(ctx);
    std::uint64_t value;
    // A total of at most 240 means nothing was ever accumulated and held equals total, so the
    // short forms read the whole input from the buffer.
    if (s.total <= kShortMax) {
        value = s.total <= 16 ? Short64(ctx->buffer, s.held) : Medium64(ctx->buffer, s.held);
    } else {
        AccumulateEnd(ctx, s);
        value = Long64(s.acc, s.total);
    }
    detail::StoreBe64(digest, value);
    // Resets the context, so it can take a new input at once.
    Xxh3Init(ctx);
}

void Xxh128Final(Xxh3Context* ctx, std::uint8_t digest[16]) {
    Stream s = Load(ctx);
    Value128 value;
    if (s.total <= kShortMax) {
        value = s.total <= 16 ? Short128(ctx->buffer, s.held) : Medium128(ctx->buffer, s.held);
    } else {
        AccumulateEnd(ctx, s);
        value = Long128(s.acc, s.total);
    }
    // High half first, each half big-endian.
    detail::StoreBe64(digest, value.high);
    detail::StoreBe64(digest + 8, value.low);
    Xxh3Init(ctx);
}

void Xxh3_64Calculate(std::uint8_t digest[8], const void* data, std::uint32_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint64_t value;
    // The same length classes as the Final paths, chosen here on the input length.
    if (length <= 16) {
        value = Short64(p, length);
    } else if (length <= kShortMax) {
        value = Medium64(p, length);
    } else {
        std::uint64_t acc[8];
        AccumulateWhole(acc, p, length);
        value = Long64(acc, length);
    }
    detail::StoreBe64(digest, value);
}

void Xxh128Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    Value128 value;
    if (length <= 16) {
        value = Short128(p, length);
    } else if (length <= kShortMax) {
        value = Medium128(p, length);
    } else {
        std::uint64_t acc[8];
        AccumulateWhole(acc, p, length);
        value = Long128(acc, length);
    }
    detail::StoreBe64(digest, value.high);
    detail::StoreBe64(digest + 8, value.low);
}

}  // namespace digest
