// The digest library: every algorithm behind one operation set, described by
// one row of a constant table. The library never allocates and keeps no state
// besides its constant tables; callers own every context and buffer, which may
// lie at any address.
#ifndef QUANDREL_DIGEST_DIGEST_H
#define QUANDREL_DIGEST_DIGEST_H

#include <array>
#include <cstdint>

#include "digest/crc/adler32.h"
#include "digest/core/hex.h"
#include "digest/core/table.h"
#include "digest/blake/blake2.h"
#include "digest/blake/blake3.h"
#include "digest/crc/crc16.h"
#include "digest/crc/crc32.h"
#include "digest/crc/crc32c.h"
#include "digest/crc/crc64.h"
#include "digest/core/description.h"
#include "digest/legacy/edonkey.h"
#include "digest/legacy/haval.h"
#include "digest/md/md2.h"
#include "digest/md/md4.h"
#include "digest/md/md5.h"
#include "digest/legacy/panama.h"
#include "digest/ripemd/ripemd128.h"
#include "digest/ripemd/ripemd160.h"
#include "digest/ripemd/ripemd256.h"
#include "digest/ripemd/ripemd320.h"
#include "digest/sha1/sha1.h"
#include "digest/sha2/sha256.h"
#include "digest/sha3/sha3.h"
#include "digest/sha2/sha512.h"
#include "digest/tiger/tiger.h"
#include "digest/tiger/tiger_tree.h"
#include "digest/legacy/whirlpool.h"
#include "digest/xxhash/xxh3.h"
#include "digest/xxhash/xxh32.h"
#include "digest/xxhash/xxh64.h"

namespace digest {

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
    &Sha224Algorithm,       &Sha512t224Algorithm,   &Sha512t256Algorithm,   &Sha3_224Algorithm,
    &Sha3_256Algorithm,     &Sha3_384Algorithm,     &Sha3_512Algorithm,     &Shake128Algorithm,
    &Shake256Algorithm,     &Blake2bAlgorithm,      &Blake2sAlgorithm,      &Blake3Algorithm,
    &Xxh3_64Algorithm,      &Xxh128Algorithm,       &Xxh64Algorithm,        &Crc32cAlgorithm,
    &Crc64Algorithm,        &Xxh32Algorithm,
};

// Row numbers of the algorithms the library computes.
namespace id {
// Each id is read from the row field of its algorithm's description instead of being written as a
// number, so an id cannot drift from the row that description is stored at. Being constexpr, the
// ids can serve as case labels or template arguments.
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
// By crc32.h this is row 10. Its 4-byte raw digest puts the least significant byte first, and its
// hex text is encoded in reverse.
constexpr AlgorithmId Crc32 = Crc32Algorithm.row;
// Adler-32 keeps the value s2 << 16 | s1, and both sums stay below 65521.
constexpr AlgorithmId Adler32 = Adler32Algorithm.row;
constexpr AlgorithmId Ripemd128 = Ripemd128Algorithm.row;
constexpr AlgorithmId Ripemd256 = Ripemd256Algorithm.row;
constexpr AlgorithmId Ripemd320 = Ripemd320Algorithm.row;
constexpr AlgorithmId Crc16Arc = Crc16ArcAlgorithm.row;
constexpr AlgorithmId Crc16Ibm3740 = Crc16Ibm3740Algorithm.row;
// This resolves to 17, the first field of the description that edonkey.h passes to
// detail::Describe. That row turns generic HMAC off for this algorithm.
constexpr AlgorithmId Edonkey = EdonkeyAlgorithm.row;
constexpr AlgorithmId TigerTree = TigerTreeAlgorithm.row;
// Rows 20 to 34 fall between Whirlpool and Sha224. They hold the fifteen HAVAL variants, which
// have no constant of their own here and are reached through id::Haval below.
constexpr AlgorithmId Whirlpool = WhirlpoolAlgorithm.row;
constexpr AlgorithmId Sha224 = Sha224Algorithm.row;
constexpr AlgorithmId Sha512t224 = Sha512t224Algorithm.row;
constexpr AlgorithmId Sha512t256 = Sha512t256Algorithm.row;
constexpr AlgorithmId Sha3_224 = Sha3_224Algorithm.row;
constexpr AlgorithmId Sha3_256 = Sha3_256Algorithm.row;
constexpr AlgorithmId Sha3_384 = Sha3_384Algorithm.row;
constexpr AlgorithmId Sha3_512 = Sha3_512Algorithm.row;
// SHAKE128 and SHAKE256 get their ids the same way as the fixed-size hashes.
constexpr AlgorithmId Shake128 = Shake128Algorithm.row;
constexpr AlgorithmId Shake256 = Shake256Algorithm.row;
constexpr AlgorithmId Blake2b = Blake2bAlgorithm.row;
constexpr AlgorithmId Blake2s = Blake2sAlgorithm.row;
constexpr AlgorithmId Blake3 = Blake3Algorithm.row;
constexpr AlgorithmId Xxh3_64 = Xxh3_64Algorithm.row;
constexpr AlgorithmId Xxh128 = Xxh128Algorithm.row;
constexpr AlgorithmId Xxh64 = Xxh64Algorithm.row;
// Crc32c and Crc64 sit near the end of ComputedAlgorithms, apart from the other CRC rows.
constexpr AlgorithmId Crc32c = Crc32cAlgorithm.row;
constexpr AlgorithmId Crc64 = Crc64Algorithm.row;
// Xxh32 is the last entry of ComputedAlgorithms.
constexpr AlgorithmId Xxh32 = Xxh32Algorithm.row;
// HAVAL with 3, 4 or 5 passes and a digest of 16, 20, 24, 28 or 32 bytes.
constexpr AlgorithmId Haval(std::uint32_t passes, std::uint32_t digestSize) {
    // Both arguments go unchanged to detail::HavalRow. digestSize counts bytes, from 16 to 32, the
    // same unit HavalInit takes, and not the bits that Finish packs into the padding tail. For
    // example, a 256-bit HAVAL is Haval(passes, 32) and not Haval(passes, 256). Because the
    // function is constexpr, a call such as id::Haval(5, 32) can stand wherever a constant row is
    // needed.
    return detail::HavalRow(passes, digestSize);
}
}  // namespace id

}  // namespace digest

#endif
