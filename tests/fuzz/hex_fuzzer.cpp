// The hex conversions: HexDecode and CheckHex against a small reference
// decoder, on any text; HexEncode and HexEncodeReversed against a reference
// encoder, and decoding what they wrote. Every buffer has exactly the
// documented size, so a read or write past it is reported.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "digest/digest.h"
#include "engine/calculation/hex_decode.h"
#include "fuzz_support.h"

namespace {

using fuzzsupport::GuardedBytes;
using fuzzsupport::Hex;

// The value of a hex digit, or -1.
int DigitValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What HexDecode writes and returns: pairs high nibble first, a lone last
// digit as a high nibble, -1 at the first pair (or lone character) holding a
// character that is not a digit, with the bytes before it written.
struct Decoded {
    std::int32_t result;
    std::string written;
};

Decoded ReferenceDecode(const std::string& text) {
    Decoded d;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = DigitValue(text[i]);
        const int low = i + 1 < text.size() ? DigitValue(text[i + 1]) : 0;
        if (high < 0 || low < 0) {
            d.result = -1;
            return d;
        }
        d.written += char(high << 4 | low);
    }
    d.result = std::int32_t(d.written.size());
    return d;
}

void CheckDecode(const std::string& text, std::size_t textOffset, std::size_t outOffset,
                 std::uint8_t fill) {
    const GuardedBytes in(text.data(), text.size(), textOffset);
    GuardedBytes out((text.size() + 1) / 2, outOffset, fill);
    const std::int32_t result = engine::HexDecode(
        out.data(), reinterpret_cast<const char*>(in.data()), std::uint32_t(text.size()));
    const Decoded expected = ReferenceDecode(text);
    const std::string detail = "text (hex) " + Hex(text) + ", result " + std::to_string(result);
    FUZZ_CHECK(result == expected.result, detail);
    // The bytes before a refusal, then the untouched rest.
    const std::string got = out.str();
    FUZZ_CHECK(got.compare(0, expected.written.size(), expected.written) == 0, detail);
    for (std::size_t i = expected.written.size(); i < got.size(); ++i) {
        FUZZ_CHECK(std::uint8_t(got[i]) == fill, detail + ", written past the refusal");
    }
    FUZZ_CHECK(out.Intact(), detail + ", written in front of the buffer");

    // CheckHex names the first character that is not a digit, else an odd count.
    engine::HexCheck expectedCheck{engine::HexCheck::Ok, 0};
    for (std::size_t i = text.size(); i-- > 0;) {
        if (DigitValue(text[i]) < 0) expectedCheck = {engine::HexCheck::BadDigit, i};
    }
    if (expectedCheck.ok() && text.size() % 2 != 0) {
        expectedCheck = {engine::HexCheck::OddLength, text.size()};
    }
    const engine::HexCheck check =
        engine::CheckHex(reinterpret_cast<const char*>(in.data()), text.size());
    FUZZ_CHECK(check.result == expectedCheck.result, detail + ", CheckHex");
    FUZZ_CHECK(check.ok() || check.position == expectedCheck.position,
               detail + ", CheckHex position " + std::to_string(check.position));
}

void CheckEncode(const std::string& bytes, std::int32_t upperCase, std::size_t bytesOffset,
                 std::size_t textOffset) {
    const bool upper = upperCase != 0;
    const GuardedBytes in(bytes.data(), bytes.size(), bytesOffset);
    const auto count = std::uint32_t(bytes.size());
    const std::string detail = "bytes " + Hex(bytes) + ", flag " + std::to_string(upperCase);

    GuardedBytes text(2 * bytes.size() + 1, textOffset);
    digest::HexEncode(text.chars(), in.data(), count, upperCase);
    FUZZ_CHECK(text.str() == Hex(bytes, upper) + '\0', detail);
    FUZZ_CHECK(text.Intact(), detail);

    // Decoding gives the bytes back, whichever the case.
    GuardedBytes back(bytes.size(), bytesOffset);
    FUZZ_CHECK(engine::HexDecode(back.data(), text.chars(), 2 * count) == std::int32_t(count),
               detail);
    FUZZ_CHECK(back.str() == bytes, detail);

    const std::string reversed(bytes.rbegin(), bytes.rend());
    GuardedBytes reversedText(2 * bytes.size() + 1, textOffset);
    digest::HexEncodeReversed(reversedText.chars(), in.data(), count, upperCase);
    FUZZ_CHECK(reversedText.str() == Hex(reversed, upper) + '\0', detail);
    FUZZ_CHECK(reversedText.Intact(), detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::size_t textOffset = input.ConsumeIntegralInRange<std::size_t>(0, 15);
    const std::size_t outOffset = input.ConsumeIntegralInRange<std::size_t>(0, 15);
    const auto fill = input.ConsumeIntegral<std::uint8_t>();
    const auto upperCase = input.ConsumeIntegral<std::int32_t>();
    const std::string text = input.ConsumeRemainingBytesAsString();
    CheckDecode(text, textOffset, outOffset, fill);
    CheckEncode(text, upperCase, textOffset, outOffset);
    return 0;
}
