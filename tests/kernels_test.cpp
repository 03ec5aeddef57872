// The processor feature detection, and every block function this processor
// can run against the portable one: random states, lengths around the block,
// fold and reduction boundaries, data at every offset 0 to 63, and messages
// begun by one function and continued by another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "kernel_support.h"

namespace {

using digest::CpuFeatures;
using digest::DetectCpuFeatures;
using kernels::Kernel;

// Lists the thirteen flags in a fixed order, so one EXPECT_EQ compares them all and prints each
// side on a mismatch.
std::vector<bool> Flags(const CpuFeatures& f) {
    return {f.ssse3, f.sse41, f.pclmul, f.sha, f.avx2, f.bmi1, f.bmi2, f.avx512f, f.avx512bw,
            f.avx512vl, f.avx512vbmi, f.avx512vnni, f.vpclmul};
}

TEST(CpuFeatures, PortableSettingClearsEveryFeature) {
    // The "portable" setting must give exactly the flags of a value-initialized CpuFeatures.
    EXPECT_EQ(Flags(DetectCpuFeatures("portable")), Flags(CpuFeatures{}));
    // Any other setting detects.
    EXPECT_EQ(Flags(DetectCpuFeatures("")), Flags(DetectCpuFeatures(nullptr)));
    EXPECT_EQ(Flags(DetectCpuFeatures("fast")), Flags(DetectCpuFeatures(nullptr)));
}

TEST(CpuFeatures, StartupFeaturesFollowTheEnvironment) {
    // std::getenv gives null when the variable is unset, which DetectCpuFeatures accepts as no
    // setting.
    const char* setting = std::getenv("QUANDREL_KERNELS");
    EXPECT_EQ(Flags(digest::StartupCpuFeatures()), Flags(DetectCpuFeatures(setting)));
    // Equal addresses show that StartupCpuFeatures returns a reference to one object, the same on
    // every call.
    EXPECT_EQ(&digest::StartupCpuFeatures(), &digest::StartupCpuFeatures());
}

#if defined(QUANDREL_DIGEST_X86_64) && defined(__GNUC__) && !defined(__clang__)
// The compiler's run-time library detects the same extensions on its own.
TEST(CpuFeatures, AgreesWithTheCompilerRuntime) {
    // Initializes GCC's processor model data, which the __builtin_cpu_supports queries below read.
    __builtin_cpu_init();
    const CpuFeatures f = DetectCpuFeatures(nullptr);
    EXPECT_EQ(f.ssse3, bool(__builtin_cpu_supports("ssse3")));
    EXPECT_EQ(f.sse41, bool(__builtin_cpu_supports("sse4.1")));
    EXPECT_EQ(f.pclmul, bool(__builtin_cpu_supports("pclmul")));
    EXPECT_EQ(f.sha, bool(__builtin_cpu_supports("sha")));
    EXPECT_EQ(f.avx2, bool(__builtin_cpu_supports("avx2")));
    // The compiler's runtime calls BMI1 "bmi".
    EXPECT_EQ(f.bmi1, bool(__builtin_cpu_supports("bmi")));
    EXPECT_EQ(f.bmi2, bool(__builtin_cpu_supports("bmi2")));
    EXPECT_EQ(f.avx512f, bool(__builtin_cpu_supports("avx512f")));
    EXPECT_EQ(f.avx512bw, bool(__builtin_cpu_supports("avx512bw")));
    EXPECT_EQ(f.avx512vl, bool(__builtin_cpu_supports("avx512vl")));
    EXPECT_EQ(f.avx512vbmi, bool(__builtin_cpu_supports("avx512vbmi")));
    EXPECT_EQ(f.avx512vnni, bool(__builtin_cpu_supports("avx512vnni")));
    EXPECT_EQ(f.vpclmul, bool(__builtin_cpu_supports("vpclmulqdq")));
}
#endif

// Keeps the low 8 bits of each generator output, so a seeded generator always yields the same
// bytes.
std::vector<std::uint8_t> RandomBytes(std::mt19937& rng, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = std::uint8_t(rng());
    return bytes;
}

// Block functions: `Words` state words of `Word`, blocks of `BlockSize`.
template <class Word, std::size_t Words, std::size_t BlockSize>
void CheckBlockKernels(const std::vector<Kernel<void (*)(Word*, const std::uint8_t*, std::size_t)>>&
                           kernels) {
    // The list's last entry is the reference, so each list must end with the portable function;
    // that entry is also checked against itself.
    const auto& portable = kernels.back();
    // Each algorithm gets its own fixed seed: 320 for SHA-1, 512 for SHA-256 and 1024 for SHA-512.
    std::mt19937 rng(Words * BlockSize);
    // The largest case, 39 blocks at offset 63, ends at byte 63 + 39 * BlockSize, inside the 64 +
    // 40 * BlockSize bytes.
    const std::vector<std::uint8_t> data = RandomBytes(rng, 64 + 40 * BlockSize);
    const std::size_t counts[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 39};
    for (const auto& kernel : kernels) {
        SCOPED_TRACE(kernel.name);
        // Moving the start through 64 consecutive addresses gives every alignment the input can
        // have relative to a 64-byte boundary.
        for (std::size_t offset = 0; offset < 64; ++offset) {
            for (std::size_t count : counts) {
                Word expected[Words], actual[Words];
                // Both copies start from the same random words, so any difference comes from the
                // block functions alone.
                for (std::size_t i = 0; i < Words; ++i) expected[i] = actual[i] = Word(rng());
                const std::uint8_t* blocks = data.data() + offset;
                portable.function(expected, blocks, count);
                kernel.function(actual, blocks, count);
                ASSERT_EQ(std::memcmp(expected, actual, sizeof expected), 0)
                    << "offset " << offset << ", " << count << " blocks";
                // Begun by this function, continued by every one.
                for (const auto& next : kernels) {
                    for (std::size_t i = 0; i < Words; ++i) actual[i] = Word(i);
                    std::memcpy(expected, actual, sizeof expected);
                    // A third of the blocks go to this kernel and the rest to `next`; for example,
                    // with 17 blocks, 5 come first and 12 follow from byte 5 * BlockSize; 0 or 1
                    // block gives an empty first call.
                    const std::size_t first = count / 3;
                    kernel.function(actual, blocks, first);
                    next.function(actual, blocks + first * BlockSize, count - first);
                    // The expected state comes from one portable call over all `count` blocks.
                    portable.function(expected, blocks, count);
                    ASSERT_EQ(std::memcmp(expected, actual, sizeof expected), 0)
                        << "then " << next.name << ", offset " << offset << ", " << count;
                }
            }
        }
    }
}

// SHA-1 keeps five 32-bit words; SHA-512 keeps eight 64-bit words and reads 128-byte blocks.
TEST(BlockKernels, Sha1MatchesPortable) {
    CheckBlockKernels<std::uint32_t, 5, 64>(kernels::Sha1Kernels());
}

TEST(BlockKernels, Sha256MatchesPortable) {
    CheckBlockKernels<std::uint32_t, 8, 64>(kernels::Sha256Kernels());
}

TEST(BlockKernels, Sha512MatchesPortable) {
    CheckBlockKernels<std::uint64_t, 8, 128>(kernels::Sha512Kernels());
}

// A valid starting value: a CRC register is any word; both Adler-32 sums
// are below 65521.
using StartValue = std::uint32_t (*)(std::mt19937&);
std::uint32_t AnyRegister(std::mt19937& rng) { return std::uint32_t(rng()); }
std::uint32_t AnyAdler(std::mt19937& rng) {
    // The high half holds the second sum and the low half the first, each drawn from 0 to 65520.
    return std::uint32_t(rng() % 65521) << 16 | std::uint32_t(rng() % 65521);
}

void CheckChecksumKernels(const std::vector<Kernel<kernels::Checksum>>& kernels, StartValue start) {
    const auto& portable = kernels.back();
    std::mt19937 rng(42);
    // 64 spare bytes let a run of up to 1 << 20 bytes start at any offset from 0 to 63.
    const std::vector<std::uint8_t> random = RandomBytes(rng, 64 + (1 << 20));
    const std::vector<std::uint8_t> ones(64 + (1 << 20), 0xff);
    // The lengths straddle 5504, 5552 and twice 5504; 5552 is the longest run over which Adler-32
    // can sum bytes in 32 bits before reducing modulo 65521.
    std::vector<std::size_t> large = {1023, 4096 + 17, 5503, 5504, 5505, 5551, 5552, 5553,
                                      11008 + 31, 65536 + 7, std::size_t(1) << 20};
    for (const auto& kernel : kernels) {
        SCOPED_TRACE(kernel.name);
        // Every length to 600 at every offset.
        for (std::size_t offset = 0; offset < 64; ++offset) {
            for (std::size_t length = 0; length <= 600; ++length) {
                // A fresh start value for each case, so kernels must agree from any valid value
                // and not only from the initial one.
                const std::uint32_t value = start(rng);
                const std::uint8_t* p = random.data() + offset;
                ASSERT_EQ(kernel.function(value, p, length), portable.function(value, p, length))
                    << "offset " << offset << ", length " << length;
            }
        }
        // Long runs, of random bytes and of bytes 0xFF (the largest sums).
        for (const auto* data : {&random, &ones}) {
            for (std::size_t length : large) {
                const std::uint32_t value = start(rng);
                // The start shifts with the length: 4096 + 17 starts at offset 17, 1023 at 63 and
                // 1 << 20 at 0.
                const std::uint8_t* p = data->data() + length % 64;
                ASSERT_EQ(kernel.function(value, p, length), portable.function(value, p, length))
                    << "length " << length;
            }
        }
        // Begun by this function and continued in random pieces by any.
        for (int round = 0; round < 50; ++round) {
            // Up to 19999 bytes, within the buffer.
            const std::size_t length = rng() % 20000;
            const std::uint32_t first = start(rng);
            std::size_t at = std::min<std::size_t>(length, rng() % 3000);
            std::uint32_t value = kernel.function(first, random.data(), at);
            while (at < length) {
                // A piece can be 0 bytes, so every kernel must return the value unchanged on an
                // empty input; the loop still ends, because later draws are nonzero.
                const std::size_t n = std::min<std::size_t>(length - at, rng() % 3000);
                // Each continuation is drawn at random from the whole list, the portable function
                // included, so one message mixes several kernels.
                value = kernels[rng() % kernels.size()].function(value, random.data() + at, n);
                at += n;
            }
            // The pieced result must equal a single portable call over the whole length from the
            // same start.
            ASSERT_EQ(value, portable.function(first, random.data(), length)) << length;
        }
    }
}

TEST(ChecksumKernels, Crc32MatchesPortable) {
    CheckChecksumKernels(kernels::Crc32Kernels(), AnyRegister);
}

TEST(ChecksumKernels, Adler32MatchesPortable) {
    CheckChecksumKernels(kernels::Adler32Kernels(), AnyAdler);
}

}  // namespace
