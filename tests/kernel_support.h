// Every block function of the library with the features it needs, for the
// tests that run each one the processor offers against the portable one and
// the oracles.
#ifndef QUANDREL_TESTS_KERNEL_SUPPORT_H
#define QUANDREL_TESTS_KERNEL_SUPPORT_H

#include <string>
#include <vector>

#include "digest/kernels.h"

namespace kernels {

// One implementation of a block function: a name for failure messages, a predicate asked with the
// features this processor reports, and the function itself.
template <class Function>
struct Kernel {
    std::string name;
    bool (*canRun)(const digest::CpuFeatures&);
    Function function;
};

using Blocks32 = void (*)(std::uint32_t*, const std::uint8_t*, std::size_t);
using Blocks64 = void (*)(std::uint64_t*, const std::uint8_t*, std::size_t);
using Checksum = std::uint32_t (*)(std::uint32_t, const std::uint8_t*, std::size_t);

// The fast ones of an algorithm that this processor can run, the portable
// one last.
template <class Function>
std::vector<Kernel<Function>> Runnable(const std::vector<Kernel<Function>>& all) {
    // Features are detected once per call, and every kernel's predicate is asked against them; the
    // kernels kept stay in the order of `all`.
    const digest::CpuFeatures features = digest::DetectCpuFeatures(nullptr);
    std::vector<Kernel<Function>> runnable;
    for (const auto& kernel : all) {
        if (kernel.canRun(features)) runnable.push_back(kernel);
    }
    return runnable;
}

// The predicate of each portable kernel, so no list that Runnable returns is ever empty.
inline bool Always(const digest::CpuFeatures&) { return true; }

// On x86-64 builds, the SHA-extensions kernel and then the portable one; elsewhere only the
// portable one. Each takes the state words, the data and a count of whole blocks.
inline std::vector<Kernel<Blocks32>> Sha1Kernels() {
    return Runnable<Blocks32>({
#ifdef QUANDREL_DIGEST_X86_64
        {"SHA extensions", digest::CanRunShaNi, digest::Sha1BlocksShaNi},
#endif
        {"portable", Always, digest::Sha1BlocksPortable},
    });
}

inline std::vector<Kernel<Blocks32>> Sha256Kernels() {
    return Runnable<Blocks32>({
#ifdef QUANDREL_DIGEST_X86_64
        {"SHA extensions", digest::CanRunShaNi, digest::Sha256BlocksShaNi},
#endif
        {"portable", Always, digest::Sha256BlocksPortable},
    });
}

// These kernels serve SHA-384 as well; the tests give them SHA-384's initial state and keep fewer
// words of the result.
inline std::vector<Kernel<Blocks64>> Sha512Kernels() {
    return Runnable<Blocks64>({
#ifdef QUANDREL_DIGEST_X86_64
        {"AVX2", digest::CanRunAvx2Bmi, digest::Sha512BlocksAvx2},
#endif
        {"portable", Always, digest::Sha512BlocksPortable},
    });
}

// Kernels are listed widest first, with the portable one last. The tests complement the running
// value before and after each call to compare with zlib.
inline std::vector<Kernel<Checksum>> Crc32Kernels() {
    return Runnable<Checksum>({
#ifdef QUANDREL_DIGEST_X86_64
        {"VPCLMULQDQ", digest::CanRunVclmul, digest::Crc32UpdateVclmul},
        {"PCLMULQDQ", digest::CanRunClmul, digest::Crc32UpdateClmul},
#endif
        {"portable", Always, digest::Crc32UpdatePortable},
    });
}

// The Adler-32 value is passed and returned as zlib's is, with no complement.
inline std::vector<Kernel<Checksum>> Adler32Kernels() {
    return Runnable<Checksum>({
#ifdef QUANDREL_DIGEST_X86_64
        {"AVX2", digest::CanRunAvx2, digest::Adler32UpdateAvx2},
        {"SSSE3", digest::CanRunSsse3, digest::Adler32UpdateSsse3},
#endif
        {"portable", Always, digest::Adler32UpdatePortable},
    });
}

}  // namespace kernels

#endif
