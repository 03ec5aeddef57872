// HAVAL: the published values of all fifteen rows, and the parameters each
// row's Init stores in the shared context.
#include <gtest/gtest.h>

#include <cstring>

#include "digest_support.h"

namespace {

using digest::AlgorithmTable;
using digest::id::Haval;

// Sixty-two characters, the upper- and lower-case letters then the digits; used only in the extra
// rows for Haval(3, 16) and Haval(5, 32).
const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Thirty rows give the empty message and "HAVAL" for every pass count 3 to 5 paired with every
// second argument 16, 20, 24, 28 and 32, which matches the digest length in bytes read off the hex
// (16 bytes, 32 digits); the last ten add longer messages for the smallest and the largest row
// only.
const testsupport::DigestVector kVectors[] = {
    {Haval(3, 16), "", "c68f39913f901f3ddf44c707357a7d70"},
    {Haval(3, 16), "HAVAL", "dc1f3c893d17cc4edd9ae94af76a0af0"},
    {Haval(3, 20), "", "d353c3ae22a25401d257643836d7231a9a95f953"},
    {Haval(3, 20), "HAVAL", "8822bc6f3e694e73798920c77ce3245120dd8214"},
    {Haval(3, 24), "", "e9c48d7903eaf2a91c5b350151efcb175c0fc82de2289a4e"},
    {Haval(3, 24), "HAVAL", "8da26ddab4317b392b22b638998fe65b0fbe4610d345cf89"},
    {Haval(3, 28), "", "c5aae9d47bffcaaf84a8c6e7ccacd60a0dd1932be7b1a192b9214b6d"},
    {Haval(3, 28), "HAVAL", "ad33e0596c575d7175e9f72361ca767c89e46e2609d88e719ee69aaa"},
    {Haval(3, 32), "", "4f6938531f0bc8991f62da7bbd6f7de3fad44562b8c6f4ebf146d5b4e46f7c17"},
    {Haval(3, 32), "HAVAL", "91850c6487c9829e791fc5b58e98e372f3063256bb7d313a93f1f83b426aedcc"},
    {Haval(4, 16), "", "ee6bbf4d6a46a679b3a856c88538bb98"},
    {Haval(4, 16), "HAVAL", "958195d3dac591030eaa0292a37a0cf2"},
    {Haval(4, 20), "", "1d33aae1be4146dbaaca0b6e70d7a11f10801525"},
    {Haval(4, 20), "HAVAL", "221ba4dd206172f12c2eba3295fde08d25b2f982"},
    {Haval(4, 24), "", "4a8372945afa55c7dead800311272523ca19d42ea47b72da"},
    {Haval(4, 24), "HAVAL", "0c1396d7772689c46773f3daaca4efa982adbfb2f1467eea"},
    {Haval(4, 28), "", "3e56243275b3b81561750550e36fcd676ad2f5dd9e15f2e89e6ed78e"},
    {Haval(4, 28), "HAVAL", "85538ffc06f3b1c693c792c49175639666f1dde227da8bd000c1e6b4"},
    {Haval(4, 32), "", "c92b2e23091e80e375dadce26982482d197b1a2521be82da819f8ca2c579b99b"},
    {Haval(4, 32), "HAVAL", "e20643cfa66f5be2145d13ed09c2ff622b3f0da426a693fa3b3e529ca89e0d3c"},
    {Haval(5, 16), "", "184b8482a0c050dca54b59c7f05bf5dd"},
    {Haval(5, 16), "HAVAL", "c97990f4fcc8fba76af935c405995355"},
    {Haval(5, 20), "", "255158cfc1eed1a7be7c55ddd64d9790415b933b"},
    {Haval(5, 20), "HAVAL", "7730ca184cea2272e88571a7d533e035f33b1096"},
    {Haval(5, 24), "", "4839d0626f95935e17ee2fc4509387bbe2cc46cb382ffe85"},
    {Haval(5, 24), "HAVAL", "794a896d1780b76e2767cc4011bad8885d5ce6bd835a71b8"},
    {Haval(5, 28), "", "4a0513c032754f5582a758d35917ac9adf3854219b39e3ac77d1837e"},
    {Haval(5, 28), "HAVAL", "9d7ae77b8c5c8c1c0ba854ebe3b2673c4163cfd304ad7cd527ce0c82"},
    {Haval(5, 32), "", "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330"},
    {Haval(5, 32), "HAVAL", "153d2c81cd3c24249ab7cd476934287af845af37f53f51f5c7e2be99ba28443f"},

    {Haval(3, 16), "a", "0cd40739683e15f01ca5dbceef4059f1"},
    {Haval(3, 16), "0123456789", "d4be2164ef387d9f4d46ea8efb180cf5"},
    {Haval(3, 16), "abcdefghijklmnopqrstuvwxyz", "dc502247fb3eb8376109eda32d361d82"},
    {Haval(3, 16), kAlnum, "de5eb3f7d9eb08fae7a07d68e3047ec6"},
    {Haval(3, 16), std::string(1000000, 'a'), "8beaa7dd5bb591c8009e429d79041813"},
    {Haval(5, 32), "a", "de8fd5ee72a5e4265af0a756f4e1a1f65c9b2b2f47cf17ecf0d1b88679a3e22f"},
    {Haval(5, 32), "0123456789",
     "357e2032774abbf5f04d5f1dec665112ea03b23e6e00425d0df75ea155813126"},
    {Haval(5, 32), "abcdefghijklmnopqrstuvwxyz",
     "c9c7d8afa159fd9e965cb83ff5ee6f58aeda352c0eff005548153a61551c38ee"},
    {Haval(5, 32), kAlnum, "b45cb6e62f2b1320e4f8f1b0b273d45add47c321fd23999dcf403ac37636d963"},
    {Haval(5, 32), std::string(1000000, 'a'),
     "3f2be6dd53dc7944290e8939192bcccc8077c99b622e0c20355942dd6a4ec009"},
};

TEST(Haval, PublishedVectors) { testsupport::ExpectDigests(kVectors); }

TEST(Haval, RowsShareTheirOperationsExceptInitAndCalculate) {
    const digest::AlgorithmDescriptor& first = AlgorithmTable[Haval(3, 16)];
    // The id is stepped with ++ from Haval(3, 16) to Haval(5, 32), so the loop covers whatever
    // rows hold ids in that range of the table.
    for (digest::AlgorithmId id = Haval(3, 16); id <= Haval(5, 32); ++id) {
        const digest::AlgorithmDescriptor& row = AlgorithmTable[id];
        EXPECT_EQ(row.InitEx, first.InitEx) << id;
        EXPECT_EQ(row.Update, first.Update) << id;
        EXPECT_EQ(row.Final, first.Final) << id;
        EXPECT_EQ(row.FinalHex, first.FinalHex) << id;
        // Inequality is checked against the first row alone, which is why the first row itself is
        // skipped.
        if (id != Haval(3, 16)) {
            EXPECT_NE(row.Init, first.Init) << id;
            EXPECT_NE(row.Calculate, first.Calculate) << id;
            EXPECT_NE(row.CalculateHex, first.CalculateHex) << id;
        }
    }
}

// Any row's shared operations finish a context with the pass count and
// digest size its Init stored: InitEx keeps them, and FinalHex writes
// exactly that many digits.
TEST(Haval, InitExAndFinalHexKeepTheStoredParameters) {
    // Every context below is finished through this one row's shared pointers, so the row-specific
    // Init is the only per-id step before the digest.
    const digest::AlgorithmDescriptor& shared = AlgorithmTable[Haval(3, 16)];
    for (digest::AlgorithmId id = Haval(3, 16); id <= Haval(5, 32); ++id) {
        // Digest size in bytes; FinalHex must write twice as many digits, from 32 to 64.
        const std::uint32_t n = AlgorithmTable[id].digestSize;
        testsupport::AnyContext ctx;
        AlgorithmTable[id].Init(&ctx);
        // Data fed before InitEx must leave no trace: the expected digest below is that of "HAVAL"
        // alone.
        shared.Update(&ctx, "discarded", 9);
        shared.InitEx(&ctx);
        shared.Update(&ctx, "HAVAL", 5);
        // Room for 64 digits, the terminator and one spare byte; the 'x' fill lets strlen find
        // FinalHex's terminator and shows whether the byte after it was touched. For Haval(3, 20),
        // n is 20, the terminator lands at text[40] and text[41] must still read 'x'.
        char text[2 * 32 + 2];
        std::memset(text, 'x', sizeof text);
        shared.FinalHex(&ctx, text, 0);
        EXPECT_EQ(std::strlen(text), 2 * n) << id;
        EXPECT_EQ(text, testsupport::CalculateHex(id, "HAVAL")) << id;
        EXPECT_EQ(text[2 * n + 1], 'x') << id;
        // Final left the parameters in place for the next message.
        shared.FinalHex(&ctx, text, 0);
        EXPECT_EQ(text, testsupport::CalculateHex(id, "")) << id;
    }
}

}  // namespace
