// Every block function this processor can run, through its algorithm's
// operations, against OpenSSL (SHA-1, SHA-2 with SHA-224 and SHA-512/t, SHA-3,
// SHAKE, BLAKE2), zlib (CRC-32, Adler-32) and ISA-L (CRC-32C, CRC-64/XZ), on
// random messages in random pieces.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#if QUANDREL_HAVE_ZLIB
#include <zlib.h>
#endif
#if QUANDREL_HAVE_ISAL
#include <isa-l.h>
#endif

#include "digest_support.h"
#include "kernel_support.h"
#include "oracle_support.h"

namespace {

using digest::AlgorithmDescription;

// Feeds the pieces in order and returns digestSize raw bytes, the same form in which Oracle
// returns its answer.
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

// Most significant byte first: 0x01020304 becomes the bytes 01 02 03 04.
std::string BigEndian32(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The oracle's digest, in the row's raw byte order; empty when the oracle is
// missing.
std::string Oracle(const AlgorithmDescription& a, const std::string& message) {
    // OpenSSL names for the fixed-length rows; any other row gets null here.
    const char* openSsl = a.row == digest::id::Sha1         ? "SHA1"
                          : a.row == digest::id::Sha256     ? "SHA256"
                          : a.row == digest::id::Sha384     ? "SHA384"
                          : a.row == digest::id::Sha512     ? "SHA512"
                          : a.row == digest::id::Sha224     ? "SHA224"
                          : a.row == digest::id::Sha512t224 ? "SHA512-224"
                          : a.row == digest::id::Sha512t256 ? "SHA512-256"
                          : a.row == digest::id::Sha3_224   ? "SHA3-224"
                          : a.row == digest::id::Sha3_256   ? "SHA3-256"
                          : a.row == digest::id::Sha3_384   ? "SHA3-384"
                          : a.row == digest::id::Sha3_512   ? "SHA3-512"
                          : a.row == digest::id::Blake2b    ? "BLAKE2B-512"
                          : a.row == digest::id::Blake2s    ? "BLAKE2S-256"
                                                            : nullptr;
    // The SHAKE rows are read from OpenSSL's extendable output for digestSize bytes.
    const char* openSslXof = a.row == digest::id::Shake128   ? "SHAKE128"
                             : a.row == digest::id::Shake256 ? "SHAKE256"
                                                             : nullptr;
#if QUANDREL_HAVE_OPENSSL
    // OpenSSL is tried first, so a row with an OpenSSL name never reaches zlib or ISA-L.
    if (openSsl != nullptr) return oracle::OpenSslDigest(openSsl, message.data(), message.size());
    if (openSslXof != nullptr) {
        return oracle::OpenSslXof(openSslXof, message.data(), message.size(), a.digestSize);
    }
#endif
#if QUANDREL_HAVE_ZLIB
    const auto* bytes = reinterpret_cast<const Bytef*>(message.data());
    const auto length = uInt(message.size());
    if (a.row == digest::id::Crc32) {
        // zlib's crc32 seeded with 0 returns the finished CRC. Reversing its big-endian bytes puts
        // the least significant byte first.
        const std::string be = BigEndian32(std::uint32_t(crc32(0, bytes, length)));
        return {be[3], be[2], be[1], be[0]};
    }
    // Adler-32 starts from 1 and stays most significant byte first.
    if (a.row == digest::id::Adler32) return BigEndian32(std::uint32_t(adler32(1, bytes, length)));
#endif
#if QUANDREL_HAVE_ISAL
    // ISA-L's CRC-32C takes and returns the register uncomplemented; its
    // CRC-64 complements on the way in and out, as the row does.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(message.data()));
    // Seeded with all ones and complemented afterwards, then written least significant byte first.
    if (a.row == digest::id::Crc32c) {
        const std::uint32_t crc = ~crc32_iscsi(data, int(message.size()), 0xffffffff);
        return {char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)};
    }
    if (a.row == digest::id::Crc64) {
        // Shifting by 8 * i for i from 0 to 7 writes the 64-bit value least significant byte
        // first.
        const std::uint64_t crc = crc64_ecma_refl(0, data, message.size());
        std::string raw;
        for (int i = 0; i < 8; ++i) raw += char(crc >> 8 * i);
        return raw;
    }
#endif
    (void)openSsl;
    (void)openSslXof;
    // An empty answer means no oracle for this row, which the test takes as the sign to skip.
    return {};
}

class KernelOracle : public ::testing::TestWithParam<const AlgorithmDescription*> {};

TEST_P(KernelOracle, RandomMessagesInRandomPieces) {
    const AlgorithmDescription& a = *GetParam();
#if QUANDREL_HAVE_OPENSSL
    // The OpenSSL providers are required to load before any OpenSSL digest is asked for.
    ASSERT_TRUE(oracle::LoadOpenSslProviders());
#endif
    if (Oracle(a, "abc").empty()) GTEST_SKIP() << "no oracle library for " << a.name;
    digest::KernelChoice* choice = a.kernels();
    // Seeded from the row id, so each row's messages repeat from run to run.
    std::mt19937 rng(a.row);
    for (int i = 0; i < 200; ++i) {
        // Every length up to a few blocks, then some past the Adler-32 reduction run.
        const std::size_t length = i < 150 ? std::size_t(i * 3) : rng() % 70000;
        const std::string message = oracle::RandomBytes(rng, length);
        const std::string expected = Oracle(a, message);
        const std::vector<std::uint32_t> pieces = oracle::RandomSplit(rng, length);
        // Each usable block function must match the same expected answer, both in one Update and
        // in pieces.
        for (std::size_t k : kernels::Usable(choice)) {
            kernels::UsingKernel use(choice, k);
            ASSERT_EQ(InPieces(a, message, {std::uint32_t(length)}), expected)
                << kernels::Describe(a, k) << ", length " << length;
            ASSERT_EQ(InPieces(a, message, pieces), expected)
                << kernels::Describe(a, k) << ", length " << length << " in pieces";
        }
    }
}

// One instance for each algorithm returned by WithFastKernels, named by TestName.
INSTANTIATE_TEST_SUITE_P(Algorithms, KernelOracle, ::testing::ValuesIn(kernels::WithFastKernels()),
                         kernels::TestName);

}  // namespace
