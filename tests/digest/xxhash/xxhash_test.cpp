// XXH3-64, XXH128, XXH64 and XXH32 against the values xxhsum prints, with every
// stripe function this processor runs: the empty input, each short form (1-3,
// 4-8, 9-16, 17-128 and 129-240 bytes) at its edges, and long inputs across
// the stripe and 1024-byte block boundaries; the same messages fed in pieces
// that end at and across those boundaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digest_support.h"
#include "kernel_support.h"

namespace {

using testsupport::CalculateHex;
using testsupport::DigestInPieces;
using testsupport::Pattern;

// Expected digests of Pattern(length) for three rows; XXH32 has its own table, kXxh32Vectors.
struct XxhVector {
    std::size_t length;  // of Pattern(length)
    const char* xxh3;
    // 32 hex digits. For lengths 1–3 and from 241 on, the low 16 digits equal the XXH3-64 value,
    // as the rows show (for example, length 1 ends in c44bdff4074eecdb).
    const char* xxh128;
    const char* xxh64;
};

// `xxhsum -H3`, `-H2` and `-H1` of the pattern files.
const XxhVector kVectors[] = {
    {0, "2d06800538d394c2", "99aa06d3014798d86001c324468d497f", "ef46db3751d8e999"},
    {1, "c44bdff4074eecdb", "a6cd5e9392000f6ac44bdff4074eecdb", "e934a84adb052768"},
    {2, "d6645fc3051a9457", "6a4a5274c1b0d3add6645fc3051a9457", "4865a00ba85b7cd6"},
    {3, "5f4299fc161c9cbb", "e3b55f57945a17cf5f4299fc161c9cbb", "e5c7bb4533bc65dd"},
    {4, "60dab036a58211f2", "eb70bf5fc779e9e6a6111d53e80a3db5", "ffced8604453cc1e"},
    {7, "0cd2084a62406b69", "61ce291bc3a4357ddbb207821e6d5efe", "14cc643f630c72d2"},
    {8, "3a1c2d7c85af88f8", "e1e4432a62217fe4cfd50c61c8bb98c1", "884a173614b81b8d"},
    {9, "e9612598145bb9dc", "16c769d83e4aebce907931979dca3746", "67d85784a7c78c5b"},
    {15, "55ecedc2b87bb042", "301a9f754e8f569a0017ea4be19bc787", "a948f5f0f6abac2d"},
    {16, "8355e3a6f61770db", "72950631827607e2842812cc870dcae2", "44b6ef2fb84169f7"},
    {17, "9ef341a99de37328", "685bc458b37d057fc06e233df7729217", "5603e60c527599b6"},
    {32, "3523581fe96e4c05", "25e7c9b3424ceed2457d9566b6fcd697", "cbf59c5116ff32b4"},
    {33, "e68c56ba88991e58", "02175c3aabb00637e08d84951339de86", "0c535d1acafb8ead"},
    {64, "6187eb9089b0ed55", "9c6e140a465545e590c1971ddb04ce74", "f7c67301db6713f0"},
    {65, "6928c76ce90422d0", "ebedf05eeadc28f11aee64a1615de88f", "c31eb63b2ae4465b"},
    {96, "278a3e12ea046dfb", "c57556e9ccb97efa6e53ab55b4f5558b", "450baa11f6739216"},
    {97, "e7220282dc4e14f4", "9b09227e063da5a25b3284a61f91e97d", "c93ec3db0dd47e34"},
    {128, "85c6174c7ff4c46b", "14792fc3af88dc6c05321a0b64d67b41", "7a7fe14647b9ab92"},
    {129, "ec7642b431ba3e5a", "dd5e74ac6b45f54ebc30b63382b09a3b", "0ba25dfd6e891fcf"},
    {160, "5bea9075ec9401b8", "4e95c1cd6dc7bb85c67fcd13c31b09f4", "9ba821897a2bb299"},
    {192, "981eb7df4a4911d7", "10c987dc285c756b050f429c4f52b688", "43c7ee083f2b7d83"},
    {224, "d12a5973497df13c", "21787738bcf2a96cb0e6e8978fa2bfb4", "faa428b31e3b7e8c"},
    {239, "972b14e3c46f214b", "9843ab31a06be0dffe21374628fcc539", "a08803b2cdf37175"},
    {240, "375a384d957fe865", "65b5be86da5540e7c92b68e16f83bbb6", "012947f0da6a27b1"},
    {241, "02e8cd95421c6d02", "1da1cb61bcb8a2a102e8cd95421c6d02", "8d643f23bf2808e1"},
    {255, "074191baf9c49567", "65652759c081c563074191baf9c49567", "566d96b832b967c1"},
    {256, "44f5d90dacde463a", "96c36c85d00e5bc544f5d90dacde463a", "f33944343ee85824"},
    {257, "88fc3f7934a6c9be", "8c650dc0594ae28188fc3f7934a6c9be", "9dd5394c26b3c4d8"},
    {1023, "d3d91d80ac495685", "4325711b0ed4d742d3d91d80ac495685", "d66738f081c25cf4"},
    {1024, "e5d78bafa45b2aa5", "d0ac1f7b93bf57b9e5d78bafa45b2aa5", "138e26c65048ce29"},
    {1025, "e95c42288f28186e", "2882ebca04ec915ce95c42288f28186e", "cfd73aedd2d6a39d"},
    {1087, "fd3c95bb928139ce", "4139a4f49a2c6118fd3c95bb928139ce", "a52721b7013cd51a"},
    {2048, "25339063db861586", "a5141efedfefc1af25339063db861586", "a69e05a7eff57800"},
    {2049, "6c9600c0e506e2ae", "39a54bc93f74921b6c9600c0e506e2ae", "27858160679416ba"},
    {4097, "b69d29f17d48293f", "0f77b4bc73e3337db69d29f17d48293f", "ba236f554636de5b"},
    {65536, "aaae63800707a868", "f5e7bc5d3d8675bfaaae63800707a868", "316c40df46fe2584"},
    {100003, "acf33ba3cf61e369", "b02e921ecad88f0facf33ba3cf61e369", "cbab15ce50b1eb20"},
};

// XXH32 is left out because its values live in kXxh32Vectors.
const digest::AlgorithmId kRows[] = {digest::id::Xxh3_64, digest::id::Xxh128, digest::id::Xxh64};

// Picks the column for a row; any id other than Xxh3_64 or Xxh128 gets the xxh64 column.
const char* Expected(const XxhVector& v, digest::AlgorithmId id) {
    return id == digest::id::Xxh3_64 ? v.xxh3 : id == digest::id::Xxh128 ? v.xxh128 : v.xxh64;
}

// Runs `check` once with each stripe function this processor runs.
template <class Check>
void WithEveryKernel(Check check) {
    // The kernel choice comes from Xxh3Kernels, and check runs the XXH64 rows under every kernel
    // too.
    digest::KernelChoice* choice = digest::Xxh3Kernels();
    for (std::size_t k : kernels::Usable(choice)) {
        kernels::UsingKernel use(choice, k);
        // The trace labels failures inside check with the kernel name.
        SCOPED_TRACE(choice->Name(k));
        check();
    }
}

TEST(Xxhash, ShortTextAsXxhsumPrintsIt) {
    // These run only with whichever kernel is active by default.
    EXPECT_EQ(CalculateHex(digest::id::Xxh3_64, "abc"), "78af5f94892f3950");
    EXPECT_EQ(CalculateHex(digest::id::Xxh128, "abc"), "06b05ab6733a618578af5f94892f3950");
    EXPECT_EQ(CalculateHex(digest::id::Xxh64, "abc"), "44bc2cf5ad770999");
}

TEST(Xxhash, PatternVectorsInOneCall) {
    WithEveryKernel([] {
        for (const XxhVector& v : kVectors) {
            const std::string message = Pattern(v.length);
            for (digest::AlgorithmId id : kRows) {
                // Expected picks the column for this row.
                EXPECT_EQ(CalculateHex(id, message), Expected(v, id))
                    << "row " << id << ", " << v.length << " bytes";
            }
        }
    });
}

// Pieces that leave 1, 63, 64 or 65 bytes held, fill the 256-byte buffer
// exactly or overrun it, and cross block boundaries at odd places.
TEST(Xxhash, PatternVectorsInPieces) {
    // The 256-byte buffer and the leftover counts are the ones the comment above names; {300, 5,
    // 1024} mixes a buffer overrun with a whole block.
    const std::vector<std::vector<std::size_t>> splits = {
        {1}, {7}, {63}, {64}, {65}, {0, 129}, {240, 1}, {255}, {256}, {257}, {300, 5, 1024}, {1000},
    };
    // The lambda captures splits by reference; it runs once per kernel.
    WithEveryKernel([&] {
        for (const XxhVector& v : kVectors) {
            const std::string message = Pattern(v.length);
            for (const std::vector<std::size_t>& pieces : splits) {
                for (digest::AlgorithmId id : kRows) {
                    // Every split must give the same digest as the one-shot table value.
                    EXPECT_EQ(DigestInPieces(id, message, pieces), Expected(v, id))
                        << "row " << id << ", " << v.length << " bytes in pieces of "
                        << pieces.front();
                }
            }
        }
    });
}

// Final leaves the context as Init does, so the next message starts afresh.
TEST(Xxhash, FinalStartsTheNextMessage) {
    for (digest::AlgorithmId id : kRows) {
        const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
        testsupport::AnyContext ctx;
        std::uint8_t out[16];
        row.Init(&ctx);
        const std::string first = Pattern(3000);
        // 3000 bytes spans more than two 1024-byte blocks, so the first message leaves long-input
        // state behind.
        row.Update(&ctx, first.data(), std::uint32_t(first.size()));
        row.Final(&ctx, out);
        // There is no Init between the two messages; the first digest in out is overwritten
        // unused.
        row.Update(&ctx, "abc", 3);
        row.Final(&ctx, out);
        // The second result must equal the one-shot digest of "abc".
        EXPECT_EQ(testsupport::ToHex(out, row.digestSize), CalculateHex(id, "abc")) << "row " << id;
    }
}

// `xxhsum -H0` of the pattern files: the short form (under one 16-byte
// stripe), the tail of 4-byte words and single bytes, and whole stripes.
const struct {
    // Length of Pattern(length).
    std::size_t length;
    // Expected XXH32 digest as 8 hex digits.
    const char* xxh32;
} kXxh32Vectors[] = {
    {0, "02cc5d05"},     {1, "cf65b03e"},     {3, "663e9a55"},      {4, "80691e66"},
    {5, "9ea1b7c4"},     {15, "57c01ece"},    {16, "b72837f4"},     {17, "7c77adc2"},
    {31, "ef24f709"},    {32, "830741c1"},    {33, "f1e6a545"},     {64, "31120435"},
    {100, "7f89ba44"},   {255, "c2a4a4f1"},   {256, "e5334a50"},    {1024, "69dd7c7e"},
    {1025, "d6a1188a"},  {65536, "11fc918e"}, {100003, "ce0b6f74"},
};

TEST(Xxh32, PatternVectorsWholeAndInPieces) {
    // Published XXH32 value for "abc", with no pattern file involved.
    EXPECT_EQ(CalculateHex(digest::id::Xxh32, "abc"), "32d153ff");
    // Sizes 15, 16 and 17 sit either side of one 16-byte stripe; {0, 33} includes a zero.
    const std::vector<std::vector<std::size_t>> splits = {{1}, {3}, {15}, {16}, {17}, {0, 33}};
    for (const auto& v : kXxh32Vectors) {
        const std::string message = Pattern(v.length);
        EXPECT_EQ(CalculateHex(digest::id::Xxh32, message), v.xxh32) << v.length << " bytes";
        for (const std::vector<std::size_t>& pieces : splits) {
            // The last size is streamed, for example 33 for {0, 33}, since the first may be 0.
            EXPECT_EQ(DigestInPieces(digest::id::Xxh32, message, pieces), v.xxh32)
                << v.length << " bytes in pieces of " << pieces.back();
        }
    }
}

// Every xxhash row, including XXH32, must report a blockSize of 1.
TEST(Xxhash, RowsAreNotHmacRows) {
    // XXH32 is checked separately because kRows in this file holds only the other three.
    EXPECT_EQ(digest::AlgorithmTable[digest::id::Xxh32].blockSize, 1u);
    for (digest::AlgorithmId id : kRows) {
        EXPECT_EQ(digest::AlgorithmTable[id].blockSize, 1u) << "row " << id;
    }
}

}  // namespace
