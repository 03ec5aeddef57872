#ifndef QUANDREL_ENGINE_HEX_DECODE_H
#define QUANDREL_ENGINE_HEX_DECODE_H

#include <cstdint>

namespace engine {

// Decodes `count` characters (no terminator needed), two digits per byte, the
// first one the high nibble; either case is accepted. `out` must hold
// (count + 1) / 2 bytes: an odd last digit becomes a byte with a low nibble of
// 0. Returns the number of bytes written, or -1 at the first pair (or lone
// last character) with a character that is not a hex digit; the bytes before
// it stay written, nothing after it is touched.
std::int32_t HexDecode(std::uint8_t* out, const char* text, std::uint32_t count);

// True when `text` is an even number of hex digits, so HexDecode accepts all
// of it and fills exactly count / 2 bytes.
bool IsEvenHex(const char* text, std::uint32_t count);

}  // namespace engine

#endif
