// The Tiger tree hash: the values the THEX format publishes (in its base32
// form), the leaf and tree shapes, and Update split across leaf boundaries.
#include <gtest/gtest.h>

#include <cstring>

#include "digest_support.h"

namespace {

using digest::id::TigerTree;
using testsupport::DigestInPieces;
using testsupport::Pattern;

// RFC 4648 base32 (upper-case alphabet, no padding) to lower-case hex.
std::string Base32ToHex(const std::string& base32) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    std::vector<std::uint8_t> bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : base32) {
        buffer = buffer << 5 | std::uint32_t(alphabet.find(c));
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(std::uint8_t(buffer >> bits));
        }
    }
    return testsupport::ToHex(bytes.data(), bytes.size());
}

TEST(TigerTree, PublishedValues) {
    EXPECT_EQ(testsupport::CalculateHex(TigerTree, ""),
              Base32ToHex("LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ"));
    EXPECT_EQ(testsupport::CalculateHex(TigerTree, std::string(1, '\0')),
              Base32ToHex("VK54ZIEEVTWNAUI5D5RDFIL37LX2IQNSTAXFKSA"));
    EXPECT_EQ(testsupport::CalculateHex(TigerTree, std::string(1024, 'A')),
              Base32ToHex("L66Q4YVNAFWVS23X2HJIRA5ZJ7WXR3F26RSASFA"));
    EXPECT_EQ(testsupport::CalculateHex(TigerTree, std::string(1025, 'A')),
              Base32ToHex("PZMRYHGY6LTBEH63ZWAHDORHSYTLO4LEFUIKHWY"));
}

// A leaf is Tiger of 0x00 and its bytes; a node Tiger of 0x01 and its two
// children; a node without a sibling moves up unchanged.
TEST(TigerTree, LeavesAndNodesAreTigerWithTheirMarkers) {
    auto tiger = [](const std::string& message) {
        std::uint8_t out[24];
        digest::TigerCalculate(out, message.data(), std::uint32_t(message.size()));
        return std::string(reinterpret_cast<char*>(out), 24);
    };
    auto leaf = [&](const std::string& bytes) { return tiger(std::string(1, '\0') + bytes); };
    auto node = [&](const std::string& left, const std::string& right) {
        return tiger('\x01' + left + right);
    };
    auto hex = [](const std::string& hash) {
        return testsupport::ToHex(reinterpret_cast<const std::uint8_t*>(hash.data()), 24);
    };
    const std::string data = Pattern(5 * 1024 + 10);
    std::string l[6];
    for (int i = 0; i < 6; ++i) l[i] = leaf(data.substr(1024 * i, 1024));

    EXPECT_EQ(testsupport::CalculateHex(TigerTree, data.substr(0, 1000)),
              hex(leaf(data.substr(0, 1000))));
    EXPECT_EQ(testsupport::CalculateHex(TigerTree, data.substr(0, 2048)), hex(node(l[0], l[1])));
    EXPECT_EQ(testsupport::CalculateHex(TigerTree, data.substr(0, 3072)),
              hex(node(node(l[0], l[1]), l[2])));
    EXPECT_EQ(testsupport::CalculateHex(TigerTree, data),
              hex(node(node(node(l[0], l[1]), node(l[2], l[3])), node(l[4], l[5]))));
}

TEST(TigerTree, AnySplitAcrossLeavesGivesOneDigest) {
    const std::vector<std::vector<std::size_t>> splits = {
        {1}, {1023}, {1024}, {1025}, {0, 63, 0, 961, 1, 2047}, {5000}, {64, 0, 3}};
    for (std::size_t length :
         {1023u, 1024u, 1025u, 2047u, 2048u, 2049u, 7 * 1024u + 3, 16 * 1024u}) {
        const std::string message = Pattern(length);
        const std::string whole = testsupport::CalculateHex(TigerTree, message);
        for (const auto& split : splits) {
            EXPECT_EQ(DigestInPieces(TigerTree, message, split), whole)
                << "length " << length << ", first piece " << split[0];
        }
    }
}

// The context is 1792 bytes whatever the length; Final leaves it exactly as
// Init does.
TEST(TigerTree, FinalLeavesTheContextAsInitDoes) {
    digest::TigerTreeContext initial, used;
    std::memset(&initial, 0x5a, sizeof initial);
    std::memset(&used, 0xa5, sizeof used);
    digest::TigerTreeInit(&initial);
    digest::TigerTreeInit(&used);
    const std::string message = Pattern(11 * 1024 + 5);
    digest::TigerTreeUpdate(&used, message.data(), std::uint32_t(message.size()));
    std::uint8_t out[24];
    digest::TigerTreeFinal(&used, out);
    EXPECT_EQ(std::memcmp(&initial, &used, sizeof initial), 0);
}

}  // namespace
