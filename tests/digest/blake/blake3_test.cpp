// BLAKE3: the published vector lengths (chunk and tree boundaries) with every
// kernel this processor runs, the kernels' many-input compression against the
// portable one, random pieces, and the subtree interface against hashing
// straight through.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digest/blake/blake3.h"
#include "digest/blake/blake3_kernels.h"
#include "digest_support.h"
#include "kernel_support.h"

namespace {

using digest::Blake3Context;
using kernels::UsingKernel;
using testsupport::Pattern;
using testsupport::ToHex;

// b3sum over i % 251 at the lengths of the published vector set.
struct Vector {
    std::size_t length;
    const char* hex;
};
// Lengths sit on and one past multiples of the 1024-byte chunk, then a few larger trees. Entry 12
// (5121 bytes) is reused by FinalStartsAgain.
constexpr Vector kVectors[] = {
    {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
    {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
    {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
    {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
    {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
    {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a"},
    {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030"},
    {3072, "b98cb0ff3623be03326b373de6b9095218513e64f1ee2edd2525c7ad1e5cffd2"},
    {3073, "7124b49501012f81cc7f11ca069ec9226cecb8a2c850cfe644e327d22d3e1cd3"},
    {4096, "015094013f57a5277b59d8475c0501042c0b642e531b0a1c8f58d2163229e969"},
    {4097, "9b4052b38f1c5fc8b1f9ff7ac7b27cd242487b3d890d15c96a1c25b8aa0fb995"},
    {5120, "9cadc15fed8b5d854562b26a9536d9707cadeda9b143978f319ab34230535833"},
    {5121, "628bd2cb2004694adaab7bbd778a25df25c47b9d4155a55f8fbd79f2fe154cff"},
    {6144, "3e2e5b74e048f3add6d21faab3f83aa44d3b2278afb83b80b3c35164ebeca205"},
    {6145, "f1323a8631446cc50536a9f705ee5cb619424d46887f3c376c695b70e0f0507f"},
    {7168, "61da957ec2499a95d6b8023e2b0e604ec7f6b50e80a9678b89d2628e99ada77a"},
    {7169, "a003fc7a51754a9b3c7fae0367ab3d782dccf28855a03d435f8cfe74605e7817"},
    {8192, "aae792484c8efe4f19e2ca7d371d8c467ffb10748d8a5a1ae579948f718a2a63"},
    {8193, "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3b"},
    {16384, "f875d6646de28985646f34ee13be9a576fd515f76b5b0a26bb324735041ddde4"},
    {31744, "62b6960e1a44bcc1eb1a611a8d6235b6b4b78f32e7abc4fb4c6cdcce94895c47"},
    {102400, "bc3e3d41a1146b069abffad3c0d44860cf664390afce4d9661f7902e7943e085"},
};

// The length is narrowed to 32 bits, so messages given here must stay below 4 GiB.
std::string Calculate(const std::string& message) {
    std::uint8_t out[32];
    digest::Blake3Calculate(out, message.data(), std::uint32_t(message.size()));
    return ToHex(out, 32);
}

std::string InPieces(const std::string& message, const std::vector<std::size_t>& pieces) {
    return testsupport::DigestInPieces(digest::id::Blake3, message, pieces);
}

std::vector<std::size_t> UsableKernels() {
    return kernels::Usable(digest::Blake3Kernels());
}

// UsingKernel selects kernel k while using_ lives, so every digest in this body goes through that
// kernel.
TEST(Blake3, PublishedVectorsWithEveryKernel) {
    for (std::size_t k : UsableKernels()) {
        UsingKernel using_(digest::Blake3Kernels(), k);
        const std::string kernel = digest::Blake3Kernels()->Name(k);
        for (const Vector& v : kVectors) {
            const std::string message = Pattern(v.length);
            EXPECT_EQ(Calculate(message), v.hex) << kernel << ", " << v.length;
            // Pieces that end inside blocks, on block ends and on chunk ends.
            for (const std::vector<std::size_t>& pieces :
                 std::vector<std::vector<std::size_t>>{{1}, {63, 1, 960}, {1024}, {1025, 0}, {4096}}) {
                EXPECT_EQ(InPieces(message, pieces), v.hex)
                    << kernel << ", " << v.length << " in pieces of " << pieces[0];
            }
        }
    }
}

// Final must leave the context as after Init. Feeding the same 5121 bytes again must then give the
// same digest, equal to the published one.
TEST(Blake3, FinalStartsAgain) {
    Blake3Context ctx;
    digest::Blake3Init(&ctx);
    const std::string message = Pattern(5121);
    std::uint8_t first[32], second[32];
    digest::Blake3Update(&ctx, message.data(), std::uint32_t(message.size()));
    digest::Blake3Final(&ctx, first);
    digest::Blake3Update(&ctx, message.data(), std::uint32_t(message.size()));
    digest::Blake3Final(&ctx, second);
    EXPECT_EQ(ToHex(first, 32), ToHex(second, 32));
    EXPECT_EQ(ToHex(first, 32), kVectors[12].hex);
}

// Each kernel's many-input compression, remainders included, against the
// portable one: chunks whose counters carry into the high word, and parents.
TEST(Blake3, EveryKernelCompressesManyInputsAsThePortableOne) {
    // Seed 46 fills 40 KiB of random input, enough for 40 full 16-block inputs.
    std::mt19937 random(46);
    std::vector<std::uint8_t> input(40 * 1024);
    for (std::uint8_t& b : input) b = std::uint8_t(random());
    // blocks is each input's length in 64-byte blocks; 16 makes one chunk. advance says whether
    // the counter rises by one per input. start and end are the flags for each input's first and
    // last block.
    struct Case {
        std::size_t blocks;
        std::uint64_t counter;
        bool advance;
        std::uint8_t flags, start, end;
    };
    // Starting at 0xfffffff5, the eleventh input's counter is 0x100000000, so the carry into the
    // high word is exercised. The 3-block case has no end flag and a counter already past 32 bits.
    // The parent case hashes one 64-byte block of two chaining values with a fixed counter.
    const Case cases[] = {
        {16, 0, true, 0, digest::detail::kChunkStart, digest::detail::kChunkEnd},
        {16, 0xfffffff5, true, 0, digest::detail::kChunkStart, digest::detail::kChunkEnd},
        {3, 0x123456789a, true, 0, digest::detail::kChunkStart, 0},
        {1, 0, false, digest::detail::kParent, 0, 0},
    };
    digest::KernelChoice* choice = digest::Blake3Kernels();
    for (std::size_t k : UsableKernels()) {
        for (const Case& c : cases) {
            // count runs from 0 while the inputs fit; for 16 blocks, 40 × 1024 bytes is exactly
            // the 40960-byte buffer.
            for (std::size_t count = 0; count <= 40 && count * c.blocks * 64 <= input.size();
                 ++count) {
                // Each output is one byte longer than 32 × count and prefilled with 0xee. A kernel
                // writing past its outputs therefore shows up as a mismatch, even with zero
                // inputs.
                std::vector<std::uint8_t> expected(32 * count + 1, 0xee), got(32 * count + 1, 0xee);
                digest::detail::Blake3ManyPortable(input.data(), count, c.blocks, c.counter,
                                                   c.advance, c.flags, c.start, c.end,
                                                   expected.data());
                // Called directly: Update never hands a kernel fewer inputs than lanes.
                const std::string name = choice->Name(k);
                // Kernels whose names match none below, and every kernel off x86-64, are checked
                // through the portable function against itself.
                digest::detail::Blake3Many many = digest::detail::Blake3ManyPortable;
#ifdef QUANDREL_DIGEST_X86_64
                if (name == "AVX-512") many = digest::detail::Blake3ManyAvx512;
                if (name == "AVX2") many = digest::detail::Blake3ManyAvx2;
                if (name == "SSE4.1") many = digest::detail::Blake3ManySse41;
#endif
                many(input.data(), count, c.blocks, c.counter, c.advance, c.flags, c.start, c.end,
                     got.data());
                EXPECT_EQ(got, expected) << choice->Name(k) << ", " << count << " inputs of "
                                         << c.blocks << " blocks, counter " << c.counter;
            }
        }
    }
}

// Random lengths across several aligned-subtree sizes, random pieces, at an
// odd address, with every kernel: the same digest as the portable kernel in
// one piece.
TEST(Blake3, RandomPiecesWithEveryKernelMatchThePortableKernel) {
    std::mt19937 random(3);
    digest::KernelChoice* choice = digest::Blake3Kernels();
    // The portable kernel is taken to be the last index of the choice; it gives the reference
    // digest.
    const std::size_t portable = choice->Count() - 1;
    for (int round = 0; round < 24; ++round) {
        const std::size_t length = random() % (300 * 1024);
        // A leading 'x' puts the message at buffer.data() + 1, an odd address. The copy in message
        // is hashed from its own storage for the comparison.
        std::string buffer = "x" + std::string(length, '\0');
        for (std::size_t i = 1; i < buffer.size(); ++i) buffer[i] = char(random());
        const std::string message = buffer.substr(1);
        std::string expected;
        {
            UsingKernel using_(choice, portable);
            expected = Calculate(message);
        }
        for (std::size_t k : UsableKernels()) {
            UsingKernel using_(choice, k);
            std::vector<std::size_t> pieces;
            for (int i = 0; i < 8; ++i) {
                // About one piece in four is under 2 KiB and the rest under 96 KiB, so cuts fall
                // both inside chunks and across many of them.
                pieces.push_back(random() % 4 == 0 ? random() % 2048 : random() % (96 * 1024));
            }
            EXPECT_EQ(InPieces(message, pieces), expected) << choice->Name(k) << ", " << length;
            Blake3Context ctx;
            digest::Blake3Init(&ctx);
            digest::Blake3Update(&ctx, buffer.data() + 1, std::uint32_t(length));
            std::uint8_t out[32];
            digest::Blake3Final(&ctx, out);
            EXPECT_EQ(ToHex(out, 32), expected) << choice->Name(k) << ", " << length;
        }
    }
}

// Messages cut into aligned subtrees, as parallel callers cut them: each
// subtree's chaining value pushed (or the last one appended by its halves),
// the rest given to Update, against hashing straight through.
TEST(Blake3, SubtreesPushedInOrderEqualHashingStraightThrough) {
    struct Case {
        std::size_t subtreeChunks;  // each subtree's size
        std::size_t subtrees;
        std::size_t tail;  // bytes given to Update after the subtrees
        bool appendLast;   // the last subtree by its halves, which may end the message
    };
    const Case cases[] = {
        {1, 1, 1, false},   {1, 3, 1024, false}, {2, 1, 0, true},     {2, 5, 0, true},
        {4, 3, 77, false},  {4, 3, 77, true},    {64, 2, 0, true},    {128, 1, 0, true},
        {128, 3, 0, true},  {256, 2, 5000, true}, {256, 3, 1, false}, {32, 7, 1024, true},
    };
    for (std::size_t k : UsableKernels()) {
        UsingKernel using_(digest::Blake3Kernels(), k);
        for (const Case& c : cases) {
            // Every subtree size is a power of two chunks, so each subtree starts on a multiple of
            // its own size.
            const std::size_t subtreeBytes = c.subtreeChunks * digest::kBlake3ChunkSize;
            const std::string message = Pattern(c.subtrees * subtreeBytes + c.tail);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
            Blake3Context ctx;
            digest::Blake3Init(&ctx);
            for (std::size_t i = 0; i < c.subtrees; ++i) {
                // first is the chunk index where subtree i begins, e.g. i = 2 with 4-chunk
                // subtrees gives 8.
                const std::uint64_t first = i * c.subtreeChunks;
                // Appending by halves needs at least two chunks, since the 64 children bytes are
                // the two halves' 32-byte chaining values.
                if (c.appendLast && c.subtreeChunks >= 2) {
                    std::uint8_t children[64];
                    digest::Blake3SubtreeChildren(bytes + i * subtreeBytes, subtreeBytes, first,
                                                  children);
                    digest::Blake3AppendSubtree(&ctx, children, c.subtreeChunks);
                } else {
                    std::uint8_t cv[32];
                    digest::Blake3SubtreeChainingValue(bytes + i * subtreeBytes, subtreeBytes,
                                                       first, cv);
                    digest::Blake3PushSubtree(&ctx, cv, c.subtreeChunks);
                }
            }
            // The tail may be zero bytes; Final must then finish from the pushed or appended
            // subtrees alone.
            digest::Blake3Update(&ctx, bytes + c.subtrees * subtreeBytes, std::uint32_t(c.tail));
            std::uint8_t out[32];
            digest::Blake3Final(&ctx, out);
            EXPECT_EQ(ToHex(out, 32), Calculate(message))
                << digest::Blake3Kernels()->Name(k) << ", " << c.subtrees << " subtrees of "
                << c.subtreeChunks << " chunks, then " << c.tail << " bytes";
        }
    }
}

// Update, then subtrees at the chunk boundary it left (a whole chunk held back
// by Update), then Update again.
TEST(Blake3, SubtreesBetweenUpdates) {
    // Twelve whole chunks and 10 more bytes, so the last Update ends in a partial thirteenth
    // chunk.
    const std::string message = Pattern(12 * 1024 + 10);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
    Blake3Context ctx;
    digest::Blake3Init(&ctx);
    digest::Blake3Update(&ctx, bytes, 4 * 1024);  // chunks 0 to 3, the last one held back
    std::uint8_t children[64];
    // The subtree starts right where Update stopped, at chunk index 4, and covers four chunks.
    digest::Blake3SubtreeChildren(bytes + 4 * 1024, 4 * 1024, 4, children);
    digest::Blake3AppendSubtree(&ctx, children, 4);  // chunks 4 to 7
    std::uint8_t cv[32];
    digest::Blake3SubtreeChainingValue(bytes + 8 * 1024, 2 * 1024, 8, cv);
    digest::Blake3PushSubtree(&ctx, cv, 2);  // chunks 8 and 9
    digest::Blake3Update(&ctx, bytes + 10 * 1024, 2 * 1024 + 10);
    std::uint8_t out[32];
    digest::Blake3Final(&ctx, out);
    EXPECT_EQ(ToHex(out, 32), Calculate(message));
}

}  // namespace
