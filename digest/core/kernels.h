// Block functions for processors with instruction-set extensions, each beside
// the test that it may run: what the processor offers and the kernels setting
// allow (cpu.h). Each keeps the state exactly as its algorithm's portable
// block function does, so a message may be begun by one and continued by the
// other. Data may lie at any address; a count or length of 0 changes nothing.
#ifndef QUANDREL_DIGEST_KERNELS_H
#define QUANDREL_DIGEST_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "cpu.h"

#ifdef QUANDREL_DIGEST_X86_64

namespace digest {

// SHA-1 and SHA-256 with the SHA extensions, SSSE3 and SSE4.1.
inline bool ShaNiUsable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.sha && f.ssse3 && f.sse41;
}
void Sha1BlocksShaNi(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
void Sha256BlocksShaNi(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

// SHA-384/512 with AVX2, BMI1 and BMI2: the message schedule of two blocks at
// a time in vectors.
inline bool Avx2BmiUsable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.avx2 && f.bmi1 && f.bmi2;
}
void Sha512BlocksAvx2(std::uint64_t state[8], const std::uint8_t* blocks, std::size_t count);

// CRC-32 by carry-less multiplication, on 16-byte vectors (PCLMULQDQ with
// SSE4.1) and on 64-byte vectors (VPCLMULQDQ with AVX-512F, BW and VL).
inline bool ClmulUsable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.pclmul && f.sse41;
}
inline bool VclmulUsable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return ClmulUsable() && f.vpclmul && f.avx512f && f.avx512bw && f.avx512vl;
}
std::uint32_t Crc32UpdateClmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);
std::uint32_t Crc32UpdateVclmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

// CRC-32C with SSE4.2's crc32 instruction, three streams at once; and folded
// by carry-less multiplication on 16- and 64-byte vectors, the crc32
// instruction taking the last bytes.
inline bool Sse42Usable() { return StartupCpuFeatures().sse42; }
inline bool Crc32cClmulUsable() { return ClmulUsable() && Sse42Usable(); }
inline bool Crc32cVclmulUsable() { return VclmulUsable() && Sse42Usable(); }
std::uint32_t Crc32cUpdateSse42(std::uint32_t reg, const std::uint8_t* data, std::size_t length);
std::uint32_t Crc32cUpdateClmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);
std::uint32_t Crc32cUpdateVclmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

// CRC-64/XZ folded by carry-less multiplication on 16- and 64-byte vectors.
std::uint64_t Crc64UpdateClmul(std::uint64_t reg, const std::uint8_t* data, std::size_t length);
std::uint64_t Crc64UpdateVclmul(std::uint64_t reg, const std::uint8_t* data, std::size_t length);

// Adler-32 with SSSE3 and with AVX2.
inline bool Ssse3Usable() { return StartupCpuFeatures().ssse3; }
inline bool Avx2Usable() { return StartupCpuFeatures().avx2; }
std::uint32_t Adler32UpdateSsse3(std::uint32_t adler, const std::uint8_t* data, std::size_t length);
std::uint32_t Adler32UpdateAvx2(std::uint32_t adler, const std::uint8_t* data, std::size_t length);

}  // namespace digest

#endif

#endif
