// The digest library: every algorithm behind one operation set, described by
// one row of a constant table. The library never allocates and keeps no state
// besides its constant tables; callers own every context and buffer.
#ifndef QUANDREL_DIGEST_DIGEST_H
#define QUANDREL_DIGEST_DIGEST_H

#include <cstdint>

namespace digest {

// Row number in AlgorithmTable.
using AlgorithmId = std::uint32_t;

constexpr AlgorithmId AlgorithmCount = 76;

// Row numbers of the algorithms the library computes.
namespace id {
constexpr AlgorithmId Md5 = 0;
constexpr AlgorithmId Sha1 = 1;
constexpr AlgorithmId Sha256 = 2;
constexpr AlgorithmId Sha512 = 3;
constexpr AlgorithmId Sha384 = 4;
constexpr AlgorithmId Tiger = 5;
constexpr AlgorithmId Panama = 6;
constexpr AlgorithmId Ripemd160 = 7;
constexpr AlgorithmId Md4 = 8;
constexpr AlgorithmId Md2 = 9;
constexpr AlgorithmId Crc32 = 10;
constexpr AlgorithmId Adler32 = 11;
constexpr AlgorithmId Ripemd128 = 12;
constexpr AlgorithmId Ripemd256 = 13;
constexpr AlgorithmId Ripemd320 = 14;
constexpr AlgorithmId Crc16Arc = 15;
constexpr AlgorithmId Crc16Ibm3740 = 16;
constexpr AlgorithmId Edonkey = 17;
constexpr AlgorithmId TigerTree = 18;
constexpr AlgorithmId Whirlpool = 19;
// HAVAL with 3, 4 or 5 passes and a digest of 16, 20, 24, 28 or 32 bytes:
// rows 20 to 34.
constexpr AlgorithmId Haval(std::uint32_t passes, std::uint32_t digestSize) {
    return 20 + 5 * (passes - 3) + (digestSize - 16) / 4;
}
}  // namespace id

// The seven operations of a row. The context is the row's own record type;
// the upper-case flag selects upper-case hex digits when it is not 0.
using InitOp = void (*)(void* context);
using UpdateOp = void (*)(void* context, const void* data, std::uint32_t length);
using FinalOp = void (*)(void* context, std::uint8_t* digest);
using CalculateOp = void (*)(std::uint8_t* digest, const void* data, std::uint32_t length);
using FinalHexOp = void (*)(void* context, char* text, std::int32_t upperCase);
using CalculateHexOp = void (*)(char* text, const void* data, std::uint32_t length,
                                std::int32_t upperCase);

struct AlgorithmDescriptor {
    std::uint32_t digestSize;
    std::uint32_t blockSize;    // 1 for rows the generic HMAC refuses
    std::uint32_t contextSize;  // bytes of the row's context record
    InitOp Init;
    InitOp InitEx;              // re-initialise, keeping stored parameters
    UpdateOp Update;
    FinalOp Final;              // also re-initialises the context
    CalculateOp Calculate;
    FinalHexOp FinalHex;        // text holds 2 * digestSize + 1 characters
    CalculateHexOp CalculateHex;
};

extern const AlgorithmDescriptor AlgorithmTable[AlgorithmCount];

// No context record needs a stricter alignment than this; generic code that
// places records inside its own storage (the HMAC) aligns them to it.
constexpr std::uint32_t ContextAlignment = 8;

// Writes 2 * count hex digits and a terminating zero. HexEncode keeps the
// byte order; it may encode bytes that lie in the second half of the text
// buffer itself, since it never overtakes the bytes still to be read.
void HexEncode(char* text, const void* bytes, std::uint32_t count, std::int32_t upperCase);
// Last byte first, so a little-endian integer prints most significant digit first.
void HexEncodeReversed(char* text, const void* bytes, std::uint32_t count,
                       std::int32_t upperCase);

}  // namespace digest

#include "md2.h"
#include "adler32.h"
#include "crc16.h"
#include "crc32.h"
#include "edonkey.h"
#include "haval.h"
#include "md4.h"
#include "md5.h"
#include "panama.h"
#include "tiger.h"
#include "ripemd128.h"
#include "ripemd160.h"
#include "ripemd256.h"
#include "ripemd320.h"
#include "sha1.h"
#include "sha256.h"
#include "sha512.h"
#include "tiger_tree.h"
#include "whirlpool.h"

#endif
