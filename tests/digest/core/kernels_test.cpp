// The processor feature detection, the choice of block functions, and every
// block function this processor can run against the portable one: records in
// any state, lengths around the block, fold and reduction boundaries, data at
// every offset 0 to 63, and messages begun by one block function and
// continued by another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digest/core/cpu.h"
#include "kernel_support.h"

namespace {

using digest::AlgorithmDescription;
using digest::CpuFeatures;
using digest::DetectCpuFeatures;
using kernels::UsingKernel;

std::vector<bool> Flags(const CpuFeatures& f) {
    return {f.sse2,     f.ssse3,    f.sse41,    f.pclmul,     f.sha,        f.avx2,
            f.bmi1,     f.bmi2,     f.avx512f,  f.avx512bw,   f.avx512vl,   f.avx512vbmi,
            f.avx512vnni, f.vpclmul, f.sse42};
}

bool Portable() {
    const char* setting = std::getenv("QUANDREL_KERNELS");
    return setting != nullptr && std::string(setting) == "portable";
}

TEST(CpuFeatures, PortableSettingClearsEveryFeature) {
    EXPECT_EQ(Flags(DetectCpuFeatures("portable")), Flags(CpuFeatures{}));
    // Any other setting detects.
    EXPECT_EQ(Flags(DetectCpuFeatures("")), Flags(DetectCpuFeatures(nullptr)));
    EXPECT_EQ(Flags(DetectCpuFeatures("fast")), Flags(DetectCpuFeatures(nullptr)));
}

TEST(CpuFeatures, StartupFeaturesFollowTheEnvironment) {
    const CpuFeatures expected = Portable() ? CpuFeatures{} : DetectCpuFeatures(nullptr);
    EXPECT_EQ(Flags(digest::StartupCpuFeatures()), Flags(expected));
    EXPECT_EQ(&digest::StartupCpuFeatures(), &digest::StartupCpuFeatures());
}

#if defined(QUANDREL_DIGEST_X86_64) && defined(__GNUC__) && !defined(__clang__)
// The compiler's run-time library detects the same extensions on its own.
TEST(CpuFeatures, AgreesWithTheCompilerRuntime) {
    __builtin_cpu_init();
    const CpuFeatures f = DetectCpuFeatures(nullptr);
    EXPECT_EQ(f.sse2, bool(__builtin_cpu_supports("sse2")));
    EXPECT_EQ(f.ssse3, bool(__builtin_cpu_supports("ssse3")));
    EXPECT_EQ(f.sse41, bool(__builtin_cpu_supports("sse4.1")));
    EXPECT_EQ(f.sse42, bool(__builtin_cpu_supports("sse4.2")));
    EXPECT_EQ(f.pclmul, bool(__builtin_cpu_supports("pclmul")));
    EXPECT_EQ(f.sha, bool(__builtin_cpu_supports("sha")));
    EXPECT_EQ(f.avx2, bool(__builtin_cpu_supports("avx2")));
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

// Each list ends with the portable code; the first usable implementation is
// the one in use, and the portable setting leaves only the portable code.
TEST(KernelChoice, FirstUsableIsActivePortableLast) {
    ASSERT_FALSE(kernels::WithFastKernels().empty());
    for (const AlgorithmDescription* a : kernels::WithFastKernels()) {
        digest::KernelChoice* choice = a->kernels();
        const std::size_t last = choice->Count() - 1;
        EXPECT_STREQ(choice->Name(last), "portable") << a->name;
        EXPECT_TRUE(choice->Usable(last)) << a->name;
        const std::vector<std::size_t> usable = kernels::Usable(choice);
        EXPECT_STREQ(choice->Active(), choice->Name(usable.front())) << a->name;
        if (Portable()) {
            EXPECT_EQ(usable.size(), 1u) << a->name;
        }
    }
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& rng, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = std::uint8_t(rng());
    return bytes;
}

// A record in a state the algorithm can reach: any bytes, except that both
// Adler-32 sums stay below 65521, that an XXH3 record holds 1 to 256 bytes
// of a stream past its short forms, at one of the 16 stripes of a block, and
// that BLAKE3's record (counts and a stack of chaining values) is one after
// some random input.
struct Record {
    std::uint8_t bytes[2048];
};

Record AnyRecord(const AlgorithmDescription& a, std::mt19937& rng) {
    Record r{};
    if (a.row == digest::id::Blake3) {
        const std::vector<std::uint8_t> input = RandomBytes(rng, rng() % 2200);
        a.Init(r.bytes);
        a.Update(r.bytes, input.data(), std::uint32_t(input.size()));
        return r;
    }
    for (std::uint32_t i = 0; i < a.contextSize; ++i) r.bytes[i] = std::uint8_t(rng());
    if (a.row == digest::id::Adler32) {
        const std::uint32_t s1 = rng() % 65521, s2 = rng() % 65521;
        const std::uint8_t sums[4] = {std::uint8_t(s1), std::uint8_t(s1 >> 8), std::uint8_t(s2),
                                      std::uint8_t(s2 >> 8)};
        std::memcpy(r.bytes, sums, 4);
    }
    if (a.kernels == digest::Xxh3Kernels) {
        auto* ctx = reinterpret_cast<digest::Xxh3Context*>(r.bytes);
        ctx->total[1] |= 0x10;  // at least 4096 bytes absorbed
        const std::uint32_t held = 1 + rng() % 256, stripe = rng() % 16;
        std::memset(ctx->held, 0, sizeof ctx->held);
        std::memset(ctx->stripeInBlock, 0, sizeof ctx->stripeInBlock);
        ctx->held[0] = std::uint8_t(held);
        ctx->held[1] = std::uint8_t(held >> 8);
        ctx->stripeInBlock[0] = std::uint8_t(stripe);
    }
    return r;
}

std::string Finish(const AlgorithmDescription& a, Record r) {
    std::uint8_t digest[64];
    a.Final(r.bytes, digest);
    return std::string(reinterpret_cast<const char*>(digest), a.digestSize);
}

// The record after Update, and the digest after Final, as one string.
std::string Absorb(const AlgorithmDescription& a, Record r, const std::uint8_t* data,
                   std::size_t length) {
    a.Update(r.bytes, data, std::uint32_t(length));
    return std::string(reinterpret_cast<const char*>(r.bytes), a.contextSize) + Finish(a, r);
}

class EveryKernel : public ::testing::TestWithParam<const AlgorithmDescription*> {};

TEST_P(EveryKernel, MatchesPortableAtEveryOffsetAndLength) {
    const AlgorithmDescription& a = *GetParam();
    digest::KernelChoice* choice = a.kernels();
    const std::size_t portable = choice->Count() - 1;
    std::mt19937 rng(a.row);
    const std::vector<std::uint8_t> random = RandomBytes(rng, 64 + (1 << 20));
    const std::vector<std::uint8_t> ones(64 + (1 << 20), 0xff);
    const std::size_t large[] = {1023, 4096 + 17, 5503,       5504,      5505,
                                 5552, 5553,      11008 + 31, 65536 + 7, std::size_t(1) << 20};
    for (std::size_t k : kernels::Usable(choice)) {
        if (k == portable) continue;
        SCOPED_TRACE(kernels::Describe(a, k));
        const auto expectSame = [&](const Record& r, const std::uint8_t* p, std::size_t n) {
            std::string expected, actual;
            {
                UsingKernel use(choice, portable);
                expected = Absorb(a, r, p, n);
            }
            {
                UsingKernel use(choice, k);
                actual = Absorb(a, r, p, n);
            }
            return expected == actual;
        };
        for (std::size_t offset = 0; offset < 64; ++offset) {
            for (std::size_t length = 0; length <= 600; ++length) {
                ASSERT_TRUE(expectSame(AnyRecord(a, rng), random.data() + offset, length))
                    << "offset " << offset << ", length " << length;
            }
        }
        // Long runs of random bytes and of bytes 0xFF, which give the largest sums.
        for (const auto* data : {&random, &ones}) {
            for (std::size_t length : large) {
                ASSERT_TRUE(expectSame(AnyRecord(a, rng), data->data() + length % 64, length))
                    << "length " << length;
            }
        }
    }
}

// A message begun by one implementation and continued in random pieces by
// any gives the same digest: the record means the same to all of them.
TEST_P(EveryKernel, RecordPassesBetweenKernels) {
    const AlgorithmDescription& a = *GetParam();
    digest::KernelChoice* choice = a.kernels();
    const std::vector<std::size_t> usable = kernels::Usable(choice);
    std::mt19937 rng(a.row + 100);
    const std::vector<std::uint8_t> data = RandomBytes(rng, 40000);
    for (int round = 0; round < 100; ++round) {
        const std::size_t length = rng() % data.size();
        const Record start = AnyRecord(a, rng);
        std::string expected;
        Record r = start;
        {
            UsingKernel use(choice, usable.back());
            a.Update(r.bytes, data.data(), std::uint32_t(length));
            expected = Finish(a, r);
        }
        r = start;
        std::size_t at = 0;
        while (at < length) {
            const std::size_t n = std::min<std::size_t>(length - at, rng() % 3000);
            UsingKernel use(choice, usable[rng() % usable.size()]);
            a.Update(r.bytes, data.data() + at, std::uint32_t(n));
            at += n;
        }
        UsingKernel use(choice, usable[rng() % usable.size()]);
        ASSERT_EQ(Finish(a, r), expected) << a.name << ", length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Algorithms, EveryKernel, ::testing::ValuesIn(kernels::WithFastKernels()),
                         kernels::TestName);

}  // namespace
