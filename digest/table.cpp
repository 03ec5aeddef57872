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

using Ripemd128Row = Row<Ripemd128Context, 16, 64, 88, HexForm::OwnBuffer, Ripemd128Init,
                         Ripemd128Update, Ripemd128Final, Ripemd128Calculate>;
using Ripemd256Row = Row<Ripemd256Context, 32, 64, 104, HexForm::OwnBuffer, Ripemd256Init,
                         Ripemd256Update, Ripemd256Final, Ripemd256Calculate>;
using Ripemd320Row = Row<Ripemd320Context, 40, 64, 112, HexForm::OwnBuffer, Ripemd320Init,
                         Ripemd320Update, Ripemd320Final, Ripemd320Calculate>;
using Crc16ArcRow = Row<Crc16Context, 2, 1, 2, HexForm::OwnBufferReversed, Crc16ArcInit,
                        Crc16ArcUpdate, Crc16ArcFinal, Crc16ArcCalculate>;
using Crc16Ibm3740Row = Row<Crc16Context, 2, 1, 2, HexForm::OwnBufferReversed, Crc16Ibm3740Init,
                            Crc16Ibm3740Update, Crc16Ibm3740Final, Crc16Ibm3740Calculate>;
using TigerTreeRow = Row<TigerTreeContext, 24, 1, 1792, HexForm::OwnBuffer, TigerTreeInit,
                         TigerTreeUpdate, TigerTreeFinal, TigerTreeCalculate>;
using WhirlpoolRow = Row<WhirlpoolContext, 64, 64, 192, HexForm::InPlace, WhirlpoolInit,
                         WhirlpoolUpdate, WhirlpoolFinal, WhirlpoolCalculate>;

// The fifteen HAVAL rows share InitEx, Update, Final and FinalHex, which
// read the pass count and digest size from the context; Init, Calculate and
// CalculateHex are each row's own.
struct HavalShared {
    static HavalContext* Cast(void* c) { return static_cast<HavalContext*>(c); }
    static void InitExOp(void* c) { HavalInitEx(Cast(c)); }
    static void UpdateOp(void* c, const void* data, std::uint32_t length) {
        HavalUpdate(Cast(c), data, length);
    }
    static void FinalOp(void* c, std::uint8_t* digest) { HavalFinal(Cast(c), digest); }
    static void FinalHexOp(void* c, char* text, std::int32_t upperCase) {
        HavalFinalHex(Cast(c), text, upperCase);
    }
};

template <std::uint32_t Passes, std::uint32_t DigestSize>
struct HavalRow {
    static void InitOp(void* c) { HavalInit(HavalShared::Cast(c), Passes, DigestSize); }
    static void CalculateHexOp(char* text, const void* data, std::uint32_t length,
                               std::int32_t upperCase) {
        detail::ProduceHex<DigestSize, HexForm::OwnBuffer>(
            text, upperCase, [data, length](std::uint8_t* bytes) {
                HavalCalculate(Passes, DigestSize, bytes, data, length);
            });
    }

    static constexpr AlgorithmDescriptor descriptor{DigestSize,
                                                    128,
                                                    172,
                                                    InitOp,
                                                    HavalShared::InitExOp,
                                                    HavalShared::UpdateOp,
                                                    HavalShared::FinalOp,
                                                    HavalCalculateFor<Passes, DigestSize>,
                                                    HavalShared::FinalHexOp,
                                                    CalculateHexOp};
};

constexpr AlgorithmDescriptor Empty = EmptyRow::Make(1, 1, 1);

}  // namespace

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
    Ripemd128Row::descriptor,       // 12 RIPEMD-128
    Ripemd256Row::descriptor,       // 13 RIPEMD-256
    Ripemd320Row::descriptor,       // 14 RIPEMD-320
    Crc16ArcRow::descriptor,        // 15 CRC-16, reflected 0x8005, initial 0
    Crc16Ibm3740Row::descriptor,    // 16 CRC-16, 0x1021 MSB first, initial 0xFFFF
    EdonkeyRow::descriptor,         // 17 eDonkey/eMule
    TigerTreeRow::descriptor,       // 18 Tiger tree hash
    WhirlpoolRow::descriptor,       // 19 Whirlpool
    HavalRow<3, 16>::descriptor,    // 20 HAVAL 3 passes, 128 bits
    HavalRow<3, 20>::descriptor,    // 21 HAVAL 3 passes, 160 bits
    HavalRow<3, 24>::descriptor,    // 22 HAVAL 3 passes, 192 bits
    HavalRow<3, 28>::descriptor,    // 23 HAVAL 3 passes, 224 bits
    HavalRow<3, 32>::descriptor,    // 24 HAVAL 3 passes, 256 bits
    HavalRow<4, 16>::descriptor,    // 25 HAVAL 4 passes, 128 bits
    HavalRow<4, 20>::descriptor,    // 26 HAVAL 4 passes, 160 bits
    HavalRow<4, 24>::descriptor,    // 27 HAVAL 4 passes, 192 bits
    HavalRow<4, 28>::descriptor,    // 28 HAVAL 4 passes, 224 bits
    HavalRow<4, 32>::descriptor,    // 29 HAVAL 4 passes, 256 bits
    HavalRow<5, 16>::descriptor,    // 30 HAVAL 5 passes, 128 bits
    HavalRow<5, 20>::descriptor,    // 31 HAVAL 5 passes, 160 bits
    HavalRow<5, 24>::descriptor,    // 32 HAVAL 5 passes, 192 bits
    HavalRow<5, 28>::descriptor,    // 33 HAVAL 5 passes, 224 bits
    HavalRow<5, 32>::descriptor,    // 34 HAVAL 5 passes, 256 bits
    // 35 to 75: empty slots
    Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty,
    Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty,
    Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty,
    Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty,
};

}  // namespace digest
