#ifndef QUANDREL_ENGINE_HEX_DECODE_H
#define QUANDREL_ENGINE_HEX_DECODE_H

#include <cstddef>
#include <cstdint>

namespace engine {

// Decodes `count` characters (no terminator needed), two digits per byte, the
// first one the high nibble; either case is accepted. `out` must hold
// (count + 1) / 2 bytes: an odd last digit becomes a byte with a low nibble of
// 0. Returns the number of bytes written, or -1 at the first pair (or lone
// last character) with a character that is not a hex digit; the bytes before
// it stay written, nothing after it is touched.
std::int32_t HexDecode(std::uint8_t* out, const char* text, std::uint32_t count);

// Whether `text` is an even number of hex digits, so that HexDecode accepts
// all of it and fills exactly count / 2 bytes; else the first character that
// is not a hex digit, or an odd count.
struct HexCheck {
    enum Result { Ok, BadDigit, OddLength } result;
    std::size_t position;  // of the bad digit; the count for an odd length
    bool ok() const { return result == Ok; }
};
HexCheck CheckHex(const char* text, std::size_t count);

}  // namespace engine

#endif
