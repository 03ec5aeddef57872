/*
 * Checks HexEncode and HexEncodeReversed. Each byte becomes two hex digits followed by a
 * terminator, and the reversed form emits the bytes from last to first. Flag 0 gives lowercase,
 * while flags 1, 2 and -1 all give uppercase. The input may also sit inside the output buffer
 * itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "digest/digest.h"

namespace {

struct EncodeCase {
    std::vector<std::uint8_t> bytes;
    std::int32_t flag;
    const char* forward;
    const char* reversed;
};

class HexEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(HexEncodeTest, EncodesBothWays) {
    const EncodeCase& c = GetParam();
    char text[64];
    // Filling the buffer with 'x' first means EXPECT_STREQ also proves the call wrote its
    // terminator; without it a stale '\0' could hide a missing one.
    std::memset(text, 'x', sizeof text);
    digest::HexEncode(text, c.bytes.data(), std::uint32_t(c.bytes.size()), c.flag);
    EXPECT_STREQ(text, c.forward);
    std::memset(text, 'x', sizeof text);
    digest::HexEncodeReversed(text, c.bytes.data(), std::uint32_t(c.bytes.size()), c.flag);
    EXPECT_STREQ(text, c.reversed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HexEncodeTest,
    ::testing::Values(EncodeCase{{}, 0, "", ""},
                      EncodeCase{{0x01, 0xab}, 0, "01ab", "ab01"},
                      EncodeCase{{0x01, 0xab}, 1, "01AB", "AB01"},
                      EncodeCase{{0x01, 0xab}, 2, "01AB", "AB01"},
                      EncodeCase{{0x01, 0xab}, -1, "01AB", "AB01"},
                      EncodeCase{{0x01, 0x02, 0x03, 0x04}, 0, "01020304", "04030201"},
                      EncodeCase{{0x00, 0xff, 0x7f, 0x80}, 0, "00ff7f80", "807fff00"}));

TEST(HexEncode, ZeroBytesWriteOnlyTheTerminator) {
    // With zero bytes and a null source, only text[0] may change; the check on text[1] shows
    // nothing past the terminator is written.
    char text[4] = {'a', 'b', 'c', 'd'};
    digest::HexEncode(text, nullptr, 0, 0);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text[1], 'b');
}

// The in-place form: bytes in the second half of the text buffer.
TEST(HexEncode, EncodesFromTheSecondHalfOfItsOwnBuffer) {
    for (std::uint32_t n = 1; n <= 64; ++n) {
        char text[2 * 64 + 1];
        std::vector<std::uint8_t> bytes(n);
        for (std::uint32_t i = 0; i < n; ++i) bytes[i] = std::uint8_t(i * 37 + 11);
        // The n source bytes occupy text[n..2n-1] while the 2n digits and terminator fill
        // text[0..2n], so every n from 1 to 64 must match an encode from a separate buffer.
        std::memcpy(text + n, bytes.data(), n);
        digest::HexEncode(text, text + n, n, 0);
        char expected[2 * 64 + 1];
        digest::HexEncode(expected, bytes.data(), n, 0);
        EXPECT_STREQ(text, expected) << n;
    }
}

}  // namespace
