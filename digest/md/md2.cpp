#include "md2.h"

#include <cstring>

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"

namespace digest {

namespace {

// The permutation of 0 to 255 that RFC 1319 derives from the digits of pi.
const std::uint8_t kSubstitution[256] = {
    0x29, 0x2e, 0x43, 0xc9, 0xa2, 0xd8, 0x7c, 0x01, 0x3d, 0x36, 0x54, 0xa1, 0xec, 0xf0, 0x06, 0x13,
    0x62, 0xa7, 0x05, 0xf3, 0xc0, 0xc7, 0x73, 0x8c, 0x98, 0x93, 0x2b, 0xd9, 0xbc, 0x4c, 0x82, 0xca,
    0x1e, 0x9b, 0x57, 0x3c, 0xfd, 0xd4, 0xe0, 0x16, 0x67, 0x42, 0x6f, 0x18, 0x8a, 0x17, 0xe5, 0x12,
    0xbe, 0x4e, 0xc4, 0xd6, 0xda, 0x9e, 0xde, 0x49, 0xa0, 0xfb, 0xf5, 0x8e, 0xbb, 0x2f, 0xee, 0x7a,
    0xa9, 0x68, 0x79, 0x91, 0x15, 0xb2, 0x07, 0x3f, 0x94, 0xc2, 0x10, 0x89, 0x0b, 0x22, 0x5f, 0x21,
    0x80, 0x7f, 0x5d, 0x9a, 0x5a, 0x90, 0x32, 0x27, 0x35, 0x3e, 0xcc, 0xe7, 0xbf, 0xf7, 0x97, 0x03,
    0xff, 0x19, 0x30, 0xb3, 0x48, 0xa5, 0xb5, 0xd1, 0xd7, 0x5e, 0x92, 0x2a, 0xac, 0x56, 0xaa, 0xc6,
    0x4f, 0xb8, 0x38, 0xd2, 0x96, 0xa4, 0x7d, 0xb6, 0x76, 0xfc, 0x6b, 0xe2, 0x9c, 0x74, 0x04, 0xf1,
    0x45, 0x9d, 0x70, 0x59, 0x64, 0x71, 0x87, 0x20, 0x86, 0x5b, 0xcf, 0x65, 0xe6, 0x2d, 0xa8, 0x02,
    0x1b, 0x60, 0x25, 0xad, 0xae, 0xb0, 0xb9, 0xf6, 0x1c, 0x46, 0x61, 0x69, 0x34, 0x40, 0x7e, 0x0f,
    0x55, 0x47, 0xa3, 0x23, 0xdd, 0x51, 0xaf, 0x3a, 0xc3, 0x5c, 0xf9, 0xce, 0xba, 0xc5, 0xea, 0x26,
    0x2c, 0x53, 0x0d, 0x6e, 0x85, 0x28, 0x84, 0x09, 0xd3, 0xdf, 0xcd, 0xf4, 0x41, 0x81, 0x4d, 0x52,
    0x6a, 0xdc, 0x37, 0xc8, 0x6c, 0xc1, 0xab, 0xfa, 0x24, 0xe1, 0x7b, 0x08, 0x0c, 0xbd, 0xb1, 0x4a,
    0x78, 0x88, 0x95, 0x8b, 0xe3, 0x63, 0xe8, 0x6d, 0xe9, 0xcb, 0xd5, 0xfe, 0x3b, 0x00, 0x1d, 0x39,
    0xf2, 0xef, 0xb7, 0x0e, 0x66, 0x58, 0xd0, 0xe4, 0xa6, 0x77, 0x72, 0xf8, 0xeb, 0x75, 0x4b, 0x0a,
    0x31, 0x44, 0x50, 0xb4, 0x8f, 0xed, 0x1f, 0x1a, 0xdb, 0x99, 0x8d, 0x33, 0x9f, 0x11, 0x83, 0x14,
};

#define EACH_OF_16(M) \
    M(0) M(1) M(2) M(3) M(4) M(5) M(6) M(7) M(8) M(9) M(10) M(11) M(12) M(13) M(14) M(15)

// The working array X lives in 48 locals: s (state), b (block), m (mixed).
#define LOAD(j)                                   \
    std::uint32_t s##j = ctx->x[j];               \
    std::uint32_t b##j = ctx->x[16 + j];          \
    std::uint32_t m##j = s##j ^ b##j;

// Checksum byte j absorbs block byte j, chained through l.
#define CHECKSUM(j) l = ctx->checksum[j] ^= kSubstitution[b##j ^ l];

// One byte step: X[k] ^= S[t], t = X[k].
#define STEP(v) t = v ^= kSubstitution[t];
#define STEPS_S STEP(s0) STEP(s1) STEP(s2) STEP(s3) STEP(s4) STEP(s5) STEP(s6) STEP(s7) \
                STEP(s8) STEP(s9) STEP(s10) STEP(s11) STEP(s12) STEP(s13) STEP(s14) STEP(s15)
#define STEPS_B STEP(b0) STEP(b1) STEP(b2) STEP(b3) STEP(b4) STEP(b5) STEP(b6) STEP(b7) \
                STEP(b8) STEP(b9) STEP(b10) STEP(b11) STEP(b12) STEP(b13) STEP(b14) STEP(b15)
#define STEPS_M STEP(m0) STEP(m1) STEP(m2) STEP(m3) STEP(m4) STEP(m5) STEP(m6) STEP(m7) \
                STEP(m8) STEP(m9) STEP(m10) STEP(m11) STEP(m12) STEP(m13) STEP(m14) STEP(m15)
// One of the 18 rounds over all 48 bytes of X.
#define ROUND(j) STEPS_S STEPS_B STEPS_M t = (t + j) & 0xff;

#define STORE(j) ctx->x[j] = std::uint8_t(s##j);

// Compresses the block that stands in the block buffer. Only the state is
// written back: the next block overwrites the block buffer and the mixed
// block anyway. The last block of a message, the checksum itself, leaves the
// checksum alone.
template <bool UpdateChecksum>
void Transform(Md2Context* ctx) {
    EACH_OF_16(LOAD)
    if constexpr (UpdateChecksum) {
        std::uint8_t l = ctx->checksum[15];
        EACH_OF_16(CHECKSUM)
    }
    std::uint32_t t = 0;
    ROUND(0) ROUND(1) ROUND(2) ROUND(3) ROUND(4) ROUND(5) ROUND(6) ROUND(7) ROUND(8)
    ROUND(9) ROUND(10) ROUND(11) ROUND(12) ROUND(13) ROUND(14) ROUND(15) ROUND(16)
    ROUND(17)
    EACH_OF_16(STORE)
}

#undef EACH_OF_16
#undef LOAD
#undef CHECKSUM
#undef STEP
#undef STEPS_S
#undef STEPS_B
#undef STEPS_M
#undef ROUND
#undef STORE

}  // namespace

void Md2Init(Md2Context* ctx) { std::memset(ctx, 0, sizeof *ctx); }

// Every block passes through the block buffer, which is part of X.
void Md2Update(Md2Context* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::uint8_t* block = ctx->x + 16;
    std::uint32_t fill = detail::LoadLe32(ctx->fill);
    std::uint32_t need = 16 - fill;
    while (length >= need) {
        std::memcpy(block + fill, in, need);
        in += need;
        length -= need;
        Transform<true>(ctx);
        fill = 0;
        need = 16;
    }
    std::memcpy(block + fill, in, length);
    detail::StoreLe32(ctx->fill, fill + length);
}

void Md2Final(Md2Context* ctx, std::uint8_t digest[16]) {
    std::uint8_t* block = ctx->x + 16;
    const std::uint32_t fill = detail::LoadLe32(ctx->fill);
    const std::uint32_t pad = 16 - fill;  // 1 to 16 bytes, each of value pad
    std::memset(block + fill, int(pad), pad);
    Transform<true>(ctx);
    std::memcpy(block, ctx->checksum, 16);
    Transform<false>(ctx);
    std::memcpy(digest, ctx->x, 16);
    Md2Init(ctx);
}

void Md2Calculate(std::uint8_t digest[16], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<Md2Context, Md2Init, Md2Update, Md2Final>(digest, data, length);
}

}  // namespace digest
