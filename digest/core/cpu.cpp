/*
 * Finds which instruction-set extensions both the processor and the operating system allow. On
 * x86-64 it reads cpuid leaves 0, 1 and 7, and, when OSXSAVE is reported, uses xgetbv to learn
 * which register state the system saves; each AVX-family flag needs both its feature bit and that
 * saved state. On other targets, or when the setting is "portable", every flag stays false.
 * StartupCpuFeatures keeps the first result in a function-local static, so every later call
 * returns that same object.
 */
#include "cpu.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef QUANDREL_DIGEST_X86_64
#include <cpuid.h>
#endif

namespace digest {

namespace {

#ifdef QUANDREL_DIGEST_X86_64

struct CpuidLeaf {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// Zeros for a leaf the processor does not have.
CpuidLeaf Cpuid(unsigned leaf, unsigned subleaf) {
    CpuidLeaf r;
    // The query fails for a leaf above the processor's highest one, so an absent leaf reads as
    // zeros and clears every flag taken from it.
    if (!__get_cpuid_count(leaf, subleaf, &r.eax, &r.ebx, &r.ecx, &r.edx)) return CpuidLeaf{};
    return r;
}

bool Bit(unsigned word, int bit) { return (word >> bit & 1) != 0; }

// The register state the operating system saves: only callable when the
// processor reports OSXSAVE. Written out, as this file is no kernel.
std::uint64_t EnabledRegisterState() {
    std::uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return std::uint64_t{high} << 32 | low;
}

CpuFeatures Detect() {
    CpuFeatures f;
    const CpuidLeaf vendor = Cpuid(0, 0);
    char name[12];
    // The vendor name is twelve bytes in ebx, edx, ecx order with no terminator, so it is compared
    // with memcmp rather than as a string.
    std::memcpy(name, &vendor.ebx, 4);
    std::memcpy(name + 4, &vendor.edx, 4);
    std::memcpy(name + 8, &vendor.ecx, 4);
    f.intel = std::memcmp(name, "GenuineIntel", 12) == 0;
    f.amd = std::memcmp(name, "AuthenticAMD", 12) == 0;
    const CpuidLeaf basic = Cpuid(1, 0);
    f.sse2 = Bit(basic.edx, 26);
    f.ssse3 = Bit(basic.ecx, 9);
    f.sse41 = Bit(basic.ecx, 19);
    f.sse42 = Bit(basic.ecx, 20);
    f.pclmul = Bit(basic.ecx, 1);

    // xgetbv may only run when OSXSAVE is reported, which is why bit 27 guards the call; without
    // it the state is 0 and no AVX or AVX-512 flag can be set.
    const std::uint64_t state = Bit(basic.ecx, 27) ? EnabledRegisterState() : 0;
    const bool osYmm = (state & 0x6) == 0x6;             // XMM and upper YMM halves
    const bool osZmm = osYmm && (state & 0xe0) == 0xe0;  // mask registers, ZMM 0-31
    const bool avx = Bit(basic.ecx, 28) && osYmm;

    const CpuidLeaf extended = Cpuid(7, 0);
    f.sha = Bit(extended.ebx, 29);
    f.bmi1 = Bit(extended.ebx, 3);
    f.bmi2 = Bit(extended.ebx, 8);
    f.avx2 = avx && Bit(extended.ebx, 5);
    f.vpclmul = avx && Bit(extended.ecx, 10);
    f.avx512f = osZmm && Bit(extended.ebx, 16);
    f.avx512bw = f.avx512f && Bit(extended.ebx, 30);
    f.avx512vl = f.avx512f && Bit(extended.ebx, 31);
    f.avx512vbmi = f.avx512f && Bit(extended.ecx, 1);
    f.avx512vnni = f.avx512f && Bit(extended.ecx, 11);
    return f;
}

#else

CpuFeatures Detect() { return CpuFeatures{}; }

#endif

}  // namespace

CpuFeatures DetectCpuFeatures(const char* kernelsSetting) {
    if (kernelsSetting != nullptr && std::strcmp(kernelsSetting, "portable") == 0) {
        return CpuFeatures{};
    }
    return Detect();
}

const CpuFeatures& StartupCpuFeatures() {
    static const CpuFeatures features = DetectCpuFeatures(std::getenv("QUANDREL_KERNELS"));
    return features;
}

}  // namespace digest
