// HAVAL (Zheng, Pieprzyk, Seberry 1992), version 1, with 3, 4 or 5 passes
// and digests of 128, 160, 192, 224 or 256 bits: rows 20 to 34, 128-byte
// blocks. All fifteen rows share one context layout, InitEx, Update, Final
// and FinalHex; each row's Init stores its pass count and digest size in the
// context, which the shared operations read.
#ifndef QUANDREL_DIGEST_HAVAL_H
#define QUANDREL_DIGEST_HAVAL_H

#include <cstdint>

#include "digest/core/description.h"

namespace digest {

struct HavalContext {
    std::uint8_t state[32];      // the eight chaining words: 32-bit words
    std::uint8_t buffer[128];    // an incomplete block, from its start
    std::uint8_t count[8];       // bytes absorbed since Init, modulo 2^64
    std::uint8_t passes[2];      // 3, 4 or 5: a 16-bit word
    std::uint8_t digestSize[2];  // 16, 20, 24, 28 or 32 bytes: a 16-bit word
};

void HavalInit(HavalContext* ctx, std::uint32_t passes, std::uint32_t digestSize);
// Starts a new message with the pass count and digest size already stored.
void HavalInitEx(HavalContext* ctx);
void HavalUpdate(HavalContext* ctx, const void* data, std::uint32_t length);
// Writes the stored digest size in bytes.
void HavalFinal(HavalContext* ctx, std::uint8_t* digest);
// HavalFinal as hex text, encoded in place in `text` (2 * digest size + 1).
void HavalFinalHex(HavalContext* ctx, char* text, std::int32_t upperCase);
void HavalCalculate(std::uint32_t passes, std::uint32_t digestSize, std::uint8_t* digest,
                    const void* data, std::uint32_t length);
// The block functions of 3, 4 and 5 passes.
KernelChoice* Haval3Kernels();
KernelChoice* Haval4Kernels();
KernelChoice* Haval5Kernels();

// One row's Init and Calculate.
template <std::uint32_t Passes, std::uint32_t DigestSize>
void HavalInitFor(HavalContext* ctx) {
    HavalInit(ctx, Passes, DigestSize);
}
template <std::uint32_t Passes, std::uint32_t DigestSize>
void HavalCalculateFor(std::uint8_t* digest, const void* data, std::uint32_t length) {
    HavalCalculate(Passes, DigestSize, digest, data, length);
}

namespace detail {
// The fifteen variants in row order: by passes, then by digest size.
constexpr std::uint32_t HavalVariant(std::uint32_t passes, std::uint32_t digestSize) {
    return 5 * (passes - 3) + (digestSize - 16) / 4;
}
constexpr AlgorithmId HavalRow(std::uint32_t passes, std::uint32_t digestSize) {
    return 20 + HavalVariant(passes, digestSize);
}
struct HavalNames {
    const char* name;
    const char* commandName;
    const char* tag;
};
inline constexpr HavalNames kHavalNames[15] = {
    {"HAVAL-128/3", "haval128-3", "HAVAL128-3"}, {"HAVAL-160/3", "haval160-3", "HAVAL160-3"},
    {"HAVAL-192/3", "haval192-3", "HAVAL192-3"}, {"HAVAL-224/3", "haval224-3", "HAVAL224-3"},
    {"HAVAL-256/3", "haval256-3", "HAVAL256-3"}, {"HAVAL-128/4", "haval128-4", "HAVAL128-4"},
    {"HAVAL-160/4", "haval160-4", "HAVAL160-4"}, {"HAVAL-192/4", "haval192-4", "HAVAL192-4"},
    {"HAVAL-224/4", "haval224-4", "HAVAL224-4"}, {"HAVAL-256/4", "haval256-4", "HAVAL256-4"},
    {"HAVAL-128/5", "haval128-5", "HAVAL128-5"}, {"HAVAL-160/5", "haval160-5", "HAVAL160-5"},
    {"HAVAL-192/5", "haval192-5", "HAVAL192-5"}, {"HAVAL-224/5", "haval224-5", "HAVAL224-5"},
    {"HAVAL-256/5", "haval256-5", "HAVAL256-5"},
};
}  // namespace detail

// The row of `Passes` passes and a digest of `DigestSize` bytes. Its FinalHex
// (the shared HavalFinalHex) encodes in place; CalculateHex, through a buffer.
template <std::uint32_t Passes, std::uint32_t DigestSize>
inline constexpr AlgorithmDescription HavalAlgorithm =
    detail::Describe<HavalContext, HavalInitFor<Passes, DigestSize>, HavalUpdate, HavalFinal,
                     HavalCalculateFor<Passes, DigestSize>, HavalInitEx>(
        {detail::HavalRow(Passes, DigestSize),
         detail::kHavalNames[detail::HavalVariant(Passes, DigestSize)].name,
         detail::kHavalNames[detail::HavalVariant(Passes, DigestSize)].commandName,
         detail::kHavalNames[detail::HavalVariant(Passes, DigestSize)].tag, DigestSize, 128,
         HexForm::OwnBuffer, /*offersHmac*/ false},
        Passes == 3   ? Haval3Kernels
        : Passes == 4 ? Haval4Kernels
                      : Haval5Kernels);
static_assert(detail::IsRecordOf<HavalContext, 172>(), "HAVAL context must match its table rows");

}  // namespace digest

#endif
