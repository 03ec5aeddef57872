// SHA-1 block functions for processors with instruction-set extensions.
#ifndef QUANDREL_DIGEST_SHA1_KERNELS_H
#define QUANDREL_DIGEST_SHA1_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "digest/core/kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

namespace digest {

// With the SHA extensions (ShaNiUsable).
void Sha1BlocksShaNi(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);

}  // namespace digest

#endif

#endif
