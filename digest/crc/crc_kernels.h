// CRC-32, CRC-32C, CRC-64 and Adler-32 for processors with instruction-set
// extensions.
#ifndef QUANDREL_DIGEST_CRC_KERNELS_H
#define QUANDREL_DIGEST_CRC_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "digest/core/kernels.h"

#ifdef QUANDREL_DIGEST_X86_64

namespace digest {

// CRC-32 by carry-less multiplication, on 16-byte vectors (ClmulUsable) and
// on 64-byte vectors (VclmulUsable).
std::uint32_t Crc32UpdateClmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);
std::uint32_t Crc32UpdateVclmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

// CRC-32C with SSE4.2's crc32 instruction, three streams at once; and folded
// by carry-less multiplication on 16- and 64-byte vectors, the crc32
// instruction taking the last bytes.
inline bool Crc32cClmulUsable() { return ClmulUsable() && Sse42Usable(); }
inline bool Crc32cVclmulUsable() { return VclmulUsable() && Sse42Usable(); }
std::uint32_t Crc32cUpdateSse42(std::uint32_t reg, const std::uint8_t* data, std::size_t length);
std::uint32_t Crc32cUpdateClmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);
std::uint32_t Crc32cUpdateVclmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

// CRC-64/XZ folded by carry-less multiplication on 16- and 64-byte vectors.
std::uint64_t Crc64UpdateClmul(std::uint64_t reg, const std::uint8_t* data, std::size_t length);
std::uint64_t Crc64UpdateVclmul(std::uint64_t reg, const std::uint8_t* data, std::size_t length);

// Adler-32 with SSSE3 and with AVX2.
std::uint32_t Adler32UpdateSsse3(std::uint32_t adler, const std::uint8_t* data, std::size_t length);
std::uint32_t Adler32UpdateAvx2(std::uint32_t adler, const std::uint8_t* data, std::size_t length);

}  // namespace digest

#endif

#endif
