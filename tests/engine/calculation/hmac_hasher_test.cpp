// The HMAC hasher objects over the library's generic HMAC.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "digest/core/hmac.h"
#include "digest_support.h"
#include "engine/calculation/hmac_hasher.h"

namespace {

using engine::Hasher;

// Each row ties one HMAC hasher class to the library algorithm id it must agree with. It also
// holds the class's compile-time record size and a factory that builds the class behind the common
// Hasher interface, so the tests below can loop over every class the same way.
struct HmacClass {
    digest::AlgorithmId id;
    std::uint32_t recordSize;
    std::unique_ptr<Hasher> (*make)(const std::uint8_t* key, std::uint32_t keyLength);
};

// The lambda captures nothing, so it converts to the plain function pointer `make`. It turns the
// make_unique<H> result into unique_ptr<Hasher>, which gives every row the same factory type
// whatever H is.
template <class H>
HmacClass Describe(digest::AlgorithmId id) {
    return {id, H::RecordSize, [](const std::uint8_t* key, std::uint32_t keyLength) {
                return std::unique_ptr<Hasher>(std::make_unique<H>(key, keyLength));
            }};
}

// Nine classes, one per HMAC-capable algorithm, each paired with the id of the table row its sizes
// and values are checked against.
const HmacClass kClasses[] = {
    Describe<engine::HmacMd5Hasher>(digest::id::Md5),
    Describe<engine::HmacMd4Hasher>(digest::id::Md4),
    Describe<engine::HmacSha1Hasher>(digest::id::Sha1),
    Describe<engine::HmacSha256Hasher>(digest::id::Sha256),
    Describe<engine::HmacSha384Hasher>(digest::id::Sha384),
    Describe<engine::HmacSha512Hasher>(digest::id::Sha512),
    Describe<engine::HmacRipemd160Hasher>(digest::id::Ripemd160),
    Describe<engine::HmacPanamaHasher>(digest::id::Panama),
    Describe<engine::HmacTigerHasher>(digest::id::Tiger),
};

// Each class holds exactly the record its row of the table needs.
TEST(HmacHasher, RecordSizedFromTheTable) {
    for (const HmacClass& c : kClasses) {
        EXPECT_EQ(c.recordSize, digest::HmacContextSize(c.id)) << c.id;
        const auto key = reinterpret_cast<const std::uint8_t*>("key");
        // The key "key" is 3 bytes. Any key works here, since only the digest size is compared.
        EXPECT_EQ(std::uint32_t(c.make(key, 3)->DigestSize()),
                  digest::AlgorithmTable[c.id].digestSize)
            << c.id;
    }
}

// Final gives the raw value, HexDigest the same as text; both leave the
// hasher keyed for a next message. The key is not kept.
TEST(HmacHasher, FinalAndHexDigestKeepTheKey) {
    for (const HmacClass& c : kClasses) {
        const std::uint32_t n = digest::AlgorithmTable[c.id].digestSize;
        std::string key = "a key";
        std::unique_ptr<Hasher> hasher =
            c.make(reinterpret_cast<const std::uint8_t*>(key.data()), std::uint32_t(key.size()));
        // The caller's buffer is overwritten after construction, but the expected value below is
        // computed from the original "a key". A hasher that still read this buffer would produce a
        // different digest and fail the comparison.
        key.assign(key.size(), '!');

        // 2 * 64 + 1 holds the hex text of the largest digest here, 64 bytes, plus the terminator.
        // Only the first n bytes of `raw` are compared.
        char expected[2 * 64 + 1] = {};
        digest::HmacCalculateHex(c.id, expected, "abc", 3, "a key", 5, 0);
        std::uint8_t raw[64] = {};
        hasher->Update("abc", 3);
        hasher->Final(raw);
        EXPECT_EQ(testsupport::ToHex(raw, n), expected) << c.id;

        char text[2 * 64 + 1] = {};
        // The second message is the same "abc" split over two Updates. Matching `expected` shows
        // that Final left the hasher keyed and empty, and that splitting the input changes
        // nothing.
        hasher->Update("ab", 2);
        hasher->Update("c", 1);
        hasher->HexDigest(text);
        EXPECT_STREQ(text, expected) << c.id;
    }
}

}  // namespace
