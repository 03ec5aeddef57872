// The Keccak-f[1600] permutation of FIPS 202 and the sponge over it that the
// SHA-3 and SHAKE rows share: a context record of the 200-byte state, a
// buffer of one block (the rate) and a byte count, and Update / Final that
// absorb whole blocks through one chosen block function.
#ifndef QUANDREL_DIGEST_KECCAK_H
#define QUANDREL_DIGEST_KECCAK_H

#include <cstddef>
#include <cstdint>

#include "digest/core/kernel_slot.h"

namespace digest {

// XORs each of `count` blocks of `rate` bytes (a multiple of 8, at most 168)
// into the 25 lanes and permutes after each. Lanes are in native word order,
// lane (x, y) at index x + 5y.
using KeccakBlocks = void (*)(std::uint64_t* state, const std::uint8_t* blocks, std::size_t count,
                              std::size_t rate);

KernelChoice* KeccakKernels();

// The sponge record of one rate: the state as its 200 bytes (lanes
// little-endian), an incomplete block from its start, and the bytes absorbed
// since Init modulo 2^64, little-endian.
template <std::size_t Rate>
struct KeccakContext {
    std::uint8_t state[200];
    std::uint8_t buffer[Rate];
    std::uint8_t count[8];
};

namespace detail {

// The untyped sponge: `buffer` holds `rate` bytes and follows the state.
void KeccakInit(std::uint8_t* state, std::uint8_t* count);
void KeccakUpdate(std::uint8_t* state, std::uint8_t* buffer, std::uint8_t* count, std::size_t rate,
                  const void* data, std::size_t length);
// Appends the domain bits `suffix` (with the first padding bit after them)
// and the last padding bit, absorbs the last block, writes `size` bytes
// (at most the rate) and starts a new message.
void KeccakFinal(std::uint8_t* state, std::uint8_t* buffer, std::uint8_t* count, std::size_t rate,
                 std::uint8_t suffix, std::uint8_t* digest, std::size_t size);

}  // namespace detail

}  // namespace digest

#endif
