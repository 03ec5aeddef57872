// The processor's instruction-set extensions that the block functions can
// use, detected once at start-up. The environment variable
// QUANDREL_KERNELS=portable clears them all, so the portable code runs.
#ifndef QUANDREL_DIGEST_CPU_H
#define QUANDREL_DIGEST_CPU_H

#if defined(__x86_64__) || defined(_M_X64)
#define QUANDREL_DIGEST_X86_64 1
#endif

namespace digest {

// Each flag is set only when both the processor and the operating system
// support it (the AVX and AVX-512 register state is saved across switches).
struct CpuFeatures {
    bool sse2 = false;  // every x86-64 processor has it
    bool ssse3 = false;
    bool sse41 = false;
    bool sse42 = false;  // the crc32 instruction (CRC-32C)
    bool pclmul = false;
    bool sha = false;
    bool avx2 = false;
    bool bmi1 = false;
    bool bmi2 = false;
    bool avx512f = false;
    bool avx512bw = false;
    bool avx512vl = false;
    bool avx512vbmi = false;
    bool avx512vnni = false;
    bool vpclmul = false;  // carry-less multiply on YMM / ZMM registers
    // Who made the processor, where the fastest of two block functions
    // differs between makers' cores.
    bool intel = false;
    bool amd = false;
};

// What this processor offers, unless `kernelsSetting` (the value of
// QUANDREL_KERNELS, or null when it is not set) is "portable".
CpuFeatures DetectCpuFeatures(const char* kernelsSetting);

// DetectCpuFeatures with the environment's setting, run once on first use.
const CpuFeatures& StartupCpuFeatures();

}  // namespace digest

#endif
