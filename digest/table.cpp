#include "digest.h"
#include "row.h"

namespace digest {

namespace {

using detail::EmptyRow;
using detail::HexForm;
using detail::Row;

using Md5Row = Row<Md5Context, 16, 64, 88, HexForm::InPlace, Md5Init, Md5Update, Md5Final,
                   Md5Calculate>;
using Md4Row = Row<Md4Context, 16, 64, 88, HexForm::InPlace, Md4Init, Md4Update, Md4Final,
                   Md4Calculate>;
using Sha1Row = Row<Sha1Context, 20, 64, 92, HexForm::InPlace, Sha1Init, Sha1Update, Sha1Final,
                    Sha1Calculate>;
using Sha256Row = Row<Sha256Context, 32, 64, 104, HexForm::InPlace, Sha256Init, Sha256Update,
                      Sha256Final, Sha256Calculate>;
using Sha512Row = Row<Sha512Context, 64, 128, 208, HexForm::InPlace, Sha512Init, Sha512Update,
                      Sha512Final, Sha512Calculate>;
using Sha384Row = Row<Sha384Context, 48, 128, 208, HexForm::InPlace, Sha384Init, Sha512Update,
                      Sha384Final, Sha384Calculate>;
using Ripemd160Row = Row<Ripemd160Context, 20, 64, 92, HexForm::InPlace, Ripemd160Init,
                         Ripemd160Update, Ripemd160Final, Ripemd160Calculate>;
using TigerRow = Row<TigerContext, 24, 64, 96, HexForm::InPlace, TigerInit, TigerUpdate,
                     TigerFinal, TigerCalculate>;
using PanamaRow = Row<PanamaContext, 32, 32, 1280, HexForm::InPlace, PanamaInit, PanamaUpdate,
                      PanamaFinal, PanamaCalculate>;
using Md2Row = Row<Md2Context, 16, 16, 68, HexForm::InPlace, Md2Init, Md2Update, Md2Final,
                   Md2Calculate>;
using Crc32Row = Row<Crc32Context, 4, 1, 4, HexForm::OwnBufferReversed, Crc32Init, Crc32Update,
                     Crc32Final, Crc32Calculate>;
using Adler32Row = Row<Adler32Context, 4, 1, 4, HexForm::InPlace, Adler32Init, Adler32Update,
                       Adler32Final, Adler32Calculate>;
using EdonkeyRow = Row<EdonkeyContext, 16, 1, 181, HexForm::OwnBuffer, EdonkeyInit,
                       EdonkeyUpdate, EdonkeyFinal, EdonkeyCalculate>;

constexpr AlgorithmDescriptor Empty = EmptyRow::Make(1, 1, 1);

}  // namespace

// Rows that the library does not compute keep their sizes, so that the
// generic HMAC accepts or refuses them exactly as it would the real ones.
const AlgorithmDescriptor AlgorithmTable[AlgorithmCount] = {
    Md5Row::descriptor,             // 0 MD5
    Sha1Row::descriptor,            // 1 SHA-1
    Sha256Row::descriptor,          // 2 SHA-256
    Sha512Row::descriptor,          // 3 SHA-512
    Sha384Row::descriptor,          // 4 SHA-384
    TigerRow::descriptor,           // 5 Tiger
    PanamaRow::descriptor,          // 6 PANAMA
    Ripemd160Row::descriptor,       // 7 RIPEMD-160
    Md4Row::descriptor,             // 8 MD4
    Md2Row::descriptor,             // 9 MD2
    Crc32Row::descriptor,           // 10 CRC-32
    Adler32Row::descriptor,         // 11 Adler-32
    EmptyRow::Make(16, 64, 88),     // 12 RIPEMD-128
    EmptyRow::Make(32, 64, 104),    // 13 RIPEMD-256
    EmptyRow::Make(40, 64, 112),    // 14 RIPEMD-320
    EmptyRow::Make(2, 1, 2),        // 15 CRC-16, reflected 0x8005, initial 0
    EmptyRow::Make(2, 1, 2),        // 16 CRC-16, 0x1021 MSB first, initial 0xFFFF
    EdonkeyRow::descriptor,         // 17 eDonkey/eMule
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
