#include <gtest/gtest.h>

#include "digest/core/bytes.h"
#include "digest_support.h"

namespace {

using digest::detail::LoadLe32;
using digest::detail::LoadLe64;
using digest::detail::StoreLe64;

using digest::AlgorithmId;
using testsupport::Pattern;

const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const std::string kDigits8 =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";

// RFC 1321 and RFC 1320 test suites, then the padding boundaries (55 bytes
// pad within one block, 56 to 63 need a second; messages are Pattern(n)).
const testsupport::DigestVector kVectors[] = {
    {digest::id::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {digest::id::Md5, "a", "0cc175b9c0f1b6a831c399e269772661"},
    {digest::id::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {digest::id::Md5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {digest::id::Md5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {digest::id::Md5, kAlnum, "d174ab98d277d9f5a5611c2c9f419d9f"},
    {digest::id::Md5, kDigits8, "57edf4a22be3c955ac49da2e2107b67a"},
    {digest::id::Md5, Pattern(55), "6912ee65fff2d9f9ce2508cddf8bcda0"},
    {digest::id::Md5, Pattern(56), "51fdd1acda72405dfdfa03fcb85896d7"},
    {digest::id::Md5, Pattern(63), "48a6295221902e8e0938f773a7185e72"},
    {digest::id::Md5, Pattern(64), "b2d3f56bc197fd985d5965079b5e7148"},
    {digest::id::Md5, Pattern(65), "8bd7053801c768420faf816fadba971c"},
    {digest::id::Md5, Pattern(1000), "a24f1e3ef66950e1327f210e3997ba2c"},
    {digest::id::Md4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {digest::id::Md4, "a", "bde52cb31de33e46245e05fbdbd6fb24"},
    {digest::id::Md4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
    {digest::id::Md4, "message digest", "d9130a8164549fe818874806e1c7014b"},
    {digest::id::Md4, "abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
    {digest::id::Md4, kAlnum, "043f8582f241db351ce627e153e7f0e4"},
    {digest::id::Md4, kDigits8, "e33b4ddc9c38f2199c3e7b164fcc0536"},
    {digest::id::Md4, Pattern(55), "cc8a7f2bd608e3eeecb7f121d13bea55"},
    {digest::id::Md4, Pattern(56), "b8e94b6408bbfa6ec9805bf21bc05cbd"},
    {digest::id::Md4, Pattern(63), "54ba4472fcd03e99cf28f90eed9f2ae0"},
    {digest::id::Md4, Pattern(64), "2de6578f0e7898fa17acd84b79685d3a"},
    {digest::id::Md4, Pattern(65), "3a4f2ca37eebdf6dc99a6155517b74fc"},
    {digest::id::Md4, Pattern(1000), "9146d274cb46d791aefb861959aa5e98"},
};

TEST(Md5Md4, PublishedAndBoundaryVectors) { testsupport::ExpectDigests(kVectors); }

// The byte count carries into its high half and wraps at 2^64; the bit length
// is the count times 8 modulo 2^64.
template <class Context, void (*Init)(Context*), void (*Update)(Context*, const void*, std::uint32_t)>
void ExpectCountAfter(std::uint64_t start, std::uint32_t length, std::uint64_t expected) {
    Context ctx;
    Init(&ctx);
    StoreLe64(ctx.count, start);
    const std::string bytes = Pattern(length);
    Update(&ctx, bytes.data(), length);
    EXPECT_EQ(LoadLe64(ctx.count), expected) << start;
}

TEST(Md5Md4, ByteCountCarriesAndWraps) {
    const std::uint64_t nearCarry = (std::uint64_t(1) << 32) - 16;
    const std::uint64_t nearWrap = ~std::uint64_t(0) - 15;
    ExpectCountAfter<digest::Md5Context, digest::Md5Init, digest::Md5Update>(
        nearCarry, 40, (std::uint64_t(1) << 32) + 24);
    ExpectCountAfter<digest::Md5Context, digest::Md5Init, digest::Md5Update>(nearWrap, 40, 24);
    ExpectCountAfter<digest::Md4Context, digest::Md4Init, digest::Md4Update>(
        nearCarry, 40, (std::uint64_t(1) << 32) + 24);
    ExpectCountAfter<digest::Md4Context, digest::Md4Init, digest::Md4Update>(nearWrap, 40, 24);
}

// The count is held as two 32-bit halves, low half first.
TEST(Md5Md4, ByteCountLayoutIsLowHalfFirst) {
    digest::Md5Context ctx;
    digest::Md5Init(&ctx);
    const std::string bytes = Pattern(7);
    digest::Md5Update(&ctx, bytes.data(), 7);
    // 7 bytes: the low half is 7, the high half 0, low half first.
    EXPECT_EQ(LoadLe32(ctx.count), 7u);
    EXPECT_EQ(LoadLe32(ctx.count + 4), 0u);
    StoreLe64(ctx.count, (std::uint64_t(5) << 32) - 1);
    digest::Md5Update(&ctx, bytes.data(), 1);
    EXPECT_EQ(LoadLe32(ctx.count), 0u);
    EXPECT_EQ(LoadLe32(ctx.count + 4), 5u);
    EXPECT_EQ(offsetof(digest::Md5Context, count), 80u);
}

// A message whose bit length overflows: only the low 64 bits of count * 8
// reach the length field. Two contexts whose counts differ by 2^61 bytes
// therefore finish alike.
TEST(Md5Md4, BitLengthWrapsModulo2To64) {
    for (AlgorithmId id : {digest::id::Md5, digest::id::Md4}) {
        const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
        digest::Md5Context a, b;  // MD4 shares the layout
        row.Init(&a);
        row.Init(&b);
        StoreLe64(a.count, 64);
        StoreLe64(b.count, (std::uint64_t(1) << 61) + 64);
        std::uint8_t da[16], db[16];
        row.Final(&a, da);
        row.Final(&b, db);
        EXPECT_EQ(testsupport::ToHex(da, 16), testsupport::ToHex(db, 16)) << id;
    }
}

}  // namespace
