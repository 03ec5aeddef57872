#include "digest.h"
#include "row.h"

namespace digest {

namespace {

using detail::EmptyRow;
using detail::Row;

constexpr AlgorithmDescriptor Empty = EmptyRow::Make(1, 1, 1);

}  // namespace

// Rows that the library does not compute keep their sizes, so that the
// generic HMAC accepts or refuses them exactly as it would the real ones.
const AlgorithmDescriptor AlgorithmTable[AlgorithmCount] = {
    Row<Md5Algorithm>::descriptor,             // 0 MD5
    Row<Sha1Algorithm>::descriptor,            // 1 SHA-1
    Row<Sha256Algorithm>::descriptor,          // 2 SHA-256
    Row<Sha512Algorithm>::descriptor,          // 3 SHA-512
    Row<Sha384Algorithm>::descriptor,          // 4 SHA-384
    Row<TigerAlgorithm>::descriptor,           // 5 Tiger
    Row<PanamaAlgorithm>::descriptor,          // 6 PANAMA
    Row<Ripemd160Algorithm>::descriptor,       // 7 RIPEMD-160
    Row<Md4Algorithm>::descriptor,             // 8 MD4
    Row<Md2Algorithm>::descriptor,             // 9 MD2
    Row<Crc32Algorithm>::descriptor,           // 10 CRC-32
    Row<Adler32Algorithm>::descriptor,         // 11 Adler-32
    EmptyRow::Make(16, 64, 88),     // 12 RIPEMD-128
    EmptyRow::Make(32, 64, 104),    // 13 RIPEMD-256
    EmptyRow::Make(40, 64, 112),    // 14 RIPEMD-320
    EmptyRow::Make(2, 1, 2),        // 15 CRC-16, reflected 0x8005, initial 0
    EmptyRow::Make(2, 1, 2),        // 16 CRC-16, 0x1021 MSB first, initial 0xFFFF
    Row<EdonkeyAlgorithm>::descriptor,         // 17 eDonkey/eMule
    EmptyRow::Make(24, 1, 1792),    // 18 Tiger tree hash
    EmptyRow::Make(64, 64, 192),    // 19 Whirlpool
    EmptyRow::Make(16, 128, 172),   // 20 HAVAL 3 passes, 128 bits
    EmptyRow::Make(20, 128, 172),   // 21 HAVAL 3 passes, 160 bits
    EmptyRow::Make(24, 128, 172),   // 22 HAVAL 3 passes, 192 bits
    EmptyRow::Make(28, 128, 172),   // 23 HAVAL 3 passes, 224 bits
    EmptyRow::Make(32, 128, 172),   // 24 HAVAL 3 passes, 256 bits
    EmptyRow::Make(16, 128, 172),   // 25 HAVAL 4 passes, 128 bits
    EmptyRow::Make(20, 128, 172),   // 26 HAVAL 4 passes, 160 bits
    EmptyRow::Make(24, 128, 172),   // 27 HAVAL 4 passes, 192 bits
    EmptyRow::Make(28, 128, 172),   // 28 HAVAL 4 passes, 224 bits
    EmptyRow::Make(32, 128, 172),   // 29 HAVAL 4 passes, 256 bits
    EmptyRow::Make(16, 128, 172),   // 30 HAVAL 5 passes, 128 bits
    EmptyRow::Make(20, 128, 172),   // 31 HAVAL 5 passes, 160 bits
    EmptyRow::Make(24, 128, 172),   // 32 HAVAL 5 passes, 192 bits
    EmptyRow::Make(28, 128, 172),   // 33 HAVAL 5 passes, 224 bits
    EmptyRow::Make(32, 128, 172),   // 34 HAVAL 5 passes, 256 bits
    // 35 to 75: empty slots
    Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty,
    Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty,
    Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty,
    Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty,
};

}  // namespace digest
