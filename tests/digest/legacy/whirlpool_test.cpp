// Whirlpool against the vectors of ISO/IEC 10118-3:2004, and the tables the
// library builds from the mini-boxes against the published S-box and its
// first diffusion table.
#include <gtest/gtest.h>

#include "digest/legacy/whirlpool_tables.h"
#include "digest_support.h"

namespace {

using digest::id::Whirlpool;

// Nine rows, each with a 64-byte digest split over two string literals that the compiler joins
// into one 128-digit string.
const testsupport::DigestVector kVectors[] = {
    {Whirlpool, "",
     "19fa61d75522a4669b44e39c1d2e1726c530232130d407f89afee0964997f7a7"
     "3e83be698b288febcf88e3e03c4f0757ea8964e59b63d93708b138cc42a66eb3"},
    {Whirlpool, "a",
     "8aca2602792aec6f11a67206531fb7d7f0dff59413145e6973c45001d0087b42"
     "d11bc645413aeff63a42391a39145a591a92200d560195e53b478584fdae231a"},
    {Whirlpool, "abc",
     "4e2448a4c6f486bb16b6562c73b4020bf3043e3a731bce721ae1b303d97e6d4c"
     "7181eebdb6c57e277d0e34957114cbd6c797fc9d95d8b582d225292076d4eef5"},
    {Whirlpool, "message digest",
     "378c84a4126e2dc6e56dcc7458377aac838d00032230f53ce1f5700c0ffb4d3b"
     "8421557659ef55c106b4b52ac5a4aaa692ed920052838f3362e86dbd37a8903e"},
    {Whirlpool, "abcdefghijklmnopqrstuvwxyz",
     "f1d754662636ffe92c82ebb9212a484a8d38631ead4238f5442ee13b8054e41b"
     "08bf2a9251c30b6a0b8aae86177ab4a6f68f673e7207865d5d9819a3dba4eb3b"},
    {Whirlpool, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "dc37e008cf9ee69bf11f00ed9aba26901dd7c28cdec066cc6af42e40f82f3a1e"
     "08eba26629129d8fb7cb57211b9281a65517cc879d7b962142c65f5a7af01467"},
    {Whirlpool, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "466ef18babb0154d25b9d38a6414f5c08784372bccb204d6549c4afadb601429"
     "4d5bd8df2a6c44e538cd047b2681a51a2c60481e88c5a20b2c2a80cf3a9a083b"},
    {Whirlpool, "abcdbcdecdefdefgefghfghighijhijk",
     "2a987ea40f917061f5d6f0a0e4644f488a7a5a52deee656207c562f988e95c69"
     "16bdc8031bc5be1b7b947639fe050b56939baaa0adff9ae6745b7b181c3be3fd"},
    {Whirlpool, std::string(1000000, 'a'),
     "0c99005beb57eff50a7cf005560ddf5d29057fd86b20bfd62deca0f1ccea4af5"
     "1fc15490eddc47af32bb2b66c34ff9ad8c6008ad677f77126953b226e4ed8b01"},
};

TEST(Whirlpool, IsoVectors) { testsupport::ExpectDigests(kVectors); }

TEST(Whirlpool, TablesFromTheMiniBoxes) {
    // kTables is read directly, so the built tables are checked apart from any hashing.
    const auto& t = digest::detail::whirlpool::kTables;
    // The first and the last row of the published S-box.
    const std::uint8_t firstRow[16] = {0x18, 0x23, 0xc6, 0xe8, 0x87, 0xb8, 0x01, 0x4f,
                                       0x36, 0xa6, 0xd2, 0xf5, 0x79, 0x6f, 0x91, 0x52};
    const std::uint8_t lastRow[16] = {0x16, 0x3a, 0x69, 0x09, 0x70, 0xb6, 0xd0, 0xed,
                                      0xcc, 0x42, 0x98, 0xa4, 0x28, 0x5c, 0xf8, 0x86};
    // Indices 0 to 15 and 240 to 255 cover the S-box's first and last sixteen entries.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(t.sbox[i], firstRow[i]) << i;
        EXPECT_EQ(t.sbox[240 + i], lastRow[i]) << 240 + i;
    }
    // A permutation of the bytes.
    bool seen[256] = {};
    // Every one of the 256 byte values must be marked at least once.
    for (std::uint8_t s : t.sbox) seen[s] = true;
    for (int i = 0; i < 256; ++i) EXPECT_TRUE(seen[i]) << i;
    // S[x] times the matrix row 1, 1, 4, 1, 8, 5, 2, 9, and its rotations.
    EXPECT_EQ(t.round[0][0], 0x18186018c07830d8ull);
    EXPECT_EQ(t.round[0][1], 0x23238c2305af4626ull);
    // round[1] holds the same products rotated right by one byte, so d8 moves to the top; round[7]
    // is rotated by seven bytes, leaving 18 at the bottom.
    EXPECT_EQ(t.round[1][0], 0xd818186018c07830ull);
    EXPECT_EQ(t.round[7][0], 0x186018c07830d818ull);
    // constant[0] is the S-box's first eight bytes, 18 23 c6 e8 87 b8 01 4f, packed into one word.
    EXPECT_EQ(t.constant[0], 0x1823c6e887b8014full);
    EXPECT_EQ(t.constant[9], 0xca2dbf07ad5a8333ull);
}

}  // namespace
