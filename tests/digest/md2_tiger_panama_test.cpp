/*
 * Checks MD2, Tiger and PANAMA by digest values and by reading their context fields directly.
 * Vectors go through CalculateHex and split messages through DigestInPieces; the field checks call
 * each algorithm's Init, Update and Final, then read byte fields such as count, tap and fill with
 * LoadLe32 and LoadLe64, so those fields are stored little-endian. Where a test seeds a field with
 * StoreLe64 it does so after Init, so Init's own value does not replace it. The generic checks go
 * through AlgorithmTable rows and a testsupport::AnyContext.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "digest/core/bytes.h"
#include "digest_support.h"

namespace {

using digest::detail::LoadLe32;
using digest::detail::LoadLe64;
using digest::detail::StoreLe64;

using digest::AlgorithmId;
using testsupport::CalculateHex;
using testsupport::DigestInPieces;
using testsupport::Pattern;

// The message is held as a std::string, built at static initialisation, so the 65,536-byte and
// million-byte inputs live in the table itself.
struct Vector {
    AlgorithmId id;
    std::string message;
    const char* hex;
};

// Sixty-two characters; with "+-" appended it becomes 64 bytes, exactly one Tiger block.
const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Eighty digits: five 16-byte MD2 blocks, or one 64-byte Tiger block and 16 bytes more.
const std::string kDigits8 =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
// Exactly 64 bytes, so the two longer Tiger messages built from it begin with one full block.
const std::string kTigerTitle = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";

// 65536 bytes 0, 1, ..., 255, 0, 1, ...
std::string Bytes64K() {
    std::string m(65536, '\0');
    // i & 0xff repeats 0 to 255, so the 65,536 bytes are 256 copies of that run.
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = char(i & 0xff);
    return m;
}

// The RFC 1319 suite, the Tiger/192 vectors of its designers, the published
// PANAMA values; then the padding boundaries of each block size (messages
// Pattern(n), values from an independent implementation).
const Vector kVectors[] = {
    {digest::id::Md2, "", "8350e5a3e24c153df2275c9f80692773"},
    {digest::id::Md2, "a", "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
    {digest::id::Md2, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
    {digest::id::Md2, "message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
    {digest::id::Md2, "abcdefghijklmnopqrstuvwxyz", "4e8ddff3650292ab5a4108c3aa47940b"},
    {digest::id::Md2, kAlnum, "da33def2a42df13975352846c30338cd"},
    {digest::id::Md2, kDigits8, "d5976f79d83d3a0dc9806c3c66f3efd8"},
    {digest::id::Md2, Pattern(15), "5e8d0d6f6f8e07c226ae9dd32609035a"},
    {digest::id::Md2, Pattern(16), "2b1632ff487d6c98aa3773b9d3fcd2ab"},
    {digest::id::Md2, Pattern(17), "d3d894482f7541bc0948b19842b479d9"},
    {digest::id::Md2, Pattern(31), "803eeb99231526d6a33c8d4fca537a6f"},
    {digest::id::Md2, Pattern(32), "51fe5d6637d2f0f09e48ce2a7f5030ea"},
    {digest::id::Md2, Pattern(33), "7d9b2c86c1d3c7d02b86715c383e2d20"},
    {digest::id::Md2, Pattern(1000), "0ab6798a086a83d73c96af4202545af6"},

    {digest::id::Tiger, "", "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3"},
    {digest::id::Tiger, "abc", "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93"},
    {digest::id::Tiger, "Tiger", "dd00230799f5009fec6debc838bb6a27df2b9d6f110c7937"},
    {digest::id::Tiger, kAlnum + "+-", "f71c8583902afb879edfe610f82c0d4786a3a534504486b5"},
    {digest::id::Tiger, "ABCDEFGHIJKLMNOPQRSTUVWXYZ=abcdefghijklmnopqrstuvwxyz+0123456789",
     "48ceeb6308b87d46e95d656112cdf18d97915f9765658957"},
    {digest::id::Tiger, kTigerTitle, "8a866829040a410c729ad23f5ada711603b3cdd357e4c15e"},
    {digest::id::Tiger, kTigerTitle + ", proceedings of Fast Software Encryption 3, Cambridge.",
     "ce55a6afd591f5ebac547ff84f89227f9331dab0b611c889"},
    {digest::id::Tiger,
     kTigerTitle + ", proceedings of Fast Software Encryption 3, Cambridge, 1996.",
     "631abdd103eb9a3d245b6dfd4d77b257fc7439501d1568dd"},
    {digest::id::Tiger, Bytes64K(), "fdf4f5b35139f48e710e421be5af411de1a8aac333f26204"},
    {digest::id::Tiger, "a", "77befbef2e7ef8ab2ec8f93bf587a7fc613e247f5f247809"},
    {digest::id::Tiger, "message digest", "d981f8cb78201a950dcf3048751e441c517fca1aa55a29f6"},
    {digest::id::Tiger, std::string(1000000, 'a'),
     "6db0e2729cbead93d715c6a7d36302e9b3cee0d2bc314b41"},
    {digest::id::Tiger, Pattern(55), "2d48ee2bf85de234754becf3c6f5b0e62988b5bf24aea5bb"},
    {digest::id::Tiger, Pattern(56), "0d17702ddca078ed1cc51b95df29ea1053ce97f69395c613"},
    {digest::id::Tiger, Pattern(63), "d401f9b13d39c24477c0ae6971c705c63c067f29508c29c9"},
    {digest::id::Tiger, Pattern(64), "212df89c57155270344accb19027b0b26b104fa0fbbe0fe4"},
    {digest::id::Tiger, Pattern(65), "3bede767aa4a7507dbeff83d1bc33f67eba9c64945066227"},
    {digest::id::Tiger, Pattern(1000), "c3ef0ab6f83068739013e17d3cb03d60bf122eb781f26f5b"},

    {digest::id::Panama, "", "aa0cc954d757d7ac7779ca3342334ca471abd47d5952ac91ed837ecd5b16922b"},
    {digest::id::Panama, "abc",
     "a2a70386b81fb918be17f00ff3e3b376a0462c4dc2eec7f2c63202c8874c037d"},
    {digest::id::Panama, "The quick brown fox jumps over the lazy dog",
     "5f5ca355b90ac622b0aa7e654ef5f27e9e75111415b48b8afe3add1c6b89cba1"},
    {digest::id::Panama, Pattern(31),
     "6349bfbc19718c06e41d88410bd691174ddbd0902faa3638bfd5a0921598d20b"},
    {digest::id::Panama, Pattern(32),
     "4ce51e2b47481c6c4f3cfd4e6ea0b419b0af51bacd3e84d223920343f32d5e24"},
    {digest::id::Panama, Pattern(33),
     "8e63ce6e148059e81c1af2f551117e03aa595e637fe2bd492fb0926a92c15fda"},
    {digest::id::Panama, Pattern(63),
     "6ba70d52a328534b8360a0edff6953541a5145c621f1f7c4385ce68e85260af2"},
    {digest::id::Panama, Pattern(64),
     "d100acd5fcad85e55bb1b9021042b658cb93445355c253616449b583bc4734da"},
    {digest::id::Panama, Pattern(65),
     "3b0673dd0650ac3fce6333f09e78c85b2f8502936ea599c195859b4a823255c3"},
    {digest::id::Panama, Pattern(1000),
     "a51efa62276f01860ece49abc243c76bd8103d88cc3bf4856cdea9efad8f1bd8"},
};

TEST(Md2TigerPanama, PublishedAndBoundaryVectors) {
    // Each row is reported by id and byte count rather than by message, since several messages run
    // to thousands of bytes.
    for (const Vector& v : kVectors) {
        EXPECT_EQ(CalculateHex(v.id, v.message), v.hex)
            << "row " << v.id << ", " << v.message.size() << " bytes";
    }
}

// Pieces around the 16- and 32-byte blocks, 0-byte pieces among them.
TEST(Md2TigerPanama, SplitsAroundSmallBlocksGiveOneDigest) {
    // Piece-size lists: single pieces on either side of 16 and 32, and two lists that put
    // zero-length pieces before, between and after data.
    const std::vector<std::vector<std::size_t>> splits = {
        {15}, {16}, {17}, {31}, {32}, {33}, {0, 15, 0, 1, 0, 17}, {5, 0, 27, 0, 32}};
    for (AlgorithmId id : {digest::id::Md2, digest::id::Tiger, digest::id::Panama}) {
        // 48 ends on an MD2 block but not on a PANAMA one; 97 and 200 also run past Tiger's
        // 64-byte block.
        for (std::size_t length : {15u, 16u, 17u, 31u, 32u, 33u, 48u, 97u, 200u}) {
            const std::string message = Pattern(length);
            // The reference is the same DigestInPieces path with one piece of the full length, so
            // every split is compared with a single-feed run, not with the vector table.
            const std::string whole = DigestInPieces(id, message, {length});
            for (const auto& split : splits) {
                EXPECT_EQ(DigestInPieces(id, message, split), whole)
                    << "row " << id << ", length " << length << ", first piece " << split[0];
            }
        }
    }
}

// The published tables, not tables built at run time: t1 begins as printed
// in the designers' paper, and each table holds 256 distinct entries.
TEST(Tiger, SboxesAreThePublishedTables) {
    const auto& t = digest::detail::TigerSboxes;
    EXPECT_EQ(t[0][0], 0x02AAB17CF7E90C5Eull);
    EXPECT_EQ(t[0][1], 0xAC424B03E243A8ECull);
    EXPECT_EQ(t[0][2], 0x72CD5BE30DD5FCD3ull);
    for (int table = 0; table < 4; ++table) {
        // Each table is copied and sorted so that any repeated entry sits next to its twin, where
        // adjacent_find returns it instead of end.
        std::vector<std::uint64_t> entries(t[table], t[table] + 256);
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(std::adjacent_find(entries.begin(), entries.end()), entries.end()) << table;
    }
}

// The byte count carries across 32 bits and wraps at 2^64 in both counted
// contexts.
template <class Context, void (*Init)(Context*),
          void (*Update)(Context*, const void*, std::uint32_t)>
void ExpectCounts() {
    struct Case {
        std::uint64_t start;
        std::uint32_t length;
        std::uint64_t expected;
    };
    // Worked: 2^32 - 16 plus 40 is 2^32 + 24, a carry into the high 32 bits; 2^64 - 16 plus 40 is
    // 2^64 + 24, which wraps to 24.
    const Case cases[] = {
        {(std::uint64_t(1) << 32) - 16, 40, (std::uint64_t(1) << 32) + 24},
        {~std::uint64_t(0) - 15, 40, 24},
    };
    // One 40-byte string serves every case, so no case's length may exceed 40.
    const std::string bytes = Pattern(40);
    for (const Case& c : cases) {
        Context ctx;
        Init(&ctx);
        // Seeded after Init so the seeded value is the one Update starts from.
        StoreLe64(ctx.count, c.start);
        Update(&ctx, bytes.data(), c.length);
        EXPECT_EQ(LoadLe64(ctx.count), c.expected) << c.start;
    }
}

TEST(Md2TigerPanama, ByteCountCarriesAndWraps) {
    ExpectCounts<digest::TigerContext, digest::TigerInit, digest::TigerUpdate>();
    ExpectCounts<digest::PanamaContext, digest::PanamaInit, digest::PanamaUpdate>();
}

// Only the low 64 bits of the bit length reach Tiger's length field.
TEST(Tiger, BitLengthWrapsModulo2To64) {
    digest::TigerContext a, b;
    digest::TigerInit(&a);
    digest::TigerInit(&b);
    // Both counts are multiples of 64, so neither context holds buffered bytes and both states
    // come straight from Init. Their bit lengths are 512 and 2^64 + 512, which wraps to 512, so
    // equal digests show that only the low 64 bits reach the length field.
    StoreLe64(a.count, 64);
    StoreLe64(b.count, (std::uint64_t(1) << 61) + 64);
    std::uint8_t da[24], db[24];
    digest::TigerFinal(&a, da);
    digest::TigerFinal(&b, db);
    EXPECT_EQ(testsupport::ToHex(da, 24), testsupport::ToHex(db, 24));
}

// Whole blocks are compressed where they lie in the caller's memory: the
// context's block buffer is never written for them.
TEST(Md2TigerPanama, WholeBlocksAreNotCopied) {
    const std::string message = Pattern(128);
    digest::TigerContext tiger;
    digest::TigerInit(&tiger);
    // Filled with 0xa5 after Init so that any write by Update would show; 128 bytes are two
    // 64-byte Tiger blocks and leave no tail to store.
    std::memset(tiger.buffer, 0xa5, sizeof tiger.buffer);
    digest::TigerUpdate(&tiger, message.data(), 128);
    EXPECT_EQ(tiger.buffer[0], 0xa5);
    EXPECT_EQ(tiger.buffer[63], 0xa5);

    digest::PanamaContext panama;
    digest::PanamaInit(&panama);
    // 128 bytes are four 32-byte PANAMA blocks, again with no tail.
    std::memset(panama.buffer, 0xa5, sizeof panama.buffer);
    digest::PanamaUpdate(&panama, message.data(), 128);
    EXPECT_EQ(panama.buffer[0], 0xa5);
    EXPECT_EQ(panama.buffer[31], 0xa5);
}

// Each push moves the buffer's tap back by one stage; a partial block is
// only stored. Final's single padded push and 32 pulls leave the tap at 0.
TEST(Panama, OnePushPerWholeBlock) {
    struct Case {
        std::uint32_t length, tap;
    };
    // Worked: 32, 64 and 96 bytes are one, two and three pushes, taking the tap from 0 to 31, 30
    // and 29, so a push from 0 wraps to 31; 63 bytes push once and store the other 31, and 31
    // bytes only store, leaving the tap at 0.
    for (const Case c : {Case{31, 0}, Case{32, 31}, Case{63, 31}, Case{64, 30}, Case{96, 29}}) {
        digest::PanamaContext ctx;
        digest::PanamaInit(&ctx);
        const std::string message = Pattern(c.length);
        digest::PanamaUpdate(&ctx, message.data(), c.length);
        EXPECT_EQ(LoadLe32(ctx.tap), c.tap) << c.length;
        std::uint8_t digest[32];
        digest::PanamaFinal(&ctx, digest);
        EXPECT_EQ(LoadLe32(ctx.tap), 0u);
        EXPECT_EQ(LoadLe64(ctx.count), 0u);
    }
}

TEST(Md2, FillCountAndCompression) {
    struct Case {
        std::uint32_t length, fill;
        bool compressed;
    };
    // Worked: 15 bytes stay buffered (fill 15) with no compression; 16 fill one block, which is
    // compressed and leaves fill 0; 17 do the same and keep 1 byte.
    for (const Case c : {Case{15, 15, false}, Case{16, 0, true}, Case{17, 1, true}}) {
        digest::Md2Context ctx;
        digest::Md2Init(&ctx);
        const std::string message = Pattern(c.length);
        digest::Md2Update(&ctx, message.data(), c.length);
        EXPECT_EQ(LoadLe32(ctx.fill), c.fill) << c.length;
        const std::uint8_t zero[16] = {};
        // Any non-zero byte in x or checksum counts as proof of a compression, so the check relies
        // on Init leaving both all zero.
        EXPECT_EQ(std::memcmp(ctx.x, zero, 16) != 0, c.compressed) << c.length;
        EXPECT_EQ(std::memcmp(ctx.checksum, zero, 16) != 0, c.compressed) << c.length;
    }
}

TEST(Md2, FinalLeavesEveryByteZero) {
    digest::Md2Context ctx;
    // The 0x77 fill survives in any byte, padding included, that none of Init, Update and Final
    // writes, so the all-zero count below needs those calls between them to clear the whole
    // struct.
    std::memset(&ctx, 0x77, sizeof ctx);
    digest::Md2Init(&ctx);
    digest::Md2Update(&ctx, "message digest", 14);
    std::uint8_t out[16];
    digest::Md2Final(&ctx, out);
    // The digest is still the RFC 1319 value, so the clearing comes after the output is written.
    EXPECT_EQ(testsupport::ToHex(out, 16), "ab4f496bfb2a530b219ff33031fe06b0");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&ctx);
    EXPECT_EQ(std::count(bytes, bytes + sizeof ctx, 0), std::ptrdiff_t(sizeof ctx));
}

// An Update of 0 bytes leaves every context byte as it was.
TEST(Md2TigerPanama, EmptyUpdateChangesNothing) {
    for (AlgorithmId id : {digest::id::Md2, digest::id::Tiger, digest::id::Panama}) {
        const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
        testsupport::AnyContext before, after;
        // Filling before Init gives any bytes Init leaves alone a fixed value, and memcpy carries
        // them over, so the comparison covers those bytes too.
        std::memset(&before, 0x3c, sizeof before);
        row.Init(&before);
        // Seven bytes is less than each block size here (16, 64, 32), so the empty Update arrives
        // while a partial block is held; only the row's contextSize bytes are compared afterwards.
        row.Update(&before, "partial", 7);
        std::memcpy(&after, &before, sizeof after);
        row.Update(&after, "ignored", 0);
        EXPECT_EQ(std::memcmp(&before, &after, row.contextSize), 0) << id;
    }
}

}  // namespace
