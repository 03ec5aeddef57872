// The portable Keccak rounds compiled for processors with BMI1, where chi's
// and-not is one ANDN instead of a NOT and an AND.
#include "digest/core/kernel_target.h"
#include "keccak_kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

#include "keccak_rounds.h"

namespace digest {

QUANDREL_TARGET("bmi")
void KeccakBlocksBmi(std::uint64_t* state, const std::uint8_t* blocks, std::size_t count,
                     std::size_t rate) {
    detail::KeccakAbsorbBlocks(state, blocks, count, rate);
}

}  // namespace digest

#endif
