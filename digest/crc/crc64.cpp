/*
 * Computes CRC-64/XZ the same way as CRC-32C. Init stores all ones little-endian in the context,
 * Update runs the selected kernel over the bytes, Final writes the complement and restarts the
 * context, and Calculate handles one buffer in one call. The slicing-by-eight update here is the
 * fallback kernel and the reference for the carry-less multiplication ones.
 */
#include "crc64.h"

#include <iterator>

#include "digest/core/bytes.h"
#include "crc_reflected.h"
#include "crc_kernels.h"

namespace digest {

namespace {

using detail::LoadLe64;

constexpr std::uint64_t kInitial = ~std::uint64_t(0);

constexpr auto kSlices = detail::MakeSlicingTables<std::uint64_t, 8>(kCrc64Polynomial);

}  // namespace

std::uint64_t Crc64UpdatePortable(std::uint64_t reg, const std::uint8_t* p, std::size_t length) {
    const auto& t = kSlices.table;
    for (; length >= 8; p += 8, length -= 8) {
        // A 64-bit register spans the whole eight-byte block, so every byte of x indexes a table
        // directly. The first byte uses table 7, which carries it over the seven bytes after it.
        const std::uint64_t x = reg ^ LoadLe64(p);
        reg = t[7][x & 0xff] ^ t[6][x >> 8 & 0xff] ^ t[5][x >> 16 & 0xff] ^ t[4][x >> 24 & 0xff] ^
              t[3][x >> 32 & 0xff] ^ t[2][x >> 40 & 0xff] ^ t[1][x >> 48 & 0xff] ^ t[0][x >> 56];
    }
    for (; length > 0; --length) reg = (reg >> 8) ^ t[0][(reg ^ *p++) & 0xff];
    return reg;
}

namespace {

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<Checksum64Update> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"VPCLMULQDQ", Crc64UpdateVclmul, VclmulUsable},
    {"PCLMULQDQ", Crc64UpdateClmul, ClmulUsable},
#endif
    {"portable", Crc64UpdatePortable, Always},
};
KernelSlot<Checksum64Update, std::size(kKernels)> kernels(kKernels);

std::uint64_t Run(std::uint64_t reg, const void* data, std::uint32_t length) {
    return kernels.Get()(reg, static_cast<const std::uint8_t*>(data), length);
}

}  // namespace

KernelChoice* Crc64Kernels() { return &kernels; }

void Crc64Init(Crc64Context* ctx) { detail::StoreLe64(ctx->reg, kInitial); }

void Crc64Update(Crc64Context* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    detail::StoreLe64(ctx->reg, Run(detail::LoadLe64(ctx->reg), data, length));
}

void Crc64Final(Crc64Context* ctx, std::uint8_t digest[8]) {
    detail::StoreLe64(digest, ~detail::LoadLe64(ctx->reg));
    // Restarting lets the same context be reused for the next message.
    Crc64Init(ctx);
}

void Crc64Calculate(std::uint8_t digest[8], const void* data, std::uint32_t length) {
    detail::StoreLe64(digest, ~Run(kInitial, data, length));
}

}  // namespace digest
