// Digest bytes as hex text.
#ifndef QUANDREL_DIGEST_HEX_H
#define QUANDREL_DIGEST_HEX_H

#include <cstdint>

namespace digest {

// Writes 2 * count hex digits and a terminating zero. HexEncode keeps the
// byte order; it may encode bytes that lie in the second half of the text
// buffer itself, since it never overtakes the bytes still to be read.
void HexEncode(char* text, const void* bytes, std::uint32_t count, std::int32_t upperCase);
// Last byte first, so a little-endian integer prints most significant digit first.
void HexEncodeReversed(char* text, const void* bytes, std::uint32_t count, std::int32_t upperCase);

}  // namespace digest

#endif
