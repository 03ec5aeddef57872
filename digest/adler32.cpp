#include "adler32.h"

#include "bytes.h"

namespace digest {

namespace {

constexpr std::uint32_t kModulus = 65521;

// Bytes summed between two reductions: from sums below the modulus, 5376
// bytes of 0xFF raise s2 to 4,037,911,920 at most, still below 2^32.
constexpr std::uint32_t kGroupsPerReduction = 21;
constexpr std::uint32_t kReductionRun = kGroupsPerReduction * 256;

struct Sums {
    std::uint32_t s1, s2;
};

inline void Sum16(Sums& s, const std::uint8_t* p) {
    s.s1 += p[0];  s.s2 += s.s1;
    s.s1 += p[1];  s.s2 += s.s1;
    s.s1 += p[2];  s.s2 += s.s1;
    s.s1 += p[3];  s.s2 += s.s1;
    s.s1 += p[4];  s.s2 += s.s1;
    s.s1 += p[5];  s.s2 += s.s1;
    s.s1 += p[6];  s.s2 += s.s1;
    s.s1 += p[7];  s.s2 += s.s1;
    s.s1 += p[8];  s.s2 += s.s1;
    s.s1 += p[9];  s.s2 += s.s1;
    s.s1 += p[10]; s.s2 += s.s1;
    s.s1 += p[11]; s.s2 += s.s1;
    s.s1 += p[12]; s.s2 += s.s1;
    s.s1 += p[13]; s.s2 += s.s1;
    s.s1 += p[14]; s.s2 += s.s1;
    s.s1 += p[15]; s.s2 += s.s1;
}

inline void Sum64(Sums& s, const std::uint8_t* p) {
    Sum16(s, p);
    Sum16(s, p + 16);
    Sum16(s, p + 32);
    Sum16(s, p + 48);
}

inline void Sum256(Sums& s, const std::uint8_t* p) {
    Sum64(s, p);
    Sum64(s, p + 64);
    Sum64(s, p + 128);
    Sum64(s, p + 192);
}

// Adds the bytes to sums below the modulus and returns them reduced again.
Sums Run(Sums s, const void* data, std::uint32_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (; length >= kReductionRun; length -= kReductionRun) {
        for (std::uint32_t g = 0; g < kGroupsPerReduction; ++g, p += 256) Sum256(s, p);
        s.s1 %= kModulus;
        s.s2 %= kModulus;
    }
    // Fewer than 5376 bytes are left: no reduction needed before the end.
    for (; length >= 256; p += 256, length -= 256) Sum256(s, p);
    for (; length >= 16; p += 16, length -= 16) Sum16(s, p);
    for (; length > 0; --length) {
        s.s1 += *p++;
        s.s2 += s.s1;
    }
    s.s1 %= kModulus;
    s.s2 %= kModulus;
    return s;
}

void Store(std::uint8_t digest[4], Sums s) { detail::StoreBe32(digest, s.s2 << 16 | s.s1); }

}  // namespace

void Adler32Init(Adler32Context* ctx) {
    ctx->s1 = 1;
    ctx->s2 = 0;
}

void Adler32Update(Adler32Context* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    const Sums s = Run({ctx->s1, ctx->s2}, data, length);
    ctx->s1 = std::uint16_t(s.s1);
    ctx->s2 = std::uint16_t(s.s2);
}

void Adler32Final(Adler32Context* ctx, std::uint8_t digest[4]) {
    Store(digest, {ctx->s1, ctx->s2});
    Adler32Init(ctx);
}

// Keeps the sums in locals; no data gives the bytes 00 00 00 01.
void Adler32Calculate(std::uint8_t digest[4], const void* data, std::uint32_t length) {
    Store(digest, Run({1, 0}, data, length));
}

}  // namespace digest
