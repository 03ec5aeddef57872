// BLAKE2b with a 64-byte digest (row 44, 128-byte blocks) and BLAKE2s with a
// 32-byte digest (row 45, 64-byte blocks), unkeyed, as RFC 7693 defines them.
// The last block is compressed differently from the others, and which block
// is last is known only at Final: the buffer keeps back a whole block until
// more data arrives.
#ifndef QUANDREL_DIGEST_BLAKE2_H
#define QUANDREL_DIGEST_BLAKE2_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"

namespace digest {

// Compress `count` blocks into the chaining value h. The first block's
// counter is `counter` (bytes of the message up to the end of that block);
// each later block's is one block more. When `last` is set the last of the
// blocks is the message's final block.
using Blake2bBlocks = void (*)(std::uint64_t* h, const std::uint8_t* blocks, std::size_t count,
                               std::uint64_t counterLow, std::uint64_t counterHigh, bool last);
using Blake2sBlocks = void (*)(std::uint32_t* h, const std::uint8_t* blocks, std::size_t count,
                               std::uint64_t counter, bool last);

struct Blake2bContext {
    std::uint8_t state[64];    // h0 to h7: 64-bit words, little-endian
    std::uint8_t buffer[128];  // the bytes not yet compressed: 1 to 128 once any came
    std::uint8_t count[16];    // bytes since Init modulo 2^128, little-endian
};

struct Blake2sContext {
    std::uint8_t state[32];   // h0 to h7: 32-bit words, little-endian
    std::uint8_t buffer[64];  // the bytes not yet compressed: 1 to 64 once any came
    std::uint8_t count[8];    // bytes since Init modulo 2^64, little-endian
};

void Blake2bInit(Blake2bContext* ctx);
void Blake2bUpdate(Blake2bContext* ctx, const void* data, std::uint32_t length);
void Blake2bFinal(Blake2bContext* ctx, std::uint8_t digest[64]);
void Blake2bCalculate(std::uint8_t digest[64], const void* data, std::uint32_t length);
KernelChoice* Blake2bKernels();

// BLAKE2b with a digest of `digestLength` bytes (1 to 64), as b2sum -l asks
// for. The length is part of the parameter block the state starts from, so
// a shorter digest is another function, not a cut 64-byte one. Update is
// Blake2bUpdate; Final writes `digestLength` bytes and starts again with it.
void Blake2bInitLength(Blake2bContext* ctx, std::uint32_t digestLength);
void Blake2bFinalLength(Blake2bContext* ctx, std::uint8_t* digest, std::uint32_t digestLength);

void Blake2sInit(Blake2sContext* ctx);
void Blake2sUpdate(Blake2sContext* ctx, const void* data, std::uint32_t length);
void Blake2sFinal(Blake2sContext* ctx, std::uint8_t digest[32]);
void Blake2sCalculate(std::uint8_t digest[32], const void* data, std::uint32_t length);
KernelChoice* Blake2sKernels();

inline constexpr AlgorithmDescription Blake2bAlgorithm =
    detail::Describe<Blake2bContext, Blake2bInit, Blake2bUpdate, Blake2bFinal, Blake2bCalculate>(
        {44, "BLAKE2b-512", "blake2b", "BLAKE2b", 64, 128, HexForm::InPlace, /*offersHmac*/ true},
        Blake2bKernels);
inline constexpr AlgorithmDescription Blake2sAlgorithm =
    detail::Describe<Blake2sContext, Blake2sInit, Blake2sUpdate, Blake2sFinal, Blake2sCalculate>(
        {45, "BLAKE2s-256", "blake2s", "BLAKE2s", 32, 64, HexForm::InPlace, /*offersHmac*/ true},
        Blake2sKernels);
static_assert(detail::IsRecordOf<Blake2bContext, 208>(), "BLAKE2b context must match its row");
static_assert(detail::IsRecordOf<Blake2sContext, 104>(), "BLAKE2s context must match its row");

}  // namespace digest

#endif
