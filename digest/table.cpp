#include "digest.h"
#include "row.h"

namespace digest {

namespace {

using detail::EmptyRow;
using detail::Row;

constexpr AlgorithmDescriptor Empty = EmptyRow::Make(1, 1, 1);

// The HAVAL rows share one FinalHex, which encodes in place as many bytes as
// the digest size stored in the context; the rest of a row is its
// description's.
void HavalFinalHexOp(void* context, char* text, std::int32_t upperCase) {
    HavalFinalHex(static_cast<HavalContext*>(context), text, upperCase);
}

template <std::uint32_t Passes, std::uint32_t DigestSize>
struct HavalTableRow {
    using Described = Row<HavalAlgorithm<Passes, DigestSize>>;
    static constexpr AlgorithmDescriptor descriptor = [] {
        AlgorithmDescriptor row = Described::descriptor;
        row.FinalHex = HavalFinalHexOp;
        return row;
    }();
};

}  // namespace

// The empty slots keep the sizes 1, so that the generic HMAC refuses them.
const AlgorithmDescriptor AlgorithmTable[AlgorithmCount] = {
    Row<Md5Algorithm>::descriptor,           // 0 MD5
    Row<Sha1Algorithm>::descriptor,          // 1 SHA-1
    Row<Sha256Algorithm>::descriptor,        // 2 SHA-256
    Row<Sha512Algorithm>::descriptor,        // 3 SHA-512
    Row<Sha384Algorithm>::descriptor,        // 4 SHA-384
    Row<TigerAlgorithm>::descriptor,         // 5 Tiger
    Row<PanamaAlgorithm>::descriptor,        // 6 PANAMA
    Row<Ripemd160Algorithm>::descriptor,     // 7 RIPEMD-160
    Row<Md4Algorithm>::descriptor,           // 8 MD4
    Row<Md2Algorithm>::descriptor,           // 9 MD2
    Row<Crc32Algorithm>::descriptor,         // 10 CRC-32
    Row<Adler32Algorithm>::descriptor,       // 11 Adler-32
    Row<Ripemd128Algorithm>::descriptor,     // 12 RIPEMD-128
    Row<Ripemd256Algorithm>::descriptor,     // 13 RIPEMD-256
    Row<Ripemd320Algorithm>::descriptor,     // 14 RIPEMD-320
    Row<Crc16ArcAlgorithm>::descriptor,      // 15 CRC-16, reflected 0x8005, initial 0
    Row<Crc16Ibm3740Algorithm>::descriptor,  // 16 CRC-16, 0x1021 MSB first, initial 0xFFFF
    Row<EdonkeyAlgorithm>::descriptor,       // 17 eDonkey/eMule
    Row<TigerTreeAlgorithm>::descriptor,     // 18 Tiger tree hash
    Row<WhirlpoolAlgorithm>::descriptor,     // 19 Whirlpool
    HavalTableRow<3, 16>::descriptor,        // 20 HAVAL 3 passes, 128 bits
    HavalTableRow<3, 20>::descriptor,        // 21 HAVAL 3 passes, 160 bits
    HavalTableRow<3, 24>::descriptor,        // 22 HAVAL 3 passes, 192 bits
    HavalTableRow<3, 28>::descriptor,        // 23 HAVAL 3 passes, 224 bits
    HavalTableRow<3, 32>::descriptor,        // 24 HAVAL 3 passes, 256 bits
    HavalTableRow<4, 16>::descriptor,        // 25 HAVAL 4 passes, 128 bits
    HavalTableRow<4, 20>::descriptor,        // 26 HAVAL 4 passes, 160 bits
    HavalTableRow<4, 24>::descriptor,        // 27 HAVAL 4 passes, 192 bits
    HavalTableRow<4, 28>::descriptor,        // 28 HAVAL 4 passes, 224 bits
    HavalTableRow<4, 32>::descriptor,        // 29 HAVAL 4 passes, 256 bits
    HavalTableRow<5, 16>::descriptor,        // 30 HAVAL 5 passes, 128 bits
    HavalTableRow<5, 20>::descriptor,        // 31 HAVAL 5 passes, 160 bits
    HavalTableRow<5, 24>::descriptor,        // 32 HAVAL 5 passes, 192 bits
    HavalTableRow<5, 28>::descriptor,        // 33 HAVAL 5 passes, 224 bits
    HavalTableRow<5, 32>::descriptor,        // 34 HAVAL 5 passes, 256 bits
    // 35 to 75: empty slots
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
    Empty,
};

}  // namespace digest
