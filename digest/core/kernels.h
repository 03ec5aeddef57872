// What the processor must offer, and the kernels setting allow (cpu.h), for
// the families' kernels. Each family declares its kernels beside its portable
// code (sha1/sha1_kernels.h, crc/crc_kernels.h, ...); each kernel keeps the
// state exactly as its algorithm's portable block function does, so a
// message may be begun by one and continued by the other. Data may lie at any
// address; a count or length of 0 changes nothing.
#ifndef QUANDREL_DIGEST_KERNELS_H
#define QUANDREL_DIGEST_KERNELS_H

#include "cpu.h"

#ifdef QUANDREL_DIGEST_X86_64

namespace digest {

// The SHA extensions, with SSSE3 and SSE4.1.
inline bool ShaNiUsable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.sha && f.ssse3 && f.sse41;
}

// AVX2 with BMI1 and BMI2.
inline bool Avx2BmiUsable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.avx2 && f.bmi1 && f.bmi2;
}

// Carry-less multiplication on 16-byte vectors (PCLMULQDQ with SSE4.1) and
// on 64-byte vectors (VPCLMULQDQ with AVX-512F, BW and VL).
inline bool ClmulUsable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return f.pclmul && f.sse41;
}
inline bool VclmulUsable() {
    const CpuFeatures& f = StartupCpuFeatures();
    return ClmulUsable() && f.vpclmul && f.avx512f && f.avx512bw && f.avx512vl;
}

inline bool Sse42Usable() { return StartupCpuFeatures().sse42; }
inline bool Ssse3Usable() { return StartupCpuFeatures().ssse3; }
inline bool Avx2Usable() { return StartupCpuFeatures().avx2; }

}  // namespace digest

#endif

#endif
