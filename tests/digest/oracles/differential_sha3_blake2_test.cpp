// SHA3-224/256/384/512 and SHAKE128/256 against OpenSSL, BLAKE2b-512 and
// BLAKE2s-256 against OpenSSL and libb2: every length up to three blocks and
// random longer ones, in one piece and in random pieces, with every block
// function this processor runs; and BLAKE2s past 2^32 bytes, where its
// counter needs its high word.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#if QUANDREL_HAVE_LIBB2
#include <blake2.h>
#endif
#ifndef _WIN32
#include <sys/mman.h>
#endif

#include "digest_support.h"
#include "kernel_support.h"
#include "oracle_support.h"

namespace {

using digest::AlgorithmDescription;

// Calls Update once per entry of `pieces`, walking `at` forward through the message, so the
// lengths must sum to the message size. The caller passes either the whole length or a split of
// it. The digest is copied out of a 64-byte buffer, so a row's digestSize must not exceed 64.
std::string InPieces(const AlgorithmDescription& a, const std::string& message,
                     const std::vector<std::uint32_t>& pieces) {
    testsupport::AnyContext ctx;
    a.Init(&ctx);
    std::size_t at = 0;
    for (std::uint32_t n : pieces) {
        a.Update(&ctx, message.data() + at, n);
        at += n;
    }
    std::uint8_t out[64];
    a.Final(&ctx, out);
    return std::string(reinterpret_cast<char*>(out), a.digestSize);
}

// One parameter of the suite: a row of this library, how OpenSSL names it, and which oracles can
// compute it.
struct Oracle {
    const AlgorithmDescription* algorithm;
    const char* openSsl;  // OpenSSL's name
    bool xof;             // read digestSize bytes of OpenSSL's extendable output
    bool libb2;           // libb2 computes it too
};

// Only the SHAKE rows are read as extendable output, and only the two BLAKE2 rows are also checked
// against libb2.
const Oracle kOracles[] = {
    {&digest::Sha3_224Algorithm, "SHA3-224", false, false},
    {&digest::Sha3_256Algorithm, "SHA3-256", false, false},
    {&digest::Sha3_384Algorithm, "SHA3-384", false, false},
    {&digest::Sha3_512Algorithm, "SHA3-512", false, false},
    {&digest::Shake128Algorithm, "SHAKE128", true, false},
    {&digest::Shake256Algorithm, "SHAKE256", true, false},
    {&digest::Blake2bAlgorithm, "BLAKE2B-512", false, true},
    {&digest::Blake2sAlgorithm, "BLAKE2S-256", false, true},
};

// GoogleTest uses this overload to print a parameter in failure messages, showing the row's name
// instead of the struct's raw bytes.
void PrintTo(const Oracle& o, std::ostream* out) { *out << o.algorithm->name; }

// The oracles' digests of `message`: OpenSSL's, and libb2's where it has one.
std::vector<std::string> Expected(const Oracle& o, const std::string& message) {
    // Stays empty when neither OpenSSL nor libb2 is compiled in; the test takes an empty result as
    // the sign to skip.
    std::vector<std::string> found;
#if QUANDREL_HAVE_OPENSSL
    found.push_back(o.xof ? oracle::OpenSslXof(o.openSsl, message.data(), message.size(),
                                               o.algorithm->digestSize)
                          : oracle::OpenSslDigest(o.openSsl, message.data(), message.size()));
#endif
#if QUANDREL_HAVE_LIBB2
    if (o.libb2) {
        std::string out(o.algorithm->digestSize, '\0');
        auto* bytes = reinterpret_cast<std::uint8_t*>(&out[0]);
        // An unkeyed digest: null key with key length 0, and output length set to the row's
        // digestSize.
        const int status =
            o.algorithm->row == digest::id::Blake2b
                ? blake2b(bytes, message.data(), nullptr, out.size(), message.size(), 0)
                : blake2s(bytes, message.data(), nullptr, out.size(), message.size(), 0);
        // A failed libb2 call yields an empty string, which then fails the size assertion in the
        // test.
        found.push_back(status == 0 ? out : std::string());
    }
#endif
    return found;
}

class SpongeAndBlake2Oracle : public ::testing::TestWithParam<Oracle> {};

TEST_P(SpongeAndBlake2Oracle, EveryLengthToThreeBlocksAndRandomOnes) {
    const Oracle& o = GetParam();
    const AlgorithmDescription& a = *o.algorithm;
    // A short probe message tells whether any oracle is present for this row.
    if (Expected(o, "abc").empty()) GTEST_SKIP() << "no oracle library for " << a.name;
    // The rate of the SHAKE rows, whose block size says 1.
    const std::size_t block = a.row == digest::id::Shake128   ? 168
                              : a.row == digest::id::Shake256 ? 136
                                                              : a.blockSize;
    // The row's set of block functions; each usable one is selected in turn below.
    digest::KernelChoice* choice = a.kernels();
    // Seeding from the row id gives each row its own messages, the same on every run.
    std::mt19937 rng(a.row * 31 + 7);
    std::vector<std::size_t> lengths;
    // Every length from empty to two bytes past three blocks, for example 0 to 410 for SHA3-256's
    // rate of 136.
    for (std::size_t n = 0; n <= 3 * block + 2; ++n) lengths.push_back(n);
    for (int i = 0; i < 40; ++i) lengths.push_back(rng() % 70000);
    for (std::size_t length : lengths) {
        const std::string message = oracle::RandomBytes(rng, length);
        const std::vector<std::string> expected = Expected(o, message);
        const std::vector<std::uint32_t> pieces = oracle::RandomSplit(rng, length);
        // Every oracle answer must be digestSize bytes long before any kernel is compared with it.
        for (const std::string& e : expected) ASSERT_EQ(e.size(), a.digestSize);
        for (std::size_t k : kernels::Usable(choice)) {
            kernels::UsingKernel use(choice, k);
            // The same message as one Update and as random pieces, so both must equal each
            // oracle's answer.
            const std::string whole = InPieces(a, message, {std::uint32_t(length)});
            const std::string split = InPieces(a, message, pieces);
            for (const std::string& e : expected) {
                ASSERT_EQ(whole, e) << kernels::Describe(a, k) << ", length " << length;
                ASSERT_EQ(split, e)
                    << kernels::Describe(a, k) << ", length " << length << " in pieces";
            }
        }
    }
}

// Test names keep only the alphanumeric characters of OpenSSL's name, turning "SHA3-224" into
// "SHA3224" and "BLAKE2B-512" into "BLAKE2B512".
INSTANTIATE_TEST_SUITE_P(Rows, SpongeAndBlake2Oracle, ::testing::ValuesIn(kOracles),
                         [](const ::testing::TestParamInfo<Oracle>& info) {
                             std::string name;
                             for (const char* c = info.param.openSsl; *c != '\0'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// 1000 bytes and then 0xffffffff zero bytes in a single Update make 4294968295 bytes in all, past
// 2^32, so the byte counter carries into its high word.
TEST(SpongeAndBlake2Oracle, Blake2sPast4GiBInOneUpdate) {
#if QUANDREL_HAVE_OPENSSL && !defined(_WIN32)
    const std::size_t big = 0xffffffffu;  // 1000 + big passes 2^32
    // A private anonymous read-only mapping reads as zeros, and MAP_NORESERVE asks the kernel to
    // reserve no memory for it.
    void* zeros = mmap(nullptr, big, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (zeros == MAP_FAILED) GTEST_SKIP() << "cannot map 4 GiB of zero pages";
#ifdef MADV_HUGEPAGE
    // Only a hint to the kernel; its result is ignored.
    madvise(zeros, big, MADV_HUGEPAGE);
#endif
    const std::string head(1000, '\x5a');
    digest::Blake2sContext ctx;
    digest::Blake2sInit(&ctx);
    digest::Blake2sUpdate(&ctx, head.data(), 1000);
    // 0xffffffff is the largest value a uint32_t holds, so the length passes through the cast
    // unchanged.
    digest::Blake2sUpdate(&ctx, zeros, std::uint32_t(big));
    std::uint8_t digest[32];
    digest::Blake2sFinal(&ctx, digest);

    // OpenSSL computes the same two updates, and `size` receives the length of its digest.
    EVP_MD* md = EVP_MD_fetch(nullptr, "BLAKE2S-256", nullptr);
    EVP_MD_CTX* oracleCtx = EVP_MD_CTX_new();
    unsigned char expected[32];
    unsigned int size = 0;
    ASSERT_TRUE(md != nullptr && oracleCtx != nullptr);
    ASSERT_EQ(EVP_DigestInit_ex(oracleCtx, md, nullptr), 1);
    ASSERT_EQ(EVP_DigestUpdate(oracleCtx, head.data(), 1000), 1);
    ASSERT_EQ(EVP_DigestUpdate(oracleCtx, zeros, big), 1);
    ASSERT_EQ(EVP_DigestFinal_ex(oracleCtx, expected, &size), 1);
    EVP_MD_CTX_free(oracleCtx);
    EVP_MD_free(md);
    munmap(zeros, big);
    // Compared as hex so a mismatch prints readably.
    EXPECT_EQ(testsupport::ToHex(digest, 32), testsupport::ToHex(expected, size));
#else
    GTEST_SKIP() << "needs OpenSSL and POSIX memory mapping";
#endif
}

}  // namespace
