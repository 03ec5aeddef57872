#include "adler32.h"

#include <iterator>

#include "digest/core/bytes.h"
#include "crc_kernels.h"

namespace digest {

namespace {

constexpr std::uint32_t kModulus = 65521;

// Bytes summed between two reductions: from sums below the modulus, 5376
// bytes of 0xFF raise s2 to 4,037,911,920 at most, still below 2^32.
constexpr std::uint32_t kGroupsPerReduction = 21;
constexpr std::uint32_t kReductionRun = kGroupsPerReduction * 256;

// Pins both sums in registers at this point. Without it GCC regroups a whole
// 256-byte stretch into partial sums that spill to the stack, at half the speed.
inline void Settle(std::uint32_t& s1, std::uint32_t& s2) {
#if defined(__GNUC__)
    __asm__("" : "+r"(s1), "+r"(s2));
#else
    (void)s1, (void)s2;
#endif
}

// s1 += byte, s2 += s1 for each byte, sixteen at a time.
inline void Sum16(std::uint32_t& s1, std::uint32_t& s2, const std::uint8_t* p) {
    s1 += p[0];  s2 += s1;
    s1 += p[1];  s2 += s1;
    s1 += p[2];  s2 += s1;
    s1 += p[3];  s2 += s1;
    s1 += p[4];  s2 += s1;
    s1 += p[5];  s2 += s1;
    s1 += p[6];  s2 += s1;
    s1 += p[7];  s2 += s1;
    s1 += p[8];  s2 += s1;
    s1 += p[9];  s2 += s1;
    s1 += p[10]; s2 += s1;
    s1 += p[11]; s2 += s1;
    s1 += p[12]; s2 += s1;
    s1 += p[13]; s2 += s1;
    s1 += p[14]; s2 += s1;
    s1 += p[15]; s2 += s1;
    Settle(s1, s2);
}

inline void Sum64(std::uint32_t& s1, std::uint32_t& s2, const std::uint8_t* p) {
    Sum16(s1, s2, p);
    Sum16(s1, s2, p + 16);
    Sum16(s1, s2, p + 32);
    Sum16(s1, s2, p + 48);
}

inline void Sum256(std::uint32_t& s1, std::uint32_t& s2, const std::uint8_t* p) {
    Sum64(s1, s2, p);
    Sum64(s1, s2, p + 64);
    Sum64(s1, s2, p + 128);
    Sum64(s1, s2, p + 192);
}

}  // namespace

// Adds the bytes to the checksum `value` (s2 << 16 | s1) and returns it.
std::uint32_t Adler32UpdatePortable(std::uint32_t value, const std::uint8_t* p,
                                    std::size_t length) {
    std::uint32_t s1 = value & 0xffff, s2 = value >> 16;
    for (; length >= kReductionRun; length -= kReductionRun) {
        for (std::size_t g = 0; g < kGroupsPerReduction; ++g, p += 256) Sum256(s1, s2, p);
        s1 %= kModulus;
        s2 %= kModulus;
    }
    // Fewer than 5376 bytes are left: no reduction needed before the end.
    for (; length >= 256; p += 256, length -= 256) Sum256(s1, s2, p);
    for (; length >= 16; p += 16, length -= 16) Sum16(s1, s2, p);
    for (; length > 0; --length) {
        s1 += *p++;
        s2 += s1;
    }
    return (s2 % kModulus) << 16 | (s1 % kModulus);
}

namespace {

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<ChecksumUpdate> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"AVX2", Adler32UpdateAvx2, Avx2Usable},
    {"SSSE3", Adler32UpdateSsse3, Ssse3Usable},
#endif
    {"portable", Adler32UpdatePortable, Always},
};
KernelSlot<ChecksumUpdate, std::size(kKernels)> kernels(kKernels);

std::uint32_t Run(std::uint32_t value, const void* data, std::uint32_t length) {
    return kernels.Get()(value, static_cast<const std::uint8_t*>(data), length);
}

// The record holds s1 and s2 as two little-endian 16-bit words, s1 first:
// read as one little-endian word it is the checksum's value s2 << 16 | s1.
std::uint32_t Load(const Adler32Context* ctx) { return detail::LoadLe32(ctx->sums); }

}  // namespace

KernelChoice* Adler32Kernels() { return &kernels; }

void Adler32Init(Adler32Context* ctx) { detail::StoreLe32(ctx->sums, 1); }

void Adler32Update(Adler32Context* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    detail::StoreLe32(ctx->sums, Run(Load(ctx), data, length));
}

void Adler32Final(Adler32Context* ctx, std::uint8_t digest[4]) {
    detail::StoreBe32(digest, Load(ctx));
    Adler32Init(ctx);
}

// Keeps the sums in locals; no data gives the bytes 00 00 00 01.
void Adler32Calculate(std::uint8_t digest[4], const void* data, std::uint32_t length) {
    detail::StoreBe32(digest, Run(1, data, length));
}

}  // namespace digest
