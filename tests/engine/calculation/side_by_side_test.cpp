// Hashers paired on one core: which pairs a pass makes, and that a pair feeds
// both of its hashers every byte in order.
#include "engine/calculation/side_by_side.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/calculation/hasher.h"

namespace {

using engine::Hasher;

bool ShaExtensionsActive() {
    return std::strcmp(digest::Sha1Algorithm.kernels()->Active(), "SHA extensions") == 0;
}

struct Hashers {
    std::vector<std::unique_ptr<Hasher>> owned;
    std::vector<Hasher*> all;

    Hasher* Add(std::unique_ptr<Hasher> hasher) {
        owned.push_back(std::move(hasher));
        all.push_back(owned.back().get());
        return all.back();
    }
    Hasher* Add(const digest::AlgorithmDescription& algorithm) {
        return Add(engine::MakeHasher(algorithm));
    }
};

bool Kept(const std::vector<Hasher*>& fed, Hasher* hasher) {
    return std::find(fed.begin(), fed.end(), hasher) != fed.end();
}

// With the SHA extensions, a SHA-1 or SHA-256 goes beside an MD5 or MD4,
// then beside another one, while there are more hashers than cores; keyed
// hashers and the rest stay as they are. Without them nothing is paired.
TEST(SideBySide, PairsTheChainsOfStepsWithTheShaRoundsWhileCoresAreShort) {
    struct Case {
        std::vector<const digest::AlgorithmDescription*> algorithms;
        std::size_t cores;
        std::size_t fed;  // with the SHA extensions
    };
    const Case cases[] = {
        {{&digest::Md5Algorithm, &digest::Sha1Algorithm, &digest::Ripemd160Algorithm,
          &digest::Crc32Algorithm},
         2,
         3},
        {{&digest::Md5Algorithm, &digest::Sha1Algorithm, &digest::Ripemd160Algorithm,
          &digest::Crc32Algorithm},
         4,
         4},
        {{&digest::Md5Algorithm, &digest::Md4Algorithm, &digest::Sha1Algorithm,
          &digest::Sha256Algorithm},
         1,
         2},
        {{&digest::Sha1Algorithm, &digest::Sha256Algorithm, &digest::Crc32Algorithm}, 1, 2},
        {{&digest::Md5Algorithm, &digest::Md4Algorithm, &digest::Crc32Algorithm}, 1, 3},
    };
    for (const Case& c : cases) {
        Hashers hashers;
        for (const auto* algorithm : c.algorithms) hashers.Add(*algorithm);
        std::vector<std::unique_ptr<Hasher>> pairs;
        const std::vector<Hasher*> fed = engine::PairUp(hashers.all, c.cores, pairs);
        const std::size_t expected = ShaExtensionsActive() ? c.fed : c.algorithms.size();
        EXPECT_EQ(fed.size(), expected) << c.algorithms.size() << " on " << c.cores;
        EXPECT_EQ(pairs.size(), c.algorithms.size() - expected);
        for (const auto& pair : pairs) EXPECT_TRUE(Kept(fed, pair.get()));
    }

    Hashers keyed;
    const std::uint8_t key[] = {1, 2, 3};
    Hasher* md5 = keyed.Add(engine::MakeHmacHasher(digest::Md5Algorithm, key, sizeof key));
    Hasher* sha1 = keyed.Add(engine::MakeHmacHasher(digest::Sha1Algorithm, key, sizeof key));
    std::vector<std::unique_ptr<Hasher>> pairs;
    const std::vector<Hasher*> fed = engine::PairUp(keyed.all, 1, pairs);
    EXPECT_TRUE(pairs.empty());
    EXPECT_TRUE(Kept(fed, md5) && Kept(fed, sha1));
}

// Pieces of any length, empty ones too, reach both hashers whole and in order.
TEST(SideBySide, APairFeedsBothHashersEveryByteInOrder) {
    if (!ShaExtensionsActive()) GTEST_SKIP() << "no SHA extensions: nothing is paired";
    std::string bytes(5000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 31 + i / 97);
    Hashers hashers;
    Hasher* md5 = hashers.Add(digest::Md5Algorithm);
    Hasher* sha256 = hashers.Add(digest::Sha256Algorithm);
    std::vector<std::unique_ptr<Hasher>> pairs;
    ASSERT_EQ(engine::PairUp(hashers.all, 1, pairs).size(), 1u);
    std::size_t at = 0;
    for (std::size_t piece : {0, 1, 63, 64, 65, 0, 1000, 3807}) {
        pairs[0]->Update(bytes.data() + at, std::uint32_t(piece));
        at += piece;
    }
    ASSERT_EQ(at, bytes.size());
    for (const auto* algorithm : {&digest::Md5Algorithm, &digest::Sha256Algorithm}) {
        auto whole = engine::MakeHasher(*algorithm);
        engine::Feed(*whole, bytes.data(), bytes.size());
        EXPECT_EQ(engine::HexDigest(algorithm == &digest::Md5Algorithm ? *md5 : *sha256),
                  engine::HexDigest(*whole))
            << algorithm->name;
    }
}

}  // namespace
