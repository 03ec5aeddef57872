/*
 * Computes CRC-32C with a register kept little-endian in the context. Init sets the register to
 * all ones, Update passes it through the selected register update, Final writes its complement as
 * the digest and restarts the context, and Calculate does the same over one buffer without a
 * context. The slicing-by-eight update here is the fallback kernel.
 */
#include "crc32c.h"

#include <iterator>

#include "digest/core/bytes.h"
#include "crc_reflected.h"
#include "crc_kernels.h"

namespace digest {

namespace {

using detail::LoadLe32;

constexpr std::uint32_t kInitial = 0xffffffff;

constexpr auto kSlices = detail::MakeSlicingTables<std::uint32_t, 8>(kCrc32cPolynomial);

}  // namespace

std::uint32_t Crc32cUpdatePortable(std::uint32_t reg, const std::uint8_t* p, std::size_t length) {
    const auto& t = kSlices.table;
    for (; length >= 8; p += 8, length -= 8) {
        // The 32-bit register covers only the first four of the eight bytes. Byte k of the block
        // looks up table 7 - k, which carries that byte over the 7 - k bytes after it.
        const std::uint32_t low = reg ^ LoadLe32(p), high = LoadLe32(p + 4);
        reg = t[7][low & 0xff] ^ t[6][low >> 8 & 0xff] ^ t[5][low >> 16 & 0xff] ^ t[4][low >> 24] ^
              t[3][high & 0xff] ^ t[2][high >> 8 & 0xff] ^ t[1][high >> 16 & 0xff] ^
              t[0][high >> 24];
    }
    // Leftover bytes, fewer than eight, go one at a time through table 0, the plain one-byte
    // table.
    for (; length > 0; --length) reg = (reg >> 8) ^ t[0][(reg ^ *p++) & 0xff];
    return reg;
}

namespace {

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<ChecksumUpdate> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"VPCLMULQDQ", Crc32cUpdateVclmul, Crc32cVclmulUsable},
    {"PCLMULQDQ", Crc32cUpdateClmul, Crc32cClmulUsable},
    {"SSE4.2", Crc32cUpdateSse42, Sse42Usable},
#endif
    {"portable", Crc32cUpdatePortable, Always},
};
KernelSlot<ChecksumUpdate, std::size(kKernels)> kernels(kKernels);

std::uint32_t Run(std::uint32_t reg, const void* data, std::uint32_t length) {
    return kernels.Get()(reg, static_cast<const std::uint8_t*>(data), length);
}

}  // namespace

KernelChoice* Crc32cKernels() { return &kernels; }

void Crc32cInit(Crc32cContext* ctx) { detail::StoreLe32(ctx->reg, kInitial); }

void Crc32cUpdate(Crc32cContext* ctx, const void* data, std::uint32_t length) {
    if (length == 0) return;
    detail::StoreLe32(ctx->reg, Run(detail::LoadLe32(ctx->reg), data, length));
}

void Crc32cFinal(Crc32cContext* ctx, std::uint8_t digest[4]) {
    detail::StoreLe32(digest, ~detail::LoadLe32(ctx->reg));
    Crc32cInit(ctx);
}

void Crc32cCalculate(std::uint8_t digest[4], const void* data, std::uint32_t length) {
    detail::StoreLe32(digest, ~Run(kInitial, data, length));
}

}  // namespace digest
