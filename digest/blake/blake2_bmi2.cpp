// The portable BLAKE2 rounds compiled for processors with BMI2, whose RORX
// rotates a word into another register, saving the copy before each rotation.
#include "blake2_kernels.h"
#include "digest/core/kernel_target.h"

#ifdef QUANDREL_DIGEST_X86_64

#include "blake2_rounds.h"

namespace digest {

QUANDREL_TARGET("bmi2")
void Blake2bBlocksBmi2(std::uint64_t* h, const std::uint8_t* blocks, std::size_t count,
                       std::uint64_t counterLow, std::uint64_t counterHigh, bool last) {
    detail::Blake2bCompress(h, blocks, count, counterLow, counterHigh, last);
}

QUANDREL_TARGET("bmi2")
void Blake2sBlocksBmi2(std::uint32_t* h, const std::uint8_t* blocks, std::size_t count,
                       std::uint64_t counter, bool last) {
    detail::Blake2sCompress(h, blocks, count, counter, last);
}

}  // namespace digest

#endif
