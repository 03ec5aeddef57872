// Context and HMAC records are plain bytes of exactly their documented sizes:
// they work at any address, and nothing is written past their end (the
// sanitizer build catches an overrun of these exactly sized allocations).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "digest/digest.h"
#include "digest/core/hmac.h"
#include "digest_support.h"

namespace {

using digest::AlgorithmDescription;
using digest::AlgorithmTable;
using testsupport::Pattern;
using testsupport::ToHex;

// `size` bytes at `offset` past an 8-byte boundary, ending where the heap
// allocation ends.
class Placed {
public:
    Placed(std::size_t size, std::size_t offset)
        : storage_(new std::uint8_t[offset + size]), at_(storage_.get() + offset) {}
    std::uint8_t* get() { return at_; }

private:
    std::unique_ptr<std::uint8_t[]> storage_;
    std::uint8_t* at_;
};

std::string Digest(const digest::AlgorithmDescriptor& row, void* context,
                   const std::string& message) {
    std::uint8_t out[64];
    row.Init(context);
    // Pieces that leave the buffer part-filled, then whole blocks.
    row.Update(context, message.data(), 7);
    row.Update(context, message.data() + 7, std::uint32_t(message.size() - 7));
    row.Final(context, out);
    return ToHex(out, row.digestSize);
}

TEST(RecordLayout, EveryComputedRowWorksAtAnyAddress) {
    const std::string message = Pattern(1000);
    for (const AlgorithmDescription* a : digest::ComputedAlgorithms) {
        const digest::AlgorithmDescriptor& row = AlgorithmTable[a->row];
        std::uint8_t expected[64];
        row.Calculate(expected, message.data(), std::uint32_t(message.size()));
        for (std::size_t offset = 0; offset < 8; ++offset) {
            Placed context(row.contextSize, offset);
            EXPECT_EQ(Digest(row, context.get(), message), ToHex(expected, row.digestSize))
                << a->name << " at +" << offset;
        }
    }
}

TEST(RecordLayout, HmacRecordsOfTheDocumentedSizeWorkAtAnyAddress) {
    const std::string message = Pattern(300), key = Pattern(200);
    for (const AlgorithmDescription* a : digest::ComputedAlgorithms) {
        if (a->blockSize < 8) continue;
        const std::uint32_t size = 4 + a->contextSize + 2 * a->blockSize;
        ASSERT_EQ(digest::HmacContextSize(a->row), size) << a->name;
        std::uint8_t expected[64], value[64];
        ASSERT_EQ(digest::HmacCalculate(a->row, expected, message.data(), 300, key.data(), 200), 1);
        for (std::size_t offset = 0; offset < 8; ++offset) {
            Placed record(size, offset);
            auto* ctx = reinterpret_cast<digest::HmacContext*>(record.get());
            ASSERT_EQ(digest::HmacInit(ctx, a->row, key.data(), 200), 1);
            ASSERT_EQ(digest::HmacUpdate(ctx, message.data(), 300), 1);
            ASSERT_EQ(digest::HmacFinal(ctx, value), 1);
            EXPECT_EQ(ToHex(value, a->digestSize), ToHex(expected, a->digestSize))
                << a->name << " at +" << offset;
        }
    }
}

// The id at 0, the context from 4, then the inner pad and the outer pad: with
// the empty key the pads are all 0x36 and all 0x5c.
TEST(RecordLayout, HmacPadsFollowTheContext) {
    for (const AlgorithmDescription* a : {&digest::Md2Algorithm, &digest::PanamaAlgorithm}) {
        const std::uint32_t innerPad = 4 + a->contextSize, outerPad = innerPad + a->blockSize;
        Placed record(outerPad + a->blockSize, 1);
        auto* ctx = reinterpret_cast<digest::HmacContext*>(record.get());
        ASSERT_EQ(digest::HmacInit(ctx, a->row, nullptr, 0), 1);
        const std::uint8_t* bytes = record.get();
        EXPECT_EQ(ToHex(bytes, 4), ToHex(reinterpret_cast<const std::uint8_t*>(&a->row), 4));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + innerPad), a->blockSize),
                  std::string(a->blockSize, '\x36'))
            << a->name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + outerPad), a->blockSize),
                  std::string(a->blockSize, '\x5c'))
            << a->name;
    }
}

TEST(Descriptions, TheTableRowsAreMadeFromThem) {
    for (const AlgorithmDescription* a : digest::ComputedAlgorithms) {
        const digest::AlgorithmDescriptor& row = AlgorithmTable[a->row];
        EXPECT_EQ(row.digestSize, a->digestSize) << a->name;
        EXPECT_EQ(row.blockSize, a->blockSize) << a->name;
        EXPECT_EQ(row.contextSize, a->contextSize) << a->name;
        EXPECT_EQ(row.Init, a->Init) << a->name;
        EXPECT_EQ(row.InitEx, a->InitEx) << a->name;
        EXPECT_EQ(row.Update, a->Update) << a->name;
        EXPECT_EQ(row.Final, a->Final) << a->name;
        EXPECT_EQ(row.Calculate, a->Calculate) << a->name;
        // Every row but HAVAL's re-initialises with its Init; HAVAL's InitEx
        // keeps the parameters its Init stored.
        const bool haval = a->row >= digest::id::Haval(3, 16) && a->row <= digest::id::Haval(5, 32);
        if (!haval) {
            EXPECT_EQ(row.InitEx, row.Init) << a->name;
        }
    }
    EXPECT_EQ(AlgorithmTable[digest::id::Sha384].Update, AlgorithmTable[digest::id::Sha512].Update);
}

}  // namespace
