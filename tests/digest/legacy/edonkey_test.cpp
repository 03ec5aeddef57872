// The eDonkey/eMule hash against MD4 composed by hand: chunks of 9,728,000
// bytes, no digest of an empty chunk when the data ends on a boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digest_support.h"

namespace {

using digest::EdonkeyChunkSize;
using testsupport::DigestInPieces;

constexpr std::size_t kChunk = EdonkeyChunkSize;

std::string Md4Hex(const std::uint8_t* data, std::size_t length) {
    std::uint8_t digest[16];
    digest::Md4Calculate(digest, data, std::uint32_t(length));
    return testsupport::ToHex(digest, 16);
}

// Plain MD4 up to one chunk; beyond it, MD4 of the chunk digests, the last
// chunk holding 1 to 9,728,000 bytes.
std::string Composed(const std::string& message) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
    if (message.size() <= kChunk) return Md4Hex(bytes, message.size());
    std::vector<std::uint8_t> digests;
    for (std::size_t at = 0; at < message.size(); at += kChunk) {
        std::uint8_t digest[16];
        digest::Md4Calculate(digest, bytes + at,
                             std::uint32_t(std::min(kChunk, message.size() - at)));
        digests.insert(digests.end(), digest, digest + 16);
    }
    return Md4Hex(digests.data(), digests.size());
}

const std::string& Data() {
    static const std::string data = testsupport::Pattern(2 * kChunk + 1);
    return data;
}

TEST(Edonkey, ShortMessagesArePlainMd4) {
    EXPECT_EQ(testsupport::CalculateHex(digest::id::Edonkey, ""),
              "31d6cfe0d16ae931b73c59d7e0c089c0");
    EXPECT_EQ(testsupport::CalculateHex(digest::id::Edonkey, "abc"),
              "a448017aaf21d8525fc10ae87aa6729d");
}

TEST(Edonkey, LengthsAroundTheChunkBoundary) {
    for (std::size_t length : {kChunk - 1, kChunk, kChunk + 1, 2 * kChunk, 2 * kChunk + 1}) {
        const std::string message = Data().substr(0, length);
        const std::string expected = Composed(message);
        EXPECT_EQ(testsupport::CalculateHex(digest::id::Edonkey, message), expected) << length;
        // As the file reader feeds it, and in pieces that end on the boundary.
        EXPECT_EQ(DigestInPieces(digest::id::Edonkey, message, {8192}), expected) << length;
        EXPECT_EQ(DigestInPieces(digest::id::Edonkey, message, {kChunk, 0, 5}), expected)
            << length;
        EXPECT_EQ(DigestInPieces(digest::id::Edonkey, message, {kChunk - 1, 1, 0, 1}), expected)
            << length;
    }
}

// 19,456,000 bytes: the MD4 of two chunk digests, not three.
TEST(Edonkey, DataEndingOnABoundaryAddsNoEmptyChunk) {
    const std::string message = Data().substr(0, 2 * kChunk);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
    std::uint8_t two[32];
    digest::Md4Calculate(two, bytes, kChunk);
    digest::Md4Calculate(two + 16, bytes + kChunk, kChunk);
    EXPECT_EQ(DigestInPieces(digest::id::Edonkey, message, {kChunk, kChunk}), Md4Hex(two, 32));
}

TEST(Edonkey, FinalTwiceGivesTheEmptyHashSecond) {
    const std::string message = Data().substr(0, kChunk + 1);
    testsupport::AnyContext ctx;
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[digest::id::Edonkey];
    row.Init(&ctx);
    row.Update(&ctx, message.data(), std::uint32_t(message.size()));
    std::uint8_t first[16], second[16];
    row.Final(&ctx, first);
    row.Final(&ctx, second);
    EXPECT_EQ(testsupport::ToHex(first, 16), Composed(message));
    EXPECT_EQ(testsupport::ToHex(second, 16), "31d6cfe0d16ae931b73c59d7e0c089c0");
}

}  // namespace
