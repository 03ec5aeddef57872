// The table itself, and the conventions every computed row must keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "digest_support.h"

namespace {

using digest::AlgorithmId;
using digest::AlgorithmTable;
using testsupport::DigestInPieces;
using testsupport::Pattern;

// Each entry covers the inclusive run of row ids first to last, all sharing one digest, block and
// context size. The last entry, 53 to 75 with every size 1, covers the empty slots in a single
// line.
struct Sizes {
    AlgorithmId first, last;
    std::uint32_t digestSize, blockSize, contextSize;
};

// Digest, block and context size of every row.
const Sizes kSizes[] = {
    {0, 0, 16, 64, 88},      {1, 1, 20, 64, 92},      {2, 2, 32, 64, 104},
    {3, 3, 64, 128, 208},    {4, 4, 48, 128, 208},    {5, 5, 24, 64, 96},
    {6, 6, 32, 32, 1280},    {7, 7, 20, 64, 92},      {8, 8, 16, 64, 88},
    {9, 9, 16, 16, 68},      {10, 10, 4, 1, 4},       {11, 11, 4, 1, 4},
    {12, 12, 16, 64, 88},    {13, 13, 32, 64, 104},   {14, 14, 40, 64, 112},
    {15, 15, 2, 1, 2},       {16, 16, 2, 1, 2},       {17, 17, 16, 1, 181},
    {18, 18, 24, 1, 1792},   {19, 19, 64, 64, 192},   {20, 20, 16, 128, 172},
    {21, 21, 20, 128, 172},  {22, 22, 24, 128, 172},  {23, 23, 28, 128, 172},
    {24, 24, 32, 128, 172},  {25, 25, 16, 128, 172},  {26, 26, 20, 128, 172},
    {27, 27, 24, 128, 172},  {28, 28, 28, 128, 172},  {29, 29, 32, 128, 172},
    {30, 30, 16, 128, 172},  {31, 31, 20, 128, 172},  {32, 32, 24, 128, 172},
    {33, 33, 28, 128, 172},  {34, 34, 32, 128, 172},  {35, 35, 28, 64, 104},
    {36, 36, 28, 128, 208},  {37, 37, 32, 128, 208},  {38, 38, 28, 144, 352},
    {39, 39, 32, 136, 344},  {40, 40, 48, 104, 312},  {41, 41, 64, 72, 280},
    {42, 42, 32, 1, 376},    {43, 43, 64, 1, 344},    {44, 44, 64, 128, 208},
    {45, 45, 32, 64, 104},   {46, 46, 32, 1, 1836}, {47, 47, 8, 1, 336},
    {48, 48, 16, 1, 336},    {49, 49, 8, 1, 72},      {50, 50, 4, 1, 4},
    {51, 51, 8, 1, 8},       {52, 52, 4, 1, 40},      {53, 75, 1, 1, 1},
};

// The rows that compute, in row order: every row above but the empty slots,
// whose sizes are all 1.
std::vector<AlgorithmId> ExpectedComputedRows() {
    // Expands each run into its ids, skipping any entry whose three sizes are all 1. For example,
    // {53, 75, 1, 1, 1} adds nothing, while {0, 0, 16, 64, 88} adds row 0.
    std::vector<AlgorithmId> rows;
    for (const Sizes& s : kSizes) {
        if (s.digestSize == 1 && s.blockSize == 1 && s.contextSize == 1) continue;
        for (AlgorithmId id = s.first; id <= s.last; ++id) rows.push_back(id);
    }
    return rows;
}

// Rebuilds the expected list on every call and searches it linearly.
bool IsComputed(AlgorithmId id) {
    const std::vector<AlgorithmId> rows = ExpectedComputedRows();
    return std::find(rows.begin(), rows.end(), id) != rows.end();
}

// Checks that kSizes tiles the table from row 0 with no gap or overlap. Each entry must start at
// the previous last plus one, and the final next must equal AlgorithmCount. A gap stops the test
// at the ASSERT, before sizes are compared against the wrong rows.
TEST(AlgorithmTable, EveryRowHasItsSizesAndSevenOperations) {
    AlgorithmId next = 0;
    for (const Sizes& s : kSizes) {
        ASSERT_EQ(s.first, next);
        for (AlgorithmId id = s.first; id <= s.last; ++id) {
            const digest::AlgorithmDescriptor& row = AlgorithmTable[id];
            EXPECT_EQ(row.digestSize, s.digestSize) << id;
            EXPECT_EQ(row.blockSize, s.blockSize) << id;
            EXPECT_EQ(row.contextSize, s.contextSize) << id;
            EXPECT_TRUE(row.Init && row.InitEx && row.Update && row.Final && row.Calculate &&
                        row.FinalHex && row.CalculateHex)
                << id;
        }
        next = s.last + 1;
    }
    EXPECT_EQ(next, digest::AlgorithmCount);
}

// Starts at 35 and skips computed ids, so only rows outside the computed list are exercised. The
// context is filled with 0x5a, the text with 'x' and the digest with 1 to 4, so that any write
// shows up as a changed byte. Only the first byte of the digest and of the context is checked.
TEST(AlgorithmTable, EmptySlotsWriteNothing) {
    for (AlgorithmId id = 35; id < digest::AlgorithmCount; ++id) {
        if (IsComputed(id)) continue;
        const digest::AlgorithmDescriptor& row = AlgorithmTable[id];
        testsupport::AnyContext ctx;
        std::memset(&ctx, 0x5a, sizeof ctx);
        row.Init(&ctx);
        row.Update(&ctx, "abc", 3);
        char text[8];
        std::memset(text, 'x', sizeof text);
        row.FinalHex(&ctx, text, 0);
        row.CalculateHex(text, "abc", 3, 1);
        EXPECT_EQ(std::string(text, sizeof text), std::string(8, 'x')) << id;
        std::uint8_t digest[4] = {1, 2, 3, 4};
        row.Final(&ctx, digest);
        row.Calculate(digest, "abc", 3);
        EXPECT_EQ(digest[0], 1);
        EXPECT_EQ(ctx.bytes[0], 0x5a);
    }
}

// Every row but the empty slots computes its algorithm; each convention
// below holds for all of them.
std::vector<AlgorithmId> ComputedRows() {
    // Keeps the order of ComputedAlgorithms. The comparison below is of vectors, so the
    // descriptions must be listed in increasing row order with no duplicates.
    std::vector<AlgorithmId> rows;
    for (const digest::AlgorithmDescription* a : digest::ComputedAlgorithms) {
        rows.push_back(a->row);
    }
    return rows;
}

TEST(AlgorithmTable, ExactlyTheRowsWithSizesCompute) {
    EXPECT_EQ(ComputedRows(), ExpectedComputedRows());
}

// The table is made from the descriptions: each sits at the row it names,
// with its own sizes and operations (the HAVAL rows share one FinalHex).
TEST(AlgorithmTable, EveryDescriptionSitsAtItsOwnRow) {
    for (const digest::AlgorithmDescription* a : digest::ComputedAlgorithms) {
        ASSERT_LT(a->row, digest::AlgorithmCount) << a->name;
        const digest::AlgorithmDescriptor& row = AlgorithmTable[a->row];
        EXPECT_EQ(row.digestSize, a->digestSize) << a->name;
        EXPECT_EQ(row.blockSize, a->blockSize) << a->name;
        EXPECT_EQ(row.contextSize, a->contextSize) << a->name;
        EXPECT_EQ(row.Init, a->Init) << a->name;
        EXPECT_EQ(row.InitEx, a->InitEx) << a->name;
        EXPECT_EQ(row.Update, a->Update) << a->name;
        EXPECT_EQ(row.Final, a->Final) << a->name;
        EXPECT_EQ(row.Calculate, a->Calculate) << a->name;
    }
    // All fifteen HAVAL rows, three to five passes and sizes 16 to 32 in steps of 4, must share
    // the FinalHex of Haval(3, 16). MD5's must differ, which shows the match is not a pointer
    // every row has.
    const digest::AlgorithmDescriptor& first = AlgorithmTable[digest::id::Haval(3, 16)];
    for (std::uint32_t passes = 3; passes <= 5; ++passes) {
        for (std::uint32_t size = 16; size <= 32; size += 4) {
            EXPECT_EQ(AlgorithmTable[digest::id::Haval(passes, size)].FinalHex, first.FinalHex);
        }
    }
    EXPECT_NE(AlgorithmTable[digest::id::Md5].FinalHex, first.FinalHex);
}

class ComputedRow : public ::testing::TestWithParam<AlgorithmId> {
protected:
    // Looks up the table row for the test's parameter on every call.
    const digest::AlgorithmDescriptor& row() const { return AlgorithmTable[GetParam()]; }
};

TEST_P(ComputedRow, AnySplitGivesOneDigest) {
    // Splits include 0-byte pieces and pieces that end just before, at or past 64 and 128. Message
    // lengths straddle the 64- and 128-byte block edges. A single piece longer than the message
    // gives the reference digest.
    const std::vector<std::vector<std::size_t>> splits = {
        {1}, {63}, {64}, {65}, {0, 7, 0, 129}, {127, 0, 1}, {3, 200, 0, 0, 61}};
    for (std::size_t length :
         {0u, 1u, 55u, 56u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u, 1024u, 1025u, 2100u}) {
        const std::string message = Pattern(length);
        const std::string whole = DigestInPieces(GetParam(), message, {length + 1});
        for (const auto& split : splits) {
            EXPECT_EQ(DigestInPieces(GetParam(), message, split), whole)
                << "length " << length << ", first piece " << split[0];
        }
    }
}

// Final must leave the context freshly initialised. The second message is therefore hashed alone,
// and a Final with no Update in between gives the digest of the empty message. The 128-byte
// buffers exceed the largest digest size in kSizes, which is 64.
TEST_P(ComputedRow, FinalReinitialisesTheContext) {
    const std::string first = Pattern(100), second = "second message";
    testsupport::AnyContext ctx;
    row().Init(&ctx);
    std::uint8_t a[128], b[128], c[128];
    row().Update(&ctx, first.data(), std::uint32_t(first.size()));
    row().Final(&ctx, a);
    row().Update(&ctx, second.data(), std::uint32_t(second.size()));
    row().Final(&ctx, b);
    row().Final(&ctx, c);
    const std::uint32_t n = row().digestSize;
    EXPECT_EQ(testsupport::ToHex(a, n), DigestInPieces(GetParam(), first, {1000}));
    EXPECT_EQ(testsupport::ToHex(b, n), DigestInPieces(GetParam(), second, {1000}));
    EXPECT_EQ(testsupport::ToHex(c, n), DigestInPieces(GetParam(), "", {1}));
}

// The CRCs write their value least significant byte first and print it last
// byte first; every other computed row prints the bytes in their order.
std::string TextOfRawHex(AlgorithmId id, const std::string& rawHex) {
    // Rows outside the five CRCs are returned unchanged.
    if (id != digest::id::Crc32 && id != digest::id::Crc16Arc && id != digest::id::Crc16Ibm3740 &&
        id != digest::id::Crc32c && id != digest::id::Crc64) {
        return rawHex;
    }
    std::string text;
    // Reverses the order of the two-character byte pairs, so that "2639f4cb" becomes "cbf43926".
    // An empty string never enters the loop.
    for (std::size_t i = rawHex.size(); i >= 2; i -= 2) text += rawHex.substr(i - 2, 2);
    return text;
}

TEST_P(ComputedRow, HexFormsMatchTheRawDigest) {
    const std::string message = Pattern(77);
    const std::string rawHex = DigestInPieces(GetParam(), message, {1000});
    const std::string expected = TextOfRawHex(GetParam(), rawHex);
    EXPECT_EQ(testsupport::CalculateHex(GetParam(), message), expected);

    const std::uint32_t n = row().digestSize;
    testsupport::AnyContext ctx;
    row().Init(&ctx);
    row().Update(&ctx, message.data(), std::uint32_t(message.size()));
    // The buffer is pre-filled with 'x', and FinalHex is called with 1, which gives upper case.
    // The terminator must land at 2n. For CRC-32, with n of 4, that is eight digits, a terminator
    // at index 8 and an index 9 still holding 'x'.
    char text[2 * 128 + 2];
    std::memset(text, 'x', sizeof text);
    row().FinalHex(&ctx, text, 1);
    std::string upper = expected;
    for (char& ch : upper) ch = char(std::toupper(ch));
    EXPECT_EQ(std::string(text), upper);
    EXPECT_EQ(text[2 * n + 1], 'x');  // nothing written past the terminator

    // Calculate writes the raw bytes in the same order as Final, without the CRC reversal applied
    // to the text forms.
    std::uint8_t raw[128];
    row().Calculate(raw, message.data(), std::uint32_t(message.size()));
    EXPECT_EQ(testsupport::ToHex(raw, n), rawHex);
}

// The bytes absorbed before InitEx must not reach the digest, which has to equal that of "abc"
// alone.
TEST_P(ComputedRow, InitExStartsAFreshMessage) {
    testsupport::AnyContext ctx;
    row().Init(&ctx);
    row().Update(&ctx, "discarded", 9);
    row().InitEx(&ctx);
    row().Update(&ctx, "abc", 3);
    std::uint8_t out[128];
    row().Final(&ctx, out);
    EXPECT_EQ(testsupport::ToHex(out, row().digestSize), DigestInPieces(GetParam(), "abc", {3}));
}

// Parameterised only over the computed rows, so the empty slots never run these conventions.
INSTANTIATE_TEST_SUITE_P(Rows, ComputedRow, ::testing::ValuesIn(ComputedRows()));

}  // namespace
