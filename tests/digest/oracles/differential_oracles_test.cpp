// CRC-32 and Adler-32 against zlib, the eDonkey/eMule hash against MD4 from
// OpenSSL composed chunk by chunk and against librhash, the Tiger tree hash
// against librhash.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if QUANDREL_HAVE_ZLIB
#include <zlib.h>
#endif
#if QUANDREL_HAVE_LIBRHASH
#include <rhash.h>
#endif
#ifndef _WIN32
#include <sys/mman.h>
#endif

#include "digest_support.h"
#include "oracle_support.h"

namespace {

using digest::AlgorithmId;
using digest::EdonkeyChunkSize;

constexpr std::size_t kChunk = EdonkeyChunkSize;

// The row's raw digest after Update in the given pieces.
std::string DigestInPieces(AlgorithmId id, const std::string& message,
                           const std::vector<std::uint32_t>& pieces) {
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    testsupport::AnyContext ctx;
    row.Init(&ctx);
    std::size_t at = 0;
    for (std::uint32_t n : pieces) {
        row.Update(&ctx, message.data() + at, n);
        at += n;
    }
    std::uint8_t out[64];
    row.Final(&ctx, out);
    return std::string(reinterpret_cast<char*>(out), row.digestSize);
}

std::string BigEndian32(unsigned long value) {
    const std::uint8_t bytes[4] = {std::uint8_t(value >> 24), std::uint8_t(value >> 16),
                                   std::uint8_t(value >> 8), std::uint8_t(value)};
    return std::string(reinterpret_cast<const char*>(bytes), 4);
}

std::string LittleEndian32(unsigned long value) {
    const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8),
                                   std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
    return std::string(reinterpret_cast<const char*>(bytes), 4);
}

// Lengths up to a few blocks past the 16- and 256-byte stretches and the
// 5376-byte Adler-32 reduction run.
std::size_t ChecksumLength(std::mt19937& rng, int i) {
    switch (i % 4) {
        case 0: return rng() % 600;
        case 1: return 5376 - 40 + rng() % 80;
        case 2: return 2 * 5376 - 300 + rng() % 600;
        default: return rng() % 20000;
    }
}

TEST(ZlibOracle, Crc32AndAdler32OnRandomMessagesInRandomSplits) {
#if QUANDREL_HAVE_ZLIB
    std::mt19937 rng(20240601);
    for (int i = 0; i < 400; ++i) {
        const std::size_t length = ChecksumLength(rng, i);
        // Start at any address: CRC-32 aligns itself before reading words.
        const std::size_t offset = rng() % 4;
        const std::string buffer = oracle::RandomBytes(rng, offset + length);
        const std::string message = buffer.substr(offset);
        const auto* bytes = reinterpret_cast<const Bytef*>(buffer.data() + offset);
        const auto crc = crc32(crc32(0, nullptr, 0), bytes, uInt(length));
        const auto adler = adler32(adler32(0, nullptr, 0), bytes, uInt(length));
        const std::vector<std::uint32_t> split = oracle::RandomSplit(rng, length);
        EXPECT_EQ(DigestInPieces(digest::id::Crc32, message, split), LittleEndian32(crc))
            << "length " << length;
        EXPECT_EQ(DigestInPieces(digest::id::Adler32, message, split), BigEndian32(adler))
            << "length " << length;
        std::uint8_t raw[4];
        digest::Crc32Calculate(raw, buffer.data() + offset, std::uint32_t(length));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 4), LittleEndian32(crc));
        digest::Adler32Calculate(raw, buffer.data() + offset, std::uint32_t(length));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 4), BigEndian32(adler));
    }
#else
    GTEST_SKIP() << "zlib not found (Debian package zlib1g-dev): CRC-32 and Adler-32 "
                    "are not compared with it";
#endif
}

#if QUANDREL_HAVE_OPENSSL
// MD4 of the data up to one chunk; beyond it, MD4 of the chunk digests, the
// last chunk holding 1 to 9,728,000 bytes (never an empty chunk).
std::string ComposedWithOpenSslMd4(const char* data, std::size_t length) {
    if (length <= kChunk) return oracle::OpenSslDigest("MD4", data, length);
    std::string digests;
    for (std::size_t at = 0; at < length; at += kChunk) {
        digests += oracle::OpenSslDigest("MD4", data + at, std::min(kChunk, length - at));
    }
    return oracle::OpenSslDigest("MD4", digests.data(), digests.size());
}
#endif

const std::string& ThreeChunksOfRandomBytes() {
    static const std::string data = [] {
        std::mt19937 rng(977);
        return oracle::RandomBytes(rng, 3 * kChunk + 100);
    }();
    return data;
}

TEST(OpenSslOracle, EdonkeyAroundTheChunkBoundaryIsComposedMd4) {
#if QUANDREL_HAVE_OPENSSL
    ASSERT_TRUE(oracle::LoadOpenSslProviders()) << "OpenSSL's legacy provider (MD4) is missing";
    std::mt19937 rng(5);
    const std::string& data = ThreeChunksOfRandomBytes();
    for (std::size_t length : {std::size_t(0), std::size_t(3), kChunk - 1, kChunk, kChunk + 1,
                               2 * kChunk, 2 * kChunk + 1}) {
        const std::string message = data.substr(0, length);
        const std::string expected = ComposedWithOpenSslMd4(message.data(), length);
        ASSERT_EQ(expected.size(), 16u);
        EXPECT_EQ(DigestInPieces(digest::id::Edonkey, message, {std::uint32_t(length)}), expected)
            << length;
        // Pieces that end exactly on the boundary, then random pieces.
        std::vector<std::uint32_t> onBoundary;
        for (std::size_t at = 0; at < length; at += kChunk) {
            onBoundary.push_back(std::uint32_t(std::min(kChunk, length - at)));
            onBoundary.push_back(0);
        }
        EXPECT_EQ(DigestInPieces(digest::id::Edonkey, message, onBoundary), expected) << length;
        EXPECT_EQ(DigestInPieces(digest::id::Edonkey, message, oracle::RandomSplit(rng, length)),
                  expected)
            << length;
    }
#else
    GTEST_SKIP() << "OpenSSL not found (Debian package libssl-dev): eDonkey/eMule is not "
                    "compared with composed MD4";
#endif
}

// librhash appends the digest of an empty chunk when the data ends exactly on
// a boundary; this library does not, so only other lengths are compared.
TEST(LibrhashOracle, EdonkeyBeyondTwoChunks) {
#if QUANDREL_HAVE_LIBRHASH
    rhash_library_init();
    std::mt19937 rng(11);
    const std::string& data = ThreeChunksOfRandomBytes();
    for (std::size_t length : {2 * kChunk + 1, 2 * kChunk + 8191, 3 * kChunk - 1,
                               3 * kChunk + 100}) {
        unsigned char expected[16];
        ASSERT_EQ(rhash_msg(RHASH_ED2K, data.data(), length, expected), 0);
        const std::string message = data.substr(0, length);
        EXPECT_EQ(DigestInPieces(digest::id::Edonkey, message, oracle::RandomSplit(rng, length)),
                  std::string(reinterpret_cast<char*>(expected), 16))
            << length;
    }
#else
    GTEST_SKIP() << "librhash not found (Debian package librhash-dev): eDonkey/eMule is not "
                    "compared with it";
#endif
}

// The Tiger tree hash around its leaf boundaries, with odd and even numbers
// of leaves and a few MiB, in one piece and in random pieces.
TEST(LibrhashOracle, TigerTreeAcrossLeaves) {
#if QUANDREL_HAVE_LIBRHASH
    rhash_library_init();
    std::mt19937 rng(1024);
    const std::string data = oracle::RandomBytes(rng, (3u << 20) + 333);
    std::vector<std::size_t> lengths = {0,        1,        1023,     1024,     1025,
                                        2047,     2048,     2049,     3 * 1024, 5 * 1024 + 1,
                                        7 * 1024, 64 * 1024, 65 * 1024 + 17, data.size()};
    for (int i = 0; i < 30; ++i) lengths.push_back(rng() % (40 * 1024));
    for (std::size_t length : lengths) {
        unsigned char expected[24];
        ASSERT_EQ(rhash_msg(RHASH_TTH, data.data(), length, expected), 0);
        const std::string expectedBytes(reinterpret_cast<char*>(expected), 24);
        const std::string message = data.substr(0, length);
        EXPECT_EQ(DigestInPieces(digest::id::TigerTree, message, {std::uint32_t(length)}),
                  expectedBytes)
            << length;
        EXPECT_EQ(DigestInPieces(digest::id::TigerTree, message, oracle::RandomSplit(rng, length)),
                  expectedBytes)
            << length;
    }
#else
    GTEST_SKIP() << "librhash not found (Debian package librhash-dev): the Tiger tree hash is "
                    "not compared with it";
#endif
}

// One Update of 4 GiB less a byte into a chunk that already holds data: the chunk
// arithmetic must not wrap. The bytes are zero pages, so the test needs no
// real memory, only time.
TEST(OpenSslOracle, Edonkey4GiBInOneUpdateAfterAPartialChunk) {
#if QUANDREL_HAVE_OPENSSL && !defined(_WIN32)
    ASSERT_TRUE(oracle::LoadOpenSslProviders());
    const std::size_t big = 0xffffffffu;  // 1000 + big passes 2^32
    void* zeros = mmap(nullptr, big, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (zeros == MAP_FAILED) GTEST_SKIP() << "cannot map 4 GiB of zero pages";
#ifdef MADV_HUGEPAGE
    madvise(zeros, big, MADV_HUGEPAGE);  // far fewer page faults where allowed
#endif
    digest::EdonkeyContext ctx;
    digest::EdonkeyInit(&ctx);
    const std::vector<char> chunk(kChunk, '\0');
    digest::EdonkeyUpdate(&ctx, chunk.data(), 1000);
    digest::EdonkeyUpdate(&ctx, zeros, std::uint32_t(big));
    std::uint8_t digest[16];
    digest::EdonkeyFinal(&ctx, digest);
    munmap(zeros, big);

    // All data is zero: every full chunk has the same digest.
    const std::size_t total = 1000 + big;
    const std::string full = oracle::OpenSslDigest("MD4", chunk.data(), kChunk);
    const std::size_t last = total % kChunk == 0 ? kChunk : total % kChunk;
    std::string digests;
    for (std::size_t i = 0; i < (total - last) / kChunk; ++i) digests += full;
    digests += oracle::OpenSslDigest("MD4", chunk.data(), last);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(digest), 16),
              oracle::OpenSslDigest("MD4", digests.data(), digests.size()));
#else
    GTEST_SKIP() << "needs OpenSSL and POSIX memory mapping";
#endif
}

}  // namespace
