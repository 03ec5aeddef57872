// RIPEMD-128, RIPEMD-256 and RIPEMD-320 against the test values their
// designers published.
#include <gtest/gtest.h>

#include "digest_support.h"

namespace {

using digest::id::Ripemd128;
using digest::id::Ripemd256;
using digest::id::Ripemd320;

// The messages the designers published, shared by all three variants.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
// 56 bytes, too long to fit the padding byte and the 8-byte length in one 64-byte block, so
// padding takes a second block.
const std::string kOverlapping = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 62 bytes: the uppercase letters, then the lowercase letters, then the digits.
const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// 80 bytes: "1234567890" eight times, more than one 64-byte block.
const std::string kDigits8 =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
// One million 'a' bytes, which takes many blocks.
const std::string kMillionA(1000000, 'a');

// Grouped by variant; 16-, 32- and 40-byte digests give 32, 64 and 80 hex digits.
const testsupport::DigestVector kVectors[] = {
    {Ripemd128, "", "cdf26213a150dc3ecb610f18f6b38b46"},
    {Ripemd128, "a", "86be7afa339d0fc7cfc785e72f578d33"},
    {Ripemd128, "abc", "c14a12199c66e4ba84636b0f69144c77"},
    {Ripemd128, "message digest", "9e327b3d6e523062afc1132d7df9d1b8"},
    {Ripemd128, kAlphabet, "fd2aa607f71dc8f510714922b371834e"},
    {Ripemd128, kOverlapping, "a1aa0689d0fafa2ddc22e88b49133a06"},
    {Ripemd128, kAlnum, "d1e959eb179c911faea4624c60c5c702"},
    {Ripemd128, kDigits8, "3f45ef194732c2dbb2c4a2c769795fa3"},
    {Ripemd128, kMillionA, "4a7f5723f954eba1216c9d8f6320431f"},

    {Ripemd256, "", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
    {Ripemd256, "a", "f9333e45d857f5d90a91bab70a1eba0cfb1be4b0783c9acfcd883a9134692925"},
    {Ripemd256, "abc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
    {Ripemd256, "message digest",
     "87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e"},
    {Ripemd256, kAlphabet, "649d3034751ea216776bf9a18acc81bc7896118a5197968782dd1fd97d8d5133"},
    {Ripemd256, kOverlapping, "3843045583aac6c8c8d9128573e7a9809afb2a0f34ccc36ea9e72f16f6368e3f"},
    {Ripemd256, kAlnum, "5740a408ac16b720b84424ae931cbb1fe363d1d0bf4017f1a89f7ea6de77a0b8"},
    {Ripemd256, kDigits8, "06fdcc7a409548aaf91368c06a6275b553e3f099bf0ea4edfd6778df89a890dd"},
    {Ripemd256, kMillionA, "ac953744e10e31514c150d4d8d7b677342e33399788296e43ae4850ce4f97978"},

    {Ripemd320, "",
     "22d65d5661536cdc75c1fdf5c6de7b41b9f27325ebc61e8557177d705a0ec880151c3a32a00899b8"},
    {Ripemd320, "a",
     "ce78850638f92658a5a585097579926dda667a5716562cfcf6fbe77f63542f99b04705d6970dff5d"},
    {Ripemd320, "abc",
     "de4c01b3054f8930a79d09ae738e92301e5a17085beffdc1b8d116713e74f82fa942d64cdbc4682d"},
    {Ripemd320, "message digest",
     "3a8e28502ed45d422f68844f9dd316e7b98533fa3f2a91d29f84d425c88d6b4eff727df66a7c0197"},
    {Ripemd320, kAlphabet,
     "cabdb1810b92470a2093aa6bce05952c28348cf43ff60841975166bb40ed234004b8824463e6b009"},
    {Ripemd320, kOverlapping,
     "d034a7950cf722021ba4b84df769a5de2060e259df4c9bb4a4268c0e935bbc7470a969c9d072a1ac"},
    {Ripemd320, kAlnum,
     "ed544940c86d67f250d232c30b7b3e5770e0c60c8cb9a4cafe3b11388af9920e1b99230b843c86a4"},
    {Ripemd320, kDigits8,
     "557888af5f6d8ed62ab66945c6d2a0a47ecd5341e915eb8fea1d0524955f825dc717e4a008ab2d42"},
    {Ripemd320, kMillionA,
     "bdee37f4371e20646b8b0d862dda16292ae36f40965e8c8509e63d1dbddecc503e2b63eb9245bb66"},
};

// Runs every row of kVectors through ExpectDigests.
TEST(RipemdVariants, PublishedVectors) { testsupport::ExpectDigests(kVectors); }

}  // namespace
