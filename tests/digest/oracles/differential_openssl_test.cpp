// Every digest equals an independent implementation's: OpenSSL 3 for MD5,
// MD4, SHA-1, SHA-224, SHA-256, SHA-384, SHA-512, SHA-512/224, SHA-512/256,
// RIPEMD-160 and Whirlpool, on pseudo-random messages of every length across
// the block boundaries, fed to our rows in random pieces (0-byte pieces
// included). OpenSSL is a test oracle only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "digest_support.h"
#include "oracle_support.h"

#if QUANDREL_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

using digest::AlgorithmId;

// Deterministic pseudo-random numbers (xorshift64*), alike on every run.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545f4914f6cdd1dull;
    }
    std::size_t Below(std::size_t bound) { return std::size_t(Next() % bound); }
    std::string Bytes(std::size_t count) {
        std::string bytes(count, '\0');
        for (char& b : bytes) b = char(Next() >> 56);
        return bytes;
    }

private:
    std::uint64_t state_;
};

// Every length from 0 to three 128-byte blocks and a few bytes past, so each
// padding boundary of 64- and 128-byte blocks is crossed several times, then
// lengths spread up to 64 blocks.
std::vector<std::size_t> MessageLengths(Random& random) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 3 * 128 + 8; ++n) lengths.push_back(n);
    for (int i = 0; i < 60; ++i) lengths.push_back(random.Below(64 * 128));
    return lengths;
}

// Piece sizes that mix empty pieces, pieces within a block, pieces that
// complete a block, and pieces of several blocks.
std::size_t NextPiece(Random& random, std::size_t blockSize) {
    switch (random.Below(4)) {
        case 0:
            return 0;
        case 1:
            return random.Below(blockSize + 2);
        case 2:
            return blockSize * (1 + random.Below(3)) - 1 + random.Below(3);
        default:
            return random.Below(8 * blockSize);
    }
}

// Our row's digest of `message`, fed in random pieces.
std::string DigestInRandomPieces(AlgorithmId id, const std::string& message, Random& random) {
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    testsupport::AnyContext ctx;
    row.Init(&ctx);
    std::size_t at = 0;
    while (at < message.size()) {
        const std::size_t n = std::min(NextPiece(random, row.blockSize), message.size() - at);
        row.Update(&ctx, message.data() + at, std::uint32_t(n));
        at += n;
    }
    row.Update(&ctx, message.data() + at, 0);
    std::uint8_t out[128];
    row.Final(&ctx, out);
    return testsupport::ToHex(out, row.digestSize);
}

#if QUANDREL_HAVE_OPENSSL

// OpenSSL's implementation of the digest `name` ("MD5", "SHA256", ...), or
// null when no loaded provider offers it. MD4 and, in some builds,
// RIPEMD-160 live in the legacy provider; both providers are loaded once.
const EVP_MD* OpenSslDigestType(const char* name) {
    oracle::LoadOpenSslProviders();
    struct Free {
        void operator()(EVP_MD* md) const { EVP_MD_free(md); }
    };
    static std::map<std::string, std::unique_ptr<EVP_MD, Free>> fetched;
    auto found = fetched.find(name);
    if (found == fetched.end()) {
        found = fetched.emplace(name, EVP_MD_fetch(nullptr, name, nullptr)).first;
    }
    return found->second.get();
}

// OpenSSL's digest of `message` as lower-case hex.
std::string OpenSslDigestHex(const EVP_MD* type, const std::string& message) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || !EVP_DigestInit_ex(ctx.get(), type, nullptr) ||
        !EVP_DigestUpdate(ctx.get(), message.data(), message.size()) ||
        !EVP_DigestFinal_ex(ctx.get(), out, &length)) {
        ADD_FAILURE() << "OpenSSL digest failed";
        return {};
    }
    return testsupport::ToHex(out, length);
}

#endif

struct OracleDigest {
    AlgorithmId id;
    const char* openSslName;
};

const OracleDigest kOpenSslDigests[] = {
    {digest::id::Md5, "MD5"},
    {digest::id::Md4, "MD4"},
    {digest::id::Sha1, "SHA1"},
    {digest::id::Sha256, "SHA256"},
    {digest::id::Sha384, "SHA384"},
    {digest::id::Sha512, "SHA512"},
    {digest::id::Ripemd160, "RIPEMD160"},
    {digest::id::Whirlpool, "WHIRLPOOL"},
    {digest::id::Sha224, "SHA224"},
    {digest::id::Sha512t224, "SHA512-224"},
    {digest::id::Sha512t256, "SHA512-256"},
};

void PrintTo(const OracleDigest& digest, std::ostream* out) { *out << digest.openSslName; }

class MatchesOpenSsl : public ::testing::TestWithParam<OracleDigest> {
protected:
    void SetUp() override {
#if QUANDREL_HAVE_OPENSSL
        type_ = OpenSslDigestType(GetParam().openSslName);
        if (type_ == nullptr) {
            GTEST_SKIP() << "OpenSSL offers no " << GetParam().openSslName
                         << " here (is its legacy provider installed?)";
        }
#else
        GTEST_SKIP() << "OpenSSL 3 is not available to this build; the comparison runs in the "
                        "native build with libssl-dev installed";
#endif
    }

    // OpenSSL's digest of `message`.
    std::string Expected(const std::string& message) const {
#if QUANDREL_HAVE_OPENSSL
        return OpenSslDigestHex(type_, message);
#else
        (void)message;
        return {};
#endif
    }

private:
#if QUANDREL_HAVE_OPENSSL
    const EVP_MD* type_ = nullptr;
#endif
};

TEST_P(MatchesOpenSsl, RandomMessagesInRandomPieces) {
    Random random(0x5eed0000u + GetParam().id);
    for (std::size_t length : MessageLengths(random)) {
        const std::string message = random.Bytes(length);
        ASSERT_EQ(DigestInRandomPieces(GetParam().id, message, random), Expected(message))
            << length << " bytes";
    }
}

// A message of several MiB: thousands of blocks in pieces large and small.
TEST_P(MatchesOpenSsl, LongMessageInRandomPieces) {
    Random random(0x10e6u + GetParam().id);
    const std::string message = random.Bytes((3u << 20) + 77);
    EXPECT_EQ(DigestInRandomPieces(GetParam().id, message, random), Expected(message));
}

INSTANTIATE_TEST_SUITE_P(Digests, MatchesOpenSsl, ::testing::ValuesIn(kOpenSslDigests),
                         [](const ::testing::TestParamInfo<OracleDigest>& info) {
                             // "SHA512-224" as a test name: "SHA512224".
                             std::string name;
                             for (const char* c = info.param.openSslName; *c != '\0'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

}  // namespace
