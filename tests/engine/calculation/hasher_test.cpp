// The hashers over any algorithm the library computes, plain and HMAC, as
// both front ends make them.
#include <gtest/gtest.h>

#include <string>

#include "digest/core/hmac.h"
#include "engine/calculation/hasher.h"
#include "engine/calculation/selectable.h"

namespace {

std::string Message() {
    std::string message(100000, '\0');
    for (std::size_t i = 0; i < message.size(); ++i) message[i] = char(i * 31 + 7);
    return message;
}

std::string OneShotHex(const digest::AlgorithmDescription& algorithm, const std::string& message) {
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[algorithm.row];
    std::string hex(2 * row.digestSize + 1, '\0');
    row.CalculateHex(&hex[0], message.data(), std::uint32_t(message.size()), 0);
    hex.pop_back();
    return hex;
}

// Fed in any pieces, every algorithm gives what its row's one-shot hex gives,
// and starts a new message after HexDigest.
TEST(MakeHasher, EveryComputedAlgorithmInAnyPieces) {
    const std::string message = Message();
    const char* bytes = message.data();
    for (const digest::AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        const std::string expected = OneShotHex(*algorithm, message);
        auto hasher = engine::MakeHasher(*algorithm);
        ASSERT_NE(hasher, nullptr) << algorithm->name;
        EXPECT_EQ(hasher->DigestSize(), std::int32_t(algorithm->digestSize)) << algorithm->name;
        engine::Feed(*hasher, bytes, 1);
        engine::Feed(*hasher, bytes + 1, 0);
        engine::Feed(*hasher, bytes + 1, 65535);
        engine::Feed(*hasher, bytes + 65536, message.size() - 65536);
        EXPECT_EQ(engine::HexDigest(*hasher), expected) << algorithm->name;
        engine::Feed(*hasher, bytes, message.size());
        EXPECT_EQ(engine::HexDigest(*hasher), expected) << algorithm->name << " (second message)";
    }
}

// HMAC for every algorithm the generic HMAC takes, with keys shorter and
// longer than the block; none for the others.
TEST(MakeHmacHasher, EveryAlgorithmTheGenericHmacTakes) {
    const std::string message = Message();
    const auto* key = reinterpret_cast<const std::uint8_t*>(message.data());
    int keyed = 0;
    for (const digest::AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        const bool takes = digest::HmacContextSize(algorithm->row) != 0;
        EXPECT_EQ(engine::AcceptsHmac(*algorithm), takes) << algorithm->name;
        if (!takes) {
            EXPECT_EQ(engine::MakeHmacHasher(*algorithm, key, 3), nullptr) << algorithm->name;
            continue;
        }
        ++keyed;
        for (std::size_t keyLength : {std::size_t(0), std::size_t(3), std::size_t(300)}) {
            std::string expected(2 * algorithm->digestSize + 1, '\0');
            digest::HmacCalculateHex(algorithm->row, &expected[0], message.data(),
                                     std::uint32_t(message.size()), key, std::uint32_t(keyLength),
                                     0);
            expected.pop_back();
            auto hasher = engine::MakeHmacHasher(*algorithm, key, keyLength);
            ASSERT_NE(hasher, nullptr) << algorithm->name;
            engine::Feed(*hasher, message.data(), 7);
            engine::Feed(*hasher, message.data() + 7, message.size() - 7);
            EXPECT_EQ(engine::HexDigest(*hasher), expected)
                << algorithm->name << " key " << keyLength;
        }
    }
    // Every algorithm the window offers HMAC for, and more.
    for (const engine::SelectableAlgorithm& each : engine::SelectableAlgorithms) {
        if (each.offersHmac()) {
            EXPECT_TRUE(engine::AcceptsHmac(*each.algorithm)) << each.name();
        }
    }
    EXPECT_GT(keyed, 9);
}

// The typed classes and the factory agree.
TEST(MakeHasher, AgreesWithTheTypedClasses) {
    engine::Sha256Hasher typed;
    auto made = engine::MakeHasher(digest::Sha256Algorithm);
    engine::Feed(typed, "abc", 3);
    engine::Feed(*made, "abc", 3);
    EXPECT_EQ(engine::HexDigest(typed), engine::HexDigest(*made));
    EXPECT_EQ(engine::ComputedAlgorithm(digest::id::Sha256), &digest::Sha256Algorithm);
    EXPECT_EQ(engine::ComputedAlgorithm(digest::AlgorithmCount - 1), nullptr);
}

}  // namespace
