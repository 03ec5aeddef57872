// HexDecode: two digits per byte, either case, refusal at the first pair
// that holds a character other than a hex digit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/calculation/hex_decode.h"
#include "digest_support.h"

namespace {

struct DecodeCase {
    std::string text;  // all of it is decoded
    std::int32_t result;
    const char* written;  // hex of the bytes written before the result
};

const DecodeCase kCases[] = {
    {"", 0, ""},
    {"4A4b", 2, "4a4b"},
    {"4a4B", 2, "4a4b"},
    {"616263", 3, "616263"},
    {"00ff", 2, "00ff"},
    {"FF00", 2, "ff00"},
    {"0123456789abcdefABCDEF", 11, "0123456789abcdefabcdef"},
    {"0g", -1, ""},
    {"g0", -1, ""},
    {"12zz", -1, "12"},
    {"12 34", -1, "12"},  // a space is not a digit
    {"12\xff" "0", -1, "12"},
    {"abc", 2, "abc0"},  // an odd last digit is a high nibble
    {"ab~", -1, "ab"},   // an odd last character that is no digit is refused
    {"~", -1, ""},
    {std::string("1\0", 2), -1, ""},  // a zero character inside the count
};

TEST(HexDecode, Cases) {
    for (const DecodeCase& c : kCases) {
        std::uint8_t out[32];
        std::memset(out, 0xee, sizeof out);
        EXPECT_EQ(engine::HexDecode(out, c.text.data(), std::uint32_t(c.text.size())), c.result)
            << '"' << c.text << '"';
        const std::size_t n = std::strlen(c.written) / 2;
        EXPECT_EQ(testsupport::ToHex(out, n), c.written) << '"' << c.text << '"';
        for (std::size_t i = n; i < sizeof out; ++i) {
            ASSERT_EQ(out[i], 0xee) << '"' << c.text << "\" byte " << i << " written";
        }
    }
}

TEST(HexDecode, ReadsExactlyCountCharacters) {
    std::uint8_t out[4] = {0xee, 0xee, 0xee, 0xee};
    EXPECT_EQ(engine::HexDecode(out, "6162zz", 4), 2);
    EXPECT_EQ(testsupport::ToHex(out, 4), "6162eeee");
}

TEST(HexDecode, EveryByteValueRoundTrips) {
    std::string text;
    for (int b = 0; b < 256; ++b) {
        char pair[3];
        std::snprintf(pair, sizeof pair, b % 2 ? "%02X" : "%02x", b);
        text += pair;
    }
    std::uint8_t out[256];
    ASSERT_EQ(engine::HexDecode(out, text.data(), std::uint32_t(text.size())), 256);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(out[b], b);
}

TEST(CheckHex, AcceptsExactlyWhatDecodesWholeAndNamesTheFault) {
    using engine::HexCheck;
    const struct {
        const char* text;
        HexCheck::Result result;
        std::size_t position;
    } cases[] = {
        {"", HexCheck::Ok, 0},           {"00", HexCheck::Ok, 0},
        {"AbCdEf09", HexCheck::Ok, 0},   {"0", HexCheck::OddLength, 1},
        {"abc", HexCheck::OddLength, 3}, {"0g", HexCheck::BadDigit, 1},
        {"12 3", HexCheck::BadDigit, 2}, {"12 34", HexCheck::BadDigit, 2},
        {"x", HexCheck::BadDigit, 0},
    };
    for (const auto& c : cases) {
        const HexCheck check = engine::CheckHex(c.text, std::strlen(c.text));
        EXPECT_EQ(check.result, c.result) << c.text;
        EXPECT_EQ(check.position, c.position) << c.text;
        EXPECT_EQ(check.ok(), c.result == HexCheck::Ok) << c.text;
    }
}

}  // namespace
