// The digest library: every algorithm behind one operation set, described by
// one row of a constant table. The library never allocates and keeps no state
// besides its constant tables; callers own every context and buffer, which may
// lie at any address.
#ifndef QUANDREL_DIGEST_DIGEST_H
#define QUANDREL_DIGEST_DIGEST_H

#include <array>
#include <cstdint>

#include "adler32.h"
#include "crc16.h"
#include "crc32.h"
#include "crc32c.h"
#include "crc64.h"
#include "description.h"
#include "edonkey.h"
#include "haval.h"
#include "md2.h"
#include "md4.h"
#include "md5.h"
#include "panama.h"
#include "ripemd128.h"
#include "ripemd160.h"
#include "ripemd256.h"
#include "ripemd320.h"
#include "sha1.h"
#include "sha256.h"
#include "sha512.h"
#include "tiger.h"
#include "tiger_tree.h"
#include "whirlpool.h"

namespace digest {

constexpr AlgorithmId AlgorithmCount = 76;

// Every algorithm the library computes. AlgorithmTable is made from this
// list, each description at the row it names; the other rows are empty slots.
inline constexpr const AlgorithmDescription* ComputedAlgorithms[] = {
    &Md5Algorithm,          &Sha1Algorithm,         &Sha256Algorithm,       &Sha512Algorithm,
    &Sha384Algorithm,       &TigerAlgorithm,        &PanamaAlgorithm,       &Ripemd160Algorithm,
    &Md4Algorithm,          &Md2Algorithm,          &Crc32Algorithm,        &Adler32Algorithm,
    &Ripemd128Algorithm,    &Ripemd256Algorithm,    &Ripemd320Algorithm,    &Crc16ArcAlgorithm,
    &Crc16Ibm3740Algorithm, &EdonkeyAlgorithm,      &TigerTreeAlgorithm,    &WhirlpoolAlgorithm,
    &HavalAlgorithm<3, 16>, &HavalAlgorithm<3, 20>, &HavalAlgorithm<3, 24>, &HavalAlgorithm<3, 28>,
    &HavalAlgorithm<3, 32>, &HavalAlgorithm<4, 16>, &HavalAlgorithm<4, 20>, &HavalAlgorithm<4, 24>,
    &HavalAlgorithm<4, 28>, &HavalAlgorithm<4, 32>, &HavalAlgorithm<5, 16>, &HavalAlgorithm<5, 20>,
    &HavalAlgorithm<5, 24>, &HavalAlgorithm<5, 28>, &HavalAlgorithm<5, 32>,
    &Sha224Algorithm,       &Sha512t224Algorithm,   &Sha512t256Algorithm,
    &Crc32cAlgorithm,       &Crc64Algorithm,
};

// Row numbers of the algorithms the library computes.
namespace id {
constexpr AlgorithmId Md5 = Md5Algorithm.row;
constexpr AlgorithmId Sha1 = Sha1Algorithm.row;
constexpr AlgorithmId Sha256 = Sha256Algorithm.row;
constexpr AlgorithmId Sha512 = Sha512Algorithm.row;
constexpr AlgorithmId Sha384 = Sha384Algorithm.row;
constexpr AlgorithmId Tiger = TigerAlgorithm.row;
constexpr AlgorithmId Panama = PanamaAlgorithm.row;
constexpr AlgorithmId Ripemd160 = Ripemd160Algorithm.row;
constexpr AlgorithmId Md4 = Md4Algorithm.row;
constexpr AlgorithmId Md2 = Md2Algorithm.row;
constexpr AlgorithmId Crc32 = Crc32Algorithm.row;
constexpr AlgorithmId Adler32 = Adler32Algorithm.row;
constexpr AlgorithmId Ripemd128 = Ripemd128Algorithm.row;
constexpr AlgorithmId Ripemd256 = Ripemd256Algorithm.row;
constexpr AlgorithmId Ripemd320 = Ripemd320Algorithm.row;
constexpr AlgorithmId Crc16Arc = Crc16ArcAlgorithm.row;
constexpr AlgorithmId Crc16Ibm3740 = Crc16Ibm3740Algorithm.row;
constexpr AlgorithmId Edonkey = EdonkeyAlgorithm.row;
constexpr AlgorithmId TigerTree = TigerTreeAlgorithm.row;
constexpr AlgorithmId Whirlpool = WhirlpoolAlgorithm.row;
constexpr AlgorithmId Sha224 = Sha224Algorithm.row;
constexpr AlgorithmId Sha512t224 = Sha512t224Algorithm.row;
constexpr AlgorithmId Sha512t256 = Sha512t256Algorithm.row;
constexpr AlgorithmId Crc32c = Crc32cAlgorithm.row;
constexpr AlgorithmId Crc64 = Crc64Algorithm.row;
// HAVAL with 3, 4 or 5 passes and a digest of 16, 20, 24, 28 or 32 bytes.
constexpr AlgorithmId Haval(std::uint32_t passes, std::uint32_t digestSize) {
    return detail::HavalRow(passes, digestSize);
}
}  // namespace id

// The two hex operations of a row; the upper-case flag selects upper-case
// digits when it is not 0.
using FinalHexOp = void (*)(void* context, char* text, std::int32_t upperCase);
using CalculateHexOp = void (*)(char* text, const void* data, std::uint32_t length,
                                std::int32_t upperCase);

struct AlgorithmDescriptor {
    std::uint32_t digestSize;
    std::uint32_t blockSize;    // 1 for rows the generic HMAC refuses
    std::uint32_t contextSize;  // bytes of the row's context record
    InitOp Init;
    InitOp InitEx;  // re-initialise, keeping stored parameters
    UpdateOp Update;
    FinalOp Final;  // also re-initialises the context
    CalculateOp Calculate;
    FinalHexOp FinalHex;  // text holds 2 * digestSize + 1 characters
    CalculateHexOp CalculateHex;
};

extern const std::array<AlgorithmDescriptor, AlgorithmCount> AlgorithmTable;

// Writes 2 * count hex digits and a terminating zero. HexEncode keeps the
// byte order; it may encode bytes that lie in the second half of the text
// buffer itself, since it never overtakes the bytes still to be read.
void HexEncode(char* text, const void* bytes, std::uint32_t count, std::int32_t upperCase);
// Last byte first, so a little-endian integer prints most significant digit first.
void HexEncodeReversed(char* text, const void* bytes, std::uint32_t count, std::int32_t upperCase);

}  // namespace digest

#endif
