// SHA-1, SHA-256, SHA-384 and SHA-512 against the FIPS 180-2 examples and at
// their padding boundaries.
#include <gtest/gtest.h>

#include "digest_support.h"

namespace {

using digest::AlgorithmId;
using testsupport::DigestInPieces;
using testsupport::Pattern;

// The FIPS 180-2 two-block messages: 56 bytes for 64-byte blocks, 112 bytes
// for 128-byte blocks; each needs one more block for the padding.
const std::string k56 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes is under one 128-byte block but leaves only 16 bytes, too few for SHA-384/512 padding
// (one 0x80 byte plus a 16-byte length), so a second block is needed. In 64-byte blocks it leaves
// 48 bytes in the second block, and 48 + 9 ≤ 64, so SHA-1 and SHA-256 need exactly two blocks.
const std::string k112 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmno"
    "pqrsmnopqrstnopqrstu";

// Published examples, then Pattern(n) across the padding boundaries: 55/56
// and 63/64 for 64-byte blocks, 111/112 and 127/128 for 128-byte blocks.
const testsupport::DigestVector kVectors[] = {
    {digest::id::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {digest::id::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {digest::id::Sha1, k56, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {digest::id::Sha1, k112, "a49b2446a02c645bf419f995b67091253a04a259"},
    {digest::id::Sha1, Pattern(55), "8ae2d46729cfe68ff927af5eec9c7d1b66d65ac2"},
    {digest::id::Sha1, Pattern(56), "636e2ec698dac903498e648bd2f3af641d3c88cb"},
    {digest::id::Sha1, Pattern(63), "6d942da0c4392b123528f2905c713a3ce28364bd"},
    {digest::id::Sha1, Pattern(64), "c6138d514ffa2135bfce0ed0b8fac65669917ec7"},
    {digest::id::Sha1, Pattern(65), "69bd728ad6e13cd76ff19751fde427b00e395746"},
    {digest::id::Sha1, Pattern(1000), "c9c960a0b925474fab83942cc27d504fc24ac37b"},

    {digest::id::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {digest::id::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {digest::id::Sha256, k56, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {digest::id::Sha256, k112, "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {digest::id::Sha256, Pattern(55),
     "463eb28e72f82e0a96c0a4cc53690c571281131f672aa229e0d45ae59b598b59"},
    {digest::id::Sha256, Pattern(56),
     "da2ae4d6b36748f2a318f23e7ab1dfdf45acdc9d049bd80e59de82a60895f562"},
    {digest::id::Sha256, Pattern(63),
     "29af2686fd53374a36b0846694cc342177e428d1647515f078784d69cdb9e488"},
    {digest::id::Sha256, Pattern(64),
     "fdeab9acf3710362bd2658cdc9a29e8f9c757fcf9811603a8c447cd1d9151108"},
    {digest::id::Sha256, Pattern(65),
     "4bfd2c8b6f1eec7a2afeb48b934ee4b2694182027e6d0fc075074f2fabb31781"},
    {digest::id::Sha256, Pattern(1000),
     "4e4c294b331f7a2099a379bec34b9f9fc03dc46ab465d998f4d683da53487e6d"},

    {digest::id::Sha384, "",
     "38b060a751ac96384cd9327eb1b1e36a21fdb71114be0743"
     "4c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
    {digest::id::Sha384, "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded163"
     "1a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {digest::id::Sha384, k56,
     "3391fdddfc8dc7393707a65b1b4709397cf8b1d162af05ab"
     "fe8f450de5f36bc6b0455a8520bc4e6f5fe95b1fe3c8452b"},
    {digest::id::Sha384, k112,
     "09330c33f71147e83d192fc782cd1b4753111b173b3b05d2"
     "2fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
    {digest::id::Sha384, Pattern(111),
     "f5f9fe110d809d34029de262a01b208356caec6e054c7f92"
     "6b2591f6c9780579d4b59f5578c6f531a84f158a33660cef"},
    {digest::id::Sha384, Pattern(112),
     "33ba080ec0ccb378e4e95fed3b26c23aa1a280476e007519"
     "ee47f60cd9c5c8a65d627259a9aa2fd33ca06d3c14ee5548"},
    {digest::id::Sha384, Pattern(127),
     "d5fcfe2fcf6b3ef375ede37c8123d9b78065fecc1d55197e"
     "2f7721e6e9a93d0ba4d7fd15f9b96dea2744df24141ba2ef"},
    {digest::id::Sha384, Pattern(128),
     "ca2385773319124534111a36d0581fc3f00815e907034b90"
     "cff9c3a861e126a741d5dfcff65a417b6d7296863ac0ec17"},
    {digest::id::Sha384, Pattern(129),
     "ef49ae5b9ad51433d00323528d81ea8d2e4d2b507dbd9f1c"
     "b84f952b66249a788b1c89fcdb77a0db9f1feb901d47fc73"},
    {digest::id::Sha384, Pattern(1000),
     "7a2f8c7f12344964a13cb9260492b845e56615d6152b9eb9"
     "e54b580fc88405e64f31813bfda10de2a642fdf1676c61b4"},

    {digest::id::Sha512, "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
     "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
    {digest::id::Sha512, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {digest::id::Sha512, k56,
     "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
     "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
    {digest::id::Sha512, k112,
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
     "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
    {digest::id::Sha512, Pattern(111),
     "a1a111449b198d9b1f538bad7f3fc1022b3a5b1a5e90a0bc860de8512746cbc3"
     "1599e6c834de3a3235327af0b51ff57bf7acf1974a73014d9c3953812edc7c8d"},
    {digest::id::Sha512, Pattern(112),
     "c5fbd731d19d2ae1180f001be72c2c1aaba1d7b094b3748880e24593b8e117a7"
     "50e11c1bd867cc2f96dace8c8b74abd2d5c4f236be444e77d30d1916174070b9"},
    {digest::id::Sha512, Pattern(127),
     "eab89674feaa34e27aebeeff3c0a4d70070bb872d5e9f186cf1dbbdee517b6e3"
     "5724d629ff025a5b07185e911ada7e3c8acf830aa0e4f71777bd2d44f504f7f0"},
    {digest::id::Sha512, Pattern(128),
     "1dffd5e3adb71d45d2245939665521ae001a317a03720a45732ba1900ca3b835"
     "1fc5c9b4ca513eba6f80bc7b1d1fdad4abd13491cb824d61b08d8c0e1561b3f7"},
    {digest::id::Sha512, Pattern(129),
     "1d9da57fbbdab09afb3506ab2d223d06109d65c1c8ad197f50138f714bc4c3f2"
     "fe5787922639c680acad1c651f955990425954ce2cba0c5cc83f2667d878eb0f"},
    {digest::id::Sha512, Pattern(1000),
     "5096498d96f50f9a137c4db5b8b0cd38383ad55350fb5a98805fedc31fa1262f"
     "1f0cf4d6f12d7ecd8dedd933a4c9126344fe22e937a8ad35fdeae1e876ae698b"},
};

// ExpectDigests checks every row of kVectors. Pattern(55) is the longest message that pads within
// one 64-byte block (55 + 1 + 8 = 64), and Pattern(56) forces a second block. 111 and 112 behave
// the same way for 128-byte blocks with a 16-byte length (111 + 1 + 16 = 128).
TEST(Sha, PublishedAndBoundaryVectors) { testsupport::ExpectDigests(kVectors); }

// The FIPS 180-2 example of one million 'a', fed in pieces that straddle
// every block boundary.
TEST(Sha, MillionA) {
    // One row per algorithm with the published digest of one million 'a'.
    const struct {
        AlgorithmId id;
        const char* hex;
    } kMillionA[] = {
        {digest::id::Sha1, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {digest::id::Sha256, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {digest::id::Sha384,
         "9d0e1809716474cb086e834e310a4a1ced149e9c00f24852"
         "7972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
        {digest::id::Sha512,
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
         "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
    };
    // 1,000,000 bytes is exactly 15625 blocks of 64 bytes but 7812.5 blocks of 128, so the
    // SHA-384/512 runs end halfway through a block before padding.
    const std::string message(1000000, 'a');
    // All four rows hash the same one-megabyte message.
    for (const auto& v : kMillionA) {
        // 1000 is a multiple of neither 64 nor 128 (1000 = 15·64 + 40), so successive pieces end
        // at shifting offsets inside blocks. The size list also contains 0 and 77.
        EXPECT_EQ(DigestInPieces(v.id, message, {1000, 0, 77}), v.hex) << "row " << v.id;
    }
}

}  // namespace
