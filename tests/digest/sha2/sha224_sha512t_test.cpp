// SHA-224, SHA-512/224 and SHA-512/256 against the FIPS 180-4 examples, with
// each block function this processor runs: they share SHA-256's and
// SHA-512's, with their own initial values and a shorter digest.
#include <gtest/gtest.h>

#include "digest_support.h"
#include "kernel_support.h"

namespace {

using digest::AlgorithmId;
using testsupport::DigestInPieces;

// 56 bytes, which pushes SHA-224's padding into a second 64-byte block.
const std::string k56 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes, which for the SHA-512 rows leaves no room in one 128-byte block for the padding byte
// and the 16-byte length.
const std::string k112 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmno"
    "pqrsmnopqrstnopqrstu";
const std::string kMillionA(1000000, 'a');

// Digest lengths show in the hex: 56 digits for the 224-bit rows, 64 for SHA-512/256.
const testsupport::DigestVector kVectors[] = {
    {digest::id::Sha224, "", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
    {digest::id::Sha224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {digest::id::Sha224, k56, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
    {digest::id::Sha224, k112, "c97ca9a559850ce97a04a96def6d99a9e0e0e2ab14e6b8df265fc0b3"},
    {digest::id::Sha224, kMillionA, "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},

    {digest::id::Sha512t224, "", "6ed0dd02806fa89e25de060c19d3ac86cabb87d6a0ddd05c333b84f4"},
    {digest::id::Sha512t224, "abc", "4634270f707b6a54daae7530460842e20e37ed265ceee9a43e8924aa"},
    {digest::id::Sha512t224, k56, "e5302d6d54bb242275d1e7622d68df6eb02dedd13f564c13dbda2174"},
    {digest::id::Sha512t224, k112, "23fec5bb94d60b23308192640b0c453335d664734fe40e7268674af9"},
    {digest::id::Sha512t224, kMillionA, "37ab331d76f0d36de422bd0edeb22a28accd487b7a8453ae965dd287"},

    {digest::id::Sha512t256, "",
     "c672b8d1ef56ed28ab87c3622c5114069bdd3ad7b8f9737498d0c01ecef0967a"},
    {digest::id::Sha512t256, "abc",
     "53048e2681941ef99b2e29b76b4c7dabe4c2d0c634fc6d46e0e2f13107e7af23"},
    {digest::id::Sha512t256, k56,
     "bde8e1f9f19bb9fd3406c90ec6bc47bd36d8ada9f11880dbc8a22a7078b6a461"},
    {digest::id::Sha512t256, k112,
     "3928e184fb8690f840da3988121d31be65cb9d3ef83ee6146feac861e19b563a"},
    {digest::id::Sha512t256, kMillionA,
     "9a59a052930187a97038cae692f30708aa6491923ef5194394dc68d56c74fb21"},
};

// A linear scan of ComputedAlgorithms for the description with this row id. The throw surfaces a
// missing row as a test failure.
const digest::AlgorithmDescription& Described(AlgorithmId id) {
    for (const digest::AlgorithmDescription* a : digest::ComputedAlgorithms) {
        if (a->row == id) return *a;
    }
    throw std::logic_error("no such row");
}

// One shot, and in pieces that straddle the block boundaries.
TEST(Sha224AndSha512t, PublishedVectorsWithEveryKernel) {
    for (const testsupport::DigestVector& v : kVectors) {
        const digest::AlgorithmDescription& a = Described(v.id);
        // Each usable block function of the row's shared kernel set is selected in turn.
        for (std::size_t k : kernels::Usable(a.kernels())) {
            kernels::UsingKernel use(a.kernels(), k);
            // The one-shot digest is checked against the published hex.
            EXPECT_EQ(testsupport::CalculateHex(v.id, v.message), v.hex)
                << kernels::Describe(a, k) << ", " << v.message.size() << " bytes";
            // The same vector through DigestInPieces, whose piece list includes an empty update.
            EXPECT_EQ(DigestInPieces(v.id, v.message, {1000, 0, 77}), v.hex)
                << kernels::Describe(a, k) << ", " << v.message.size() << " bytes in pieces";
        }
    }
}

}  // namespace
