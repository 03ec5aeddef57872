// Every block function this processor can run, against OpenSSL (SHA-1,
// SHA-256, SHA-384, SHA-512 of padded messages) and zlib (CRC-32, Adler-32).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#if QUANDREL_HAVE_ZLIB
#include <zlib.h>
#endif

#include "kernel_support.h"
#include "oracle_support.h"

namespace {

// The message with the ending of the SHA family: 0x80, zeros, and the bit
// length in the last `lengthBytes` bytes of the last block.
std::string Padded(const std::string& message, std::size_t blockSize, std::size_t lengthBytes) {
    // `lengthBytes` must be at least 8. For 3 bytes with 64-byte blocks: 4 bytes after 0x80, 52
    // zeros to reach 56, then 8 length bytes, which makes 64. A 56-byte message needs two blocks.
    std::string padded = message + '\x80';
    while (padded.size() % blockSize != blockSize - lengthBytes) padded += '\0';
    // Only 64 bits of length are written; for 128-byte blocks, the 8 zero bytes appended before it
    // are the high half.
    const std::uint64_t bits = std::uint64_t(message.size()) * 8;
    padded.append(lengthBytes - 8, '\0');
    for (int shift = 56; shift >= 0; shift -= 8) padded += char(bits >> shift);
    return padded;
}

// The digest: the first `words` state words, most significant byte first.
template <class Word>
std::string BigEndianWords(const Word* state, std::size_t words) {
    // Each word is written most significant byte first, so SHA-384 gets its 48 bytes from the
    // first 6 of its 8 words.
    std::string out;
    for (std::size_t i = 0; i < words; ++i) {
        for (int shift = 8 * int(sizeof(Word)) - 8; shift >= 0; shift -= 8) {
            out += char(state[i] >> shift);
        }
    }
    return out;
}

// An OpenSSL digest name, the state before the first block, and how many state words make up the
// digest.
template <class Word, std::size_t StateWords>
struct ShaCase {
    const char* openSslName;
    Word initial[StateWords];
    std::size_t digestWords;
};

const ShaCase<std::uint32_t, 5> kSha1 = {
    "SHA1", {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0}, 5};
const ShaCase<std::uint32_t, 8> kSha256 = {
    "SHA256",
    {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab,
     0x5be0cd19},
    8};
const ShaCase<std::uint64_t, 8> kSha512 = {
    "SHA512",
    {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
     0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179},
    8};
// SHA-384 uses SHA-512's block function with its own initial words, and the digest keeps 6 of
// them.
const ShaCase<std::uint64_t, 8> kSha384 = {
    "SHA384",
    {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
     0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4},
    6};

template <class Word, std::size_t StateWords, std::size_t BlockSize>
void CheckAgainstOpenSsl(const std::vector<kernels::Kernel<void (*)(Word*, const std::uint8_t*,
                                                                   std::size_t)>>& kernels,
                         const ShaCase<Word, StateWords>& sha) {
#if QUANDREL_HAVE_OPENSSL
    ASSERT_TRUE(oracle::LoadOpenSslProviders());
    // The seed comes from the template arguments, so each run is repeatable. SHA-384 and SHA-512
    // both get 136 and so see the same messages.
    std::mt19937 rng(BlockSize + StateWords);
    for (int i = 0; i < 300; ++i) {
        // Lengths 0 to 259 cover every padding boundary of both block sizes, up to two 128-byte
        // blocks; the last 40 lengths are random and below 100000.
        const std::size_t length = i < 260 ? std::size_t(i) : rng() % 100000;
        const std::string message = oracle::RandomBytes(rng, length);
        const std::string expected = oracle::OpenSslDigest(sha.openSslName, message.data(), length);
        const std::string padded = Padded(message, BlockSize, BlockSize / 8);
        for (const auto& kernel : kernels) {
            // Each kernel starts from a fresh copy of the initial state.
            Word state[StateWords];
            std::copy(sha.initial, sha.initial + StateWords, state);
            // Padded always returns a whole number of blocks, so this division leaves nothing
            // behind.
            kernel.function(state, reinterpret_cast<const std::uint8_t*>(padded.data()),
                            padded.size() / BlockSize);
            ASSERT_EQ(BigEndianWords(state, sha.digestWords), expected)
                << kernel.name << ", length " << length;
        }
    }
#else
    (void)kernels, (void)sha;
    GTEST_SKIP() << "OpenSSL not found (Debian package libssl-dev)";
#endif
}

TEST(KernelOracles, Sha1MatchesOpenSsl) {
    CheckAgainstOpenSsl<std::uint32_t, 5, 64>(kernels::Sha1Kernels(), kSha1);
}

TEST(KernelOracles, Sha256MatchesOpenSsl) {
    CheckAgainstOpenSsl<std::uint32_t, 8, 64>(kernels::Sha256Kernels(), kSha256);
}

TEST(KernelOracles, Sha512AndSha384MatchOpenSsl) {
    CheckAgainstOpenSsl<std::uint64_t, 8, 128>(kernels::Sha512Kernels(), kSha512);
    CheckAgainstOpenSsl<std::uint64_t, 8, 128>(kernels::Sha512Kernels(), kSha384);
}

// Lengths around the 16-, 64- and 256-byte folds and the 5504-byte stretch
// between two reductions, with the data at any offset and any start value.
TEST(KernelOracles, Crc32AndAdler32MatchZlib) {
#if QUANDREL_HAVE_ZLIB
    std::mt19937 rng(7);
    // The 64 spare bytes cover the start offset of up to 63 plus lengths up to 69999.
    const std::string buffer = oracle::RandomBytes(rng, 64 + 70000);
    // Every fifth round reads all-0xff bytes, the largest byte value, where the Adler sums grow
    // fastest.
    const std::string ones(64 + 70000, '\xff');
    for (int i = 0; i < 400; ++i) {
        // Even rounds use short lengths and odd rounds use long ones.
        const std::size_t length = i % 2 == 0 ? rng() % 1200 : rng() % 70000;
        const std::string& source = i % 5 == 0 ? ones : buffer;
        const auto* p = reinterpret_cast<const std::uint8_t*>(source.data()) + rng() % 64;
        const auto crc = std::uint32_t(rng());
        // Both halves are kept below 65521, the Adler modulus, so the start value is one that zlib
        // could produce.
        const auto adler = std::uint32_t(rng() % 65521) << 16 | std::uint32_t(rng() % 65521);
        const auto expectedCrc = std::uint32_t(crc32(crc, p, uInt(length)));
        const auto expectedAdler = std::uint32_t(adler32(adler, p, uInt(length)));
        for (const auto& kernel : kernels::Crc32Kernels()) {
            // zlib's crc32 takes and returns the finished value; the kernel works on its
            // complement.
            ASSERT_EQ(~kernel.function(~crc, p, length), expectedCrc) << kernel.name << length;
        }
        for (const auto& kernel : kernels::Adler32Kernels()) {
            ASSERT_EQ(kernel.function(adler, p, length), expectedAdler) << kernel.name << length;
        }
    }
#else
    GTEST_SKIP() << "zlib not found (Debian package zlib1g-dev)";
#endif
}

}  // namespace
