/*
 * Turns bytes into two hex digits each, high nibble first, in either case, and ends the text with
 * a zero. One encoder keeps the byte order and may run in place; the other writes the last byte
 * first.
 */
#include <cstddef>

#include "hex.h"

namespace digest {

namespace {
const char kDigits[] = "0123456789abcdef0123456789ABCDEF";

// Any nonzero upperCase picks the second sixteen digits.
const char* DigitSet(std::int32_t upperCase) { return upperCase ? kDigits + 16 : kDigits; }
}  // namespace

void HexEncode(char* text, const void* bytes, std::uint32_t count, std::int32_t upperCase) {
    const char* digits = DigitSet(upperCase);
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    // Positions in size_t: 2 * count passes 32 bits for counts from 2^31.
    for (std::size_t i = 0; i < count; ++i) {
        // Working in place, the last byte's second digit lands on that very byte.
        const std::uint8_t b = in[i];  // read before the writes may reach it
        text[2 * i] = digits[b >> 4];
        text[2 * i + 1] = digits[b & 15];
    }
    text[2 * std::size_t(count)] = '\0';
}

void HexEncodeReversed(char* text, const void* bytes, std::uint32_t count, std::int32_t upperCase) {
    const char* digits = DigitSet(upperCase);
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    text[2 * std::size_t(count)] = '\0';
    for (std::size_t i = 0; i < count; ++i) {
        // Byte i fills digit pair count-1-i, so the bytes 12 34 print as "3412".
        char* out = text + 2 * (count - 1 - i);
        out[0] = digits[in[i] >> 4];
        out[1] = digits[in[i] & 15];
    }
}

}  // namespace digest
