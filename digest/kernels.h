// Block functions: each absorbs whole blocks (or, for the checksums, any
// number of bytes) into a state held in native-endian words, exactly as the
// row's context keeps it, so a message may be started by one and finished by
// another. Data may sit at any address; a count or length of 0 changes nothing.
//
// The portable ones run everywhere; each other one exists only in x86-64
// builds and may be called only when its CanRun predicate holds for the
// processor's features (cpu.h).
#ifndef QUANDREL_DIGEST_KERNELS_H
#define QUANDREL_DIGEST_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "cpu.h"

namespace digest {

// SHA-1: 64-byte blocks, state H0 to H4.
void Sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
// SHA-256: 64-byte blocks, state H0 to H7.
void Sha256BlocksPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);
// SHA-384 and SHA-512: 128-byte blocks, state H0 to H7.
void Sha512BlocksPortable(std::uint64_t state[8], const std::uint8_t* blocks, std::size_t count);
// CRC-32: the register before the final complement.
std::uint32_t Crc32UpdatePortable(std::uint32_t reg, const std::uint8_t* data, std::size_t length);
// Adler-32: the value s2 << 16 | s1, both sums below 65521 before and after.
std::uint32_t Adler32UpdatePortable(std::uint32_t adler, const std::uint8_t* data,
                                    std::size_t length);

#ifdef QUANDREL_DIGEST_X86_64
// SHA extensions with SSSE3 and SSE4.1.
inline bool CanRunShaNi(const CpuFeatures& f) { return f.sha && f.ssse3 && f.sse41; }
void Sha1BlocksShaNi(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
void Sha256BlocksShaNi(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

// AVX2, BMI1 and BMI2: the message schedule of two blocks at a time in
// vectors.
inline bool CanRunAvx2Bmi(const CpuFeatures& f) { return f.avx2 && f.bmi1 && f.bmi2; }
void Sha512BlocksAvx2(std::uint64_t state[8], const std::uint8_t* blocks, std::size_t count);

// Carry-less multiplication, on 16-byte vectors (PCLMULQDQ with SSE4.1) and
// on 64-byte vectors (VPCLMULQDQ with AVX-512F, BW and VL).
inline bool CanRunClmul(const CpuFeatures& f) { return f.pclmul && f.sse41; }
inline bool CanRunVclmul(const CpuFeatures& f) {
    return CanRunClmul(f) && f.vpclmul && f.avx512f && f.avx512bw && f.avx512vl;
}
std::uint32_t Crc32UpdateClmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);
std::uint32_t Crc32UpdateVclmul(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

inline bool CanRunSsse3(const CpuFeatures& f) { return f.ssse3; }
inline bool CanRunAvx2(const CpuFeatures& f) { return f.avx2; }
std::uint32_t Adler32UpdateSsse3(std::uint32_t adler, const std::uint8_t* data,
                                 std::size_t length);
std::uint32_t Adler32UpdateAvx2(std::uint32_t adler, const std::uint8_t* data, std::size_t length);
#endif

}  // namespace digest

#endif
