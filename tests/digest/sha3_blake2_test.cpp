// SHA3-224/256/384/512, SHAKE128 and SHAKE256 (FIPS 202's examples: the empty
// message, "abc" and 200 bytes 0xA3), BLAKE2b-512 and BLAKE2s-256 (RFC 7693's
// "abc" and the empty message), each with every block function this
// processor runs; messages whose padding falls on a block's last byte or
// that end exactly on a block, fed block by block; and HMAC over the rows
// that offer it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digest/core/hmac.h"
#include "digest_support.h"
#include "kernel_support.h"

namespace {

using digest::AlgorithmDescription;
using testsupport::DigestInPieces;
using testsupport::DigestVector;
using testsupport::Pattern;
namespace id = digest::id;

// The third FIPS 202 example message: 200 bytes, each 0xA3. Every SHA-3 and SHAKE rate is at most
// 168 bytes, so this message always fills at least one whole block before padding begins.
const std::string kA3(200, '\xa3');

// Each row gives an algorithm, a message and the expected digest as lower-case hex, compared as a
// string. A test instance uses only the rows whose id equals its description's row. The SHAKE rows
// fix an output length of half the hex length: 64 characters, so 32 bytes, for SHAKE128 and 64
// bytes for SHAKE256.
const DigestVector kPublished[] = {
    {id::Sha3_224, "", "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7"},
    {id::Sha3_224, "abc", "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
    {id::Sha3_224, kA3, "9376816aba503f72f96ce7eb65ac095deee3be4bf9bbc2a1cb7e11e0"},
    {id::Sha3_256, "", "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
    {id::Sha3_256, "abc", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
    {id::Sha3_256, kA3, "79f38adec5c20307a98ef76e8324afbfd46cfd81b22e3973c65fa1bd9de31787"},
    {id::Sha3_384, "",
     "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1e058d5"
     "f004"},
    {id::Sha3_384, "abc",
     "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf22837"
     "6d25"},
    {id::Sha3_384, kA3,
     "1881de2ca7e41ef95dc4732b8f5f002b189cc1e42b74168ed1732649ce1dbcdd76197a31fd55ee989f2d7050dd47"
     "3e8f"},
    {id::Sha3_512, "",
     "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3a"
     "c558f500199d95b6d3e301758586281dcd26"},
    {id::Sha3_512, "abc",
     "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3"
     "934057340b4cf408d5a56592f8274eec53f0"},
    {id::Sha3_512, kA3,
     "e76dfad22084a8b1467fcf2ffa58361bec7628edf5f3fdc0e4805dc48caeeca81b7c13c30adf52a3659584739a2d"
     "f46be589c51ca1a4a8416df6545a1ce8ba00"},
    {id::Shake128, "", "7f9c2ba4e88f827d616045507605853ed73b8093f6efbc88eb1a6eacfa66ef26"},
    {id::Shake128, "abc", "5881092dd818bf5cf8a3ddb793fbcba74097d5c526a6d35f97b83351940f2cc8"},
    {id::Shake128, kA3, "131ab8d2b594946b9c81333f9bb6e0ce75c3b93104fa3469d3917457385da037"},
    {id::Shake256, "",
     "46b9dd2b0ba88d13233b3feb743eeb243fcd52ea62b81b82b50c27646ed5762fd75dc4ddd8c0f200cb05019d67b5"
     "92f6fc821c49479ab48640292eacb3b7c4be"},
    {id::Shake256, "abc",
     "483366601360a8771c6863080cc4114d8db44530f8f1e1ee4f94ea37e78b5739d5a15bef186a5386c75744c0527e"
     "1faa9f8726e462a12a4feb06bd8801e751e4"},
    {id::Shake256, kA3,
     "cd8a920ed141aa0407a22d59288652e9d9f1a7ee0c1e7c1ca699424da84a904d2d700caae7396ece96604440577d"
     "a4f3aa22aeb8857f961c4cd8e06f0ae6610b"},
    {id::Blake2b, "",
     "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934e"
     "b04b903a685b1448b755d56f701afe9be2ce"},
    {id::Blake2b, "abc",
     "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533"
     "cc9518d38aa8dbf1925ab92386edd4009923"},
    {id::Blake2s, "", "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9"},
    {id::Blake2s, "abc", "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982"},
};

// The padding's first and last bit in one byte (one byte short of the rate),
// and BLAKE2 messages of whole blocks, whose last block is compressed as the
// final one.
struct BoundaryVector {
    // Selects the algorithm; the test compares it with AlgorithmDescription::row and skips rows
    // that differ.
    digest::AlgorithmId id;
    std::size_t length;  // of Pattern(length)
    // In the BLAKE2 rows this size equals or divides the length (64/64, 128/64, 256/32, 128/128,
    // 256/128), so every piece ends exactly on a block and the last piece is a whole block.
    std::size_t piece;   // fed in pieces of this size
    // Expected digest of Pattern(length) in lower-case hex, whatever the split.
    const char* hex;
};

// With the FIPS 202 rates of 136 bytes (SHA3-256), 168 (SHAKE128) and 72 (SHA3-512), the lengths
// 135, 167 and 71 are each one byte short of the rate. With 64-byte BLAKE2s blocks and 128-byte
// BLAKE2b blocks, the lengths 64, 128 and 256 are whole blocks. The 167-byte row uses piece size
// 1; the 71-byte row uses 70, one byte short of the message.
const BoundaryVector kBoundaries[] = {
    {id::Sha3_256, 135, 135, "fded8fd9d6551c601eeb3b7c6bc5e5cfd8aad1d015b7e9aaa9c9b9475231d5e2"},
    {id::Shake128, 167, 1, "1e552791cc4e93a0d4a8dc47ae49228c2faa869e40e628f6ace477aec3f1ca7a"},
    {id::Sha3_512, 71, 70,
     "3ccc850d53a1287af7b4560b2ef0d43eb5d9a80d62a0e9cf1dbc040135921104d4395168e90bfc871773ebb34bca"
     "1bd67056e1cc7dc7a48ff7c3167d389f117c"},
    {id::Blake2s, 64, 64, "56f34e8b96557e90c1f24b52d0c89d51086acf1b00f634cf1dde9233b8eaaa3e"},
    {id::Blake2s, 128, 64, "1fa877de67259d19863a2a34bcc6962a2b25fcbf5cbecd7ede8f1fa36688a796"},
    {id::Blake2s, 256, 32, "6b58271b163ae846666204a78e4dc65ab390d510ab1091422cca43577252b016"},
    {id::Blake2b, 128, 128,
     "2319e3789c47e2daa5fe807f61bec2a1a6537fa03f19ff32e87eecbfd64b7e0e8ccff439ac333b040f19b0c4ddd1"
     "1a61e24ac1fe0f10a039806c5dcc0da3d115"},
    {id::Blake2b, 256, 128,
     "93463ac058b6163eb43be3f5bb32b28541498f4e3366f1effe253ad44e1e076e41c3616046027c82a7124f8f4746"
     "668ad10b12e8e25a95ac8f3151df01cd5a93"},
};

// One test instance per entry: the four SHA-3 rows, the two SHAKE rows and the two BLAKE2 rows, in
// this order.
const AlgorithmDescription* const kAlgorithms[] = {
    &digest::Sha3_224Algorithm, &digest::Sha3_256Algorithm, &digest::Sha3_384Algorithm,
    &digest::Sha3_512Algorithm, &digest::Shake128Algorithm, &digest::Shake256Algorithm,
    &digest::Blake2bAlgorithm,  &digest::Blake2sAlgorithm};

// Value-parameterized fixture. The parameter points at one of the kAlgorithms descriptions, and
// the fixture adds no state of its own.
class SpongeAndBlake2 : public ::testing::TestWithParam<const AlgorithmDescription*> {};

TEST_P(SpongeAndBlake2, VectorsWithEveryKernel) {
    const AlgorithmDescription& a = *GetParam();
    // The kernel choice belongs to the description. DescriptionsState checks that SHA3-256 and
    // SHAKE128 share one, so those rows walk the same set of block functions.
    digest::KernelChoice* choice = a.kernels();
    // Each kernel that kernels::Usable lists is forced in turn, and every matching vector is
    // checked under it.
    for (std::size_t k : kernels::Usable(choice)) {
        // The same vectors run once per kernel, so the trace labels any failure with the algorithm
        // and the kernel in use.
        SCOPED_TRACE(kernels::Describe(a, k));
        // The scoped object selects kernel k for the rest of this iteration's body.
        kernels::UsingKernel use(choice, k);
        for (const DigestVector& v : kPublished) {
            // kPublished holds all eight algorithms. A Blake2s instance, for example, checks only
            // the two Blake2s rows.
            if (v.id != a.row) continue;
            // The message size streamed on failure (0, 3 or 200) tells the three examples apart
            // without printing 200 binary bytes.
            EXPECT_EQ(testsupport::CalculateHex(v.id, v.message), v.hex) << v.message.size();
            // Byte by byte, and in pieces of 7.
            EXPECT_EQ(DigestInPieces(v.id, v.message, {1}), v.hex) << v.message.size();
            // The one-shot result and both split runs must all equal the same published hex.
            EXPECT_EQ(DigestInPieces(v.id, v.message, {7}), v.hex) << v.message.size();
        }
        // Boundary rows are selected by the same id match as the published ones.
        for (const BoundaryVector& v : kBoundaries) {
            if (v.id != a.row) continue;
            // The message is rebuilt from its length each time, so the table stores only lengths
            // and digests.
            const std::string message = Pattern(v.length);
            // A single piece as long as the message: the whole message in one Update.
            EXPECT_EQ(DigestInPieces(v.id, message, {v.length}), v.hex) << v.length;
            // The same message again, with v.piece and then a 0 as the piece sizes. For example,
            // Blake2s 256 in pieces of 32 completes a 64-byte block every second piece, and the
            // last of those blocks must still be treated as the final one.
            EXPECT_EQ(DigestInPieces(v.id, message, {v.piece, 0}), v.hex) << v.length;
        }
    }
}

// Instantiates one test per kAlgorithms entry; kernels::TestName supplies the instance names.
INSTANTIATE_TEST_SUITE_P(Rows, SpongeAndBlake2, ::testing::ValuesIn(kAlgorithms),
                         kernels::TestName);

TEST(SpongeAndBlake2, DescriptionsState) {
    struct Expected {
        const AlgorithmDescription* a;
        const char* commandName;
        const char* tag;
        // Bytes per block. For SHA-3 this is the rate, 200 minus twice the digest length: 200 −
        // 2·28 = 144 for SHA3-224 and 200 − 2·64 = 72 for SHA3-512. The SHAKE rows expect 1.
        std::uint32_t blockSize;
        // Expected offersHmac. It is false only for the two SHAKE rows.
        bool hmac;
    };
    // One row per description, in the same order as kAlgorithms.
    const Expected expected[] = {
        {&digest::Sha3_224Algorithm, "sha3-224", "SHA3-224", 144, true},
        {&digest::Sha3_256Algorithm, "sha3-256", "SHA3-256", 136, true},
        {&digest::Sha3_384Algorithm, "sha3-384", "SHA3-384", 104, true},
        {&digest::Sha3_512Algorithm, "sha3-512", "SHA3-512", 72, true},
        {&digest::Shake128Algorithm, "shake128", "SHAKE128", 1, false},
        {&digest::Shake256Algorithm, "shake256", "SHAKE256", 1, false},
        {&digest::Blake2bAlgorithm, "blake2b", "BLAKE2b", 128, true},
        {&digest::Blake2sAlgorithm, "blake2s", "BLAKE2s", 64, true},
    };
    for (const Expected& e : expected) {
        // String fields are compared by content, so the pointers need not be the same.
        EXPECT_STREQ(e.a->commandName, e.commandName);
        EXPECT_STREQ(e.a->tag, e.tag);
        EXPECT_EQ(e.a->blockSize, e.blockSize) << e.a->name;
        EXPECT_EQ(e.a->offersHmac, e.hmac) << e.a->name;
        // HMAC support is checked twice, through the flag and through a nonzero HmacContextSize,
        // so the two cannot disagree. A SHAKE row must give size 0.
        EXPECT_EQ(digest::HmacContextSize(e.a->row) != 0, e.hmac) << e.a->name;
    }
    // The SHA-3 rows share one block function.
    EXPECT_EQ(digest::Sha3_256Algorithm.kernels, digest::Shake128Algorithm.kernels);
}

// HMAC with a short key and with a 200-byte key, which is longer than every
// block here and so is replaced by its digest.
TEST(SpongeAndBlake2, Hmac) {
    struct HmacVector {
        digest::AlgorithmId id;
        // When true, the 200-byte key is used in place of "key".
        bool longKey;
        const char* hex;
    };
    // Two results for each row that offers HMAC. The SHAKE rows are absent because
    // DescriptionsState expects no HMAC from them.
    const HmacVector vectors[] = {
        {id::Sha3_224, false, "ff6fa8447ce10fb1efdccfe62caf8b640fe46c4fb1007912bf85100f"},
        {id::Sha3_224, true, "bc92b6b85c768d188bb51c807d9be5f9e7de0f32c1c47ee67761b6db"},
        {id::Sha3_256, false, "8c6e0683409427f8931711b10ca92a506eb1fafa48fadd66d76126f47ac2c333"},
        {id::Sha3_256, true, "2a48cf931ce513d0b65f67fa1d1376d4d82901de5c39804f0b46bcb99182b53b"},
        {id::Sha3_384, false,
         "aa739ad9fcdf9be4a04f06680ade7a1bd1e01a0af64accb04366234cf9f6934a0f8589772f857681fcde8acc"
         "256091a2"},
        {id::Sha3_384, true,
         "7d489aae7048186e247eb8695939731ffced8e66c5112737a9c1cb3f666c1af22033813750e58242dfa53f1d"
         "bd2170ad"},
        {id::Sha3_512, false,
         "237a35049c40b3ef5ddd960b3dc893d8284953b9a4756611b1b61bffcf53edd979f93547db714b06ef0a6920"
         "62c609b70208ab8d4a280ceee40ed8100f293063"},
        {id::Sha3_512, true,
         "a44498c88dbeb3267ec1e380f1bbedde06e99d5dded3719559b88c1d42ff2aa57d7f2155e654e8c448e7d354"
         "7399176bf458d309403d03ea5bcfeba7b531fdc0"},
        {id::Blake2b, false,
         "92294f92c0dfb9b00ec9ae8bd94d7e7d8a036b885a499f149dfe2fd2199394aaaf6b8894a1730cccb2cd050f"
         "9bcf5062a38b51b0dab33207f8ef35ae2c9df51b"},
        {id::Blake2b, true,
         "7b6d593626fdbf17325c34e2e415d85c4fe0bfa9264d3e6037b146acdd2544b0bec787e5a214533833c0e0f8"
         "386f6f3a46a1566cac5917652e8a0ad0b1bd8e99"},
        {id::Blake2s, false, "f93215bb90d4af4c3061cd932fb169fb8bb8a91d0b4022baea1271e1323cd9a0"},
        {id::Blake2s, true, "017dbfe4927ccf377d2da9092afbda5bfa28fc60c06bce52babc2b50853ead70"},
    };
    // One message for every row; only the key and the algorithm vary.
    const std::string message = "The quick brown fox jumps over the lazy dog";
    // 200 bytes is longer than every block here (the largest is SHA3-224's 144), so the long key
    // is first reduced to its digest.
    std::string longKey(200, '\0');
    // Key bytes run 0, 1, …, 199. char(i) for i above 127 gives a negative char, but the stored
    // byte is still i.
    for (std::size_t i = 0; i < longKey.size(); ++i) longKey[i] = char(i);
    for (const HmacVector& v : vectors) {
        // The short key is the three bytes of "key", without a terminator.
        const std::string key = v.longKey ? longKey : "key";
        // 64 bytes holds the longest digest here, SHA3-512 or BLAKE2b-512.
        std::uint8_t value[64];
        // A result of 1 means success. ASSERT stops the test before an unwritten value would be
        // read.
        ASSERT_EQ(digest::HmacCalculate(v.id, value, message.data(), std::uint32_t(message.size()),
                                        key.data(), std::uint32_t(key.size())),
                  1);
        // Only digestSize bytes of value are converted, for example 28 for SHA3-224; the rest of
        // the buffer is never written.
        EXPECT_EQ(testsupport::ToHex(value, digest::AlgorithmTable[v.id].digestSize), v.hex)
            << "row " << v.id << (v.longKey ? ", long key" : "");
    }
}

}  // namespace
