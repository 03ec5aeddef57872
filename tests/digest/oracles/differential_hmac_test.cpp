// The generic HMAC against OpenSSL's HMAC (MD5, MD4, SHA-1, SHA-2 with SHA-224
// and SHA-512/t, RIPEMD-160, Whirlpool, SHA-3, BLAKE2) and Crypto++'s HMAC<> (Tiger, PANAMA, MD2,
// RIPEMD-128, RIPEMD-256, RIPEMD-320) on random keys and messages in random
// splits.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#if QUANDREL_HAVE_OPENSSL
#include <openssl/core_names.h>
#include <openssl/evp.h>
#endif
#if QUANDREL_HAVE_CRYPTOPP
// Defining this before the Crypto++ headers lets them declare the classes in CryptoPP::Weak, which
// the MD2 and PANAMA oracles below use.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/hmac.h>
#include <cryptopp/md2.h>
#include <cryptopp/panama.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/tiger.h>
#endif

#include "digest/core/hmac.h"
#include "oracle_support.h"

namespace {

using digest::AlgorithmId;

enum class Library { OpenSsl, CryptoPp };

// For OpenSsl rows, name is also the digest name handed to OpenSSL's HMAC; for CryptoPp rows, only
// id picks the Crypto++ class.
struct Oracle {
    const char* name;
    AlgorithmId id;
    Library library;
};

// Rows become test instances in this order. Any CryptoPp row whose id has no case in Expected's
// switch is computed as MD2.
const Oracle kOracles[] = {
    {"MD5", digest::id::Md5, Library::OpenSsl},
    {"MD4", digest::id::Md4, Library::OpenSsl},
    {"SHA1", digest::id::Sha1, Library::OpenSsl},
    {"SHA256", digest::id::Sha256, Library::OpenSsl},
    {"SHA384", digest::id::Sha384, Library::OpenSsl},
    {"SHA512", digest::id::Sha512, Library::OpenSsl},
    {"RIPEMD160", digest::id::Ripemd160, Library::OpenSsl},
    {"Tiger", digest::id::Tiger, Library::CryptoPp},
    {"PANAMA", digest::id::Panama, Library::CryptoPp},
    {"MD2", digest::id::Md2, Library::CryptoPp},
    {"WHIRLPOOL", digest::id::Whirlpool, Library::OpenSsl},
    {"RIPEMD128", digest::id::Ripemd128, Library::CryptoPp},
    {"RIPEMD256", digest::id::Ripemd256, Library::CryptoPp},
    {"RIPEMD320", digest::id::Ripemd320, Library::CryptoPp},
    {"SHA224", digest::id::Sha224, Library::OpenSsl},
    {"SHA512-224", digest::id::Sha512t224, Library::OpenSsl},
    {"SHA512-256", digest::id::Sha512t256, Library::OpenSsl},
    {"SHA3-224", digest::id::Sha3_224, Library::OpenSsl},
    {"SHA3-256", digest::id::Sha3_256, Library::OpenSsl},
    {"SHA3-384", digest::id::Sha3_384, Library::OpenSsl},
    {"SHA3-512", digest::id::Sha3_512, Library::OpenSsl},
    {"BLAKE2B-512", digest::id::Blake2b, Library::OpenSsl},
    {"BLAKE2S-256", digest::id::Blake2s, Library::OpenSsl},
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const Oracle& oracle, std::ostream* out) { *out << oracle.name; }

#if QUANDREL_HAVE_OPENSSL
std::string OpenSslHmac(const char* digestName, const std::string& key,
                        const std::string& message) {
    // A null library context means the default one, so providers loaded into it, such as the
    // legacy one, are visible here.
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    // A failed fetch leaves ctx null, so ok is false and an empty string is returned.
    // EVP_MAC_CTX_free and EVP_MAC_free accept null, so cleanup needs no branches.
    EVP_MAC_CTX* ctx = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
    // A buffer size of 0 makes OpenSSL take the string's length from its terminator.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digestName), 0),
        OSSL_PARAM_construct_end()};
    unsigned char out[EVP_MAX_MD_SIZE];
    // The && chain stops at the first call that fails, so no later call runs on a context that was
    // never initialised.
    std::size_t size = 0;
    // A non-null key pointer: OpenSSL reads null as "keep the previous key".
    const bool ok =
        ctx != nullptr &&
        EVP_MAC_init(ctx, reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                     params) == 1 &&
        EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) == 1 &&
        EVP_MAC_final(ctx, out, &size, sizeof out) == 1;
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    // An empty string on failure makes the caller's size check against the table's digestSize
    // fail, rather than comparing garbage.
    return ok ? std::string(reinterpret_cast<char*>(out), size) : std::string();
}
#endif

#if QUANDREL_HAVE_CRYPTOPP
template <class Hash>
std::string CryptoPpHmac(const std::string& key, const std::string& message) {
    // Crypto++ takes the key in the constructor and the whole message in one Update, so only the
    // library under test sees random splits.
    CryptoPP::HMAC<Hash> mac(reinterpret_cast<const CryptoPP::byte*>(key.data()), key.size());
    mac.Update(reinterpret_cast<const CryptoPP::byte*>(message.data()), message.size());
    // HMAC's DigestSize is the underlying hash's, so the string holds the tag exactly.
    std::string out(mac.DigestSize(), '\0');
    mac.Final(reinterpret_cast<CryptoPP::byte*>(&out[0]));
    return out;
}
#endif

class HmacOracle : public ::testing::TestWithParam<Oracle> {
protected:
    // The oracle's HMAC, or a skip reason in `missing`.
    std::string Expected(const std::string& key, const std::string& message,
                         std::string* missing) {
        const Oracle& o = GetParam();
        if (o.library == Library::OpenSsl) {
#if QUANDREL_HAVE_OPENSSL
            // When the providers fail to load, the HMAC is still attempted, but the non-empty
            // reason makes the caller skip whatever it returns.
            if (!oracle::LoadOpenSslProviders()) *missing = "OpenSSL's legacy provider is missing";
            return OpenSslHmac(o.name, key, message);
#else
            *missing = "OpenSSL not found (Debian package libssl-dev)";
            return {};
#endif
        }
#if QUANDREL_HAVE_CRYPTOPP
        // The default branch handles MD2, the only CryptoPp row not listed above.
        switch (o.id) {
            case digest::id::Tiger:
                return CryptoPpHmac<CryptoPP::Tiger>(key, message);
            case digest::id::Panama:
                return CryptoPpHmac<CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian>>(key,
                                                                                       message);
            case digest::id::Ripemd128:
                return CryptoPpHmac<CryptoPP::RIPEMD128>(key, message);
            case digest::id::Ripemd256:
                return CryptoPpHmac<CryptoPP::RIPEMD256>(key, message);
            case digest::id::Ripemd320:
                return CryptoPpHmac<CryptoPP::RIPEMD320>(key, message);
            default:
                return CryptoPpHmac<CryptoPP::Weak::MD2>(key, message);
        }
#else
        *missing = "Crypto++ not found (Debian package libcrypto++-dev)";
        return {};
#endif
    }
};

// Keys of every length up to two blocks and more, the block size and one
// byte more above all; several messages on one record, each after the
// previous Final.
TEST_P(HmacOracle, RandomKeysAndMessages) {
    const AlgorithmId id = GetParam().id;
    const std::uint32_t block = digest::AlgorithmTable[id].blockSize;
    const std::uint32_t n = digest::AlgorithmTable[id].digestSize;
    // Seeding from the id gives each algorithm its own reproducible stream; id 3 seeds 23758.
    std::mt19937 rng(id * 7919 + 1);
    for (int i = 0; i < 120; ++i) {
        // When i is a multiple of 3, the key is exactly block bytes (i = 0, 6, ...) or block + 1
        // (i = 3, 9, ...). Other iterations draw up to 2 * block + 19 bytes, so many keys are
        // longer than a block.
        const std::size_t keyLength =
            i % 3 == 0 ? block + i % 2 : rng() % (2 * block + 20);
        const std::string key = oracle::RandomBytes(rng, keyLength);
        // The record lives on the stack in a byte buffer sized for the largest algorithm, then is
        // viewed as an HmacContext.
        std::uint8_t storage[digest::HmacLargestRecordSize];
        auto* record = reinterpret_cast<digest::HmacContext*>(storage);
        ASSERT_EQ(digest::HmacInit(record, id, key.data(), std::uint32_t(key.size())), 1);
        for (int m = 0; m < 3; ++m) {
            const std::string message = oracle::RandomBytes(rng, rng() % (5 * block + 10));
            std::string missing;
            const std::string expected = Expected(key, message, &missing);
            // GTEST_SKIP returns from the whole test body, not only this iteration.
            if (!missing.empty()) GTEST_SKIP() << missing;
            ASSERT_EQ(expected.size(), n);
            std::size_t at = 0;
            // The split's pieces add up to message.size(), and at walks the message so each piece
            // starts where the last one ended.
            for (std::uint32_t piece : oracle::RandomSplit(rng, message.size())) {
                digest::HmacUpdate(record, message.data() + at, piece);
                at += piece;
            }
            // 64 bytes holds the largest tag in kOracles: SHA-512, Whirlpool, SHA3-512 and
            // BLAKE2b-512 are 64 bytes each. Only the first n bytes are compared.
            std::uint8_t digest[64];
            ASSERT_EQ(digest::HmacFinal(record, digest), 1);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(digest), n), expected)
                << "key " << keyLength << " bytes, message " << message.size() << " bytes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Oracles, HmacOracle, ::testing::ValuesIn(kOracles),
                         [](const ::testing::TestParamInfo<Oracle>& info) {
                             std::string name;  // "SHA3-224" as "SHA3224"
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 // gtest test names allow only letters, digits and underscores.
                                 // The unsigned char cast keeps isalnum defined for bytes above
                                 // 127.
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

}  // namespace
