/*
 * Keeps the Keccak sponge's bookkeeping over a block function chosen at run time. The context
 * holds the state as 200 little-endian bytes, so Update and Final load it into 25 lanes, run the
 * chosen function on whole blocks and store it back. The byte count modulo the rate tells how many
 * bytes wait in the buffer.
 */
#include "keccak.h"

#include <cstring>
#include <iterator>

#include "digest/core/bytes.h"
#include "keccak_kernels.h"
#include "keccak_rounds.h"

namespace digest {

namespace {

using detail::LoadLe64;
using detail::StoreLe64;

void KeccakBlocksPortable(std::uint64_t* state, const std::uint8_t* blocks, std::size_t count,
                          std::size_t rate) {
    detail::KeccakAbsorbBlocks(state, blocks, count, rate);
}

// Fastest first; the first one this processor runs is chosen.
constexpr Kernel<KeccakBlocks> kKernels[] = {
#ifdef QUANDREL_DIGEST_X86_64
    {"BMI1", KeccakBlocksBmi, KeccakBmiUsable},
#endif
    {"portable", KeccakBlocksPortable, Always},
};
KernelSlot<KeccakBlocks, std::size(kKernels)> kernels(kKernels);

void LoadState(std::uint64_t (&lanes)[25], const std::uint8_t* state) {
    for (int i = 0; i < 25; ++i) lanes[i] = LoadLe64(state + 8 * i);
}

void StoreState(std::uint8_t* state, const std::uint64_t (&lanes)[25]) {
    for (int i = 0; i < 25; ++i) StoreLe64(state + 8 * i, lanes[i]);
}

}  // namespace

KernelChoice* KeccakKernels() { return &kernels; }

namespace detail {

void KeccakInit(std::uint8_t* state, std::uint8_t* count) {
    std::memset(state, 0, 200);
    std::memset(count, 0, 8);
}

void KeccakUpdate(std::uint8_t* state, std::uint8_t* buffer, std::uint8_t* count, std::size_t rate,
                  const void* data, std::size_t length) {
    if (length == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    const std::uint64_t total = LoadLe64(count);
    const std::size_t used = std::size_t(total % rate);
    StoreLe64(count, total + length);
    // Strictly less: input that exactly fills the block goes on to be absorbed, so the buffer
    // never holds a whole block. With rate 136 and 28 bytes held, 107 more bytes are buffered, but
    // 108 are absorbed.
    if (length < rate - used) {
        std::memcpy(buffer + used, in, length);
        return;
    }

    std::uint64_t lanes[25];
    LoadState(lanes, state);
    const KeccakBlocks blocks = kernels.Get();
    if (used > 0) {
        const std::size_t room = rate - used;
        std::memcpy(buffer + used, in, room);
        blocks(lanes, buffer, 1, rate);
        in += room;
        length -= room;
    }
    const std::size_t whole = length / rate;
    if (whole > 0) blocks(lanes, in, whole, rate);
    in += whole * rate;
    length -= whole * rate;
    if (length > 0) std::memcpy(buffer, in, length);
    StoreState(state, lanes);
}

void KeccakFinal(std::uint8_t* state, std::uint8_t* buffer, std::uint8_t* count, std::size_t rate,
                 std::uint8_t suffix, std::uint8_t* digest, std::size_t size) {
    const std::size_t used = std::size_t(LoadLe64(count) % rate);
    // used is always below the rate, so the suffix fits. When used is rate - 1 the memset clears
    // nothing, and the 0x80 joins the suffix in the same last byte.
    buffer[used] = suffix;
    std::memset(buffer + used + 1, 0, rate - used - 1);
    buffer[rate - 1] |= 0x80;
    std::uint64_t lanes[25];
    LoadState(lanes, state);
    kernels.Get()(lanes, buffer, 1, rate);
    std::uint8_t out[200];
    StoreState(out, lanes);
    std::memcpy(digest, out, size);
    // Zeroing the state and the count leaves the context ready for a new message without another
    // Init.
    KeccakInit(state, count);
}

}  // namespace detail

}  // namespace digest
