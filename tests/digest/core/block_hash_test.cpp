// What the digests alone do not show for SHA-1, SHA-256, SHA-384/512 and
// RIPEMD-160: the byte count's carries and wrap, the length field that Final
// writes, and whole blocks compressed without being copied into the context.
#include <gtest/gtest.h>

#include <cstring>

#include "digest/core/bytes.h"
#include "digest_support.h"

namespace {

using testsupport::Pattern;
using testsupport::ToHex;

using digest::detail::LoadLe64;
using digest::detail::StoreLe64;

// A 64-bit count is two 32-bit halves, low half first: a little-endian number.
std::uint64_t Value(const std::uint8_t (&count)[8]) { return LoadLe64(count); }
void Assign(std::uint8_t (&count)[8], std::uint64_t value) { StoreLe64(count, value); }

// The byte count after `length` bytes on a count of `start`.
template <class Context, void (*Init)(Context*),
          void (*Update)(Context*, const void*, std::uint32_t)>
std::uint64_t CountAfter(std::uint64_t start, std::uint32_t length) {
    Context ctx;
    Init(&ctx);
    Assign(ctx.count, start);
    const std::string bytes = Pattern(length);
    Update(&ctx, bytes.data(), length);
    return Value(ctx.count);
}

// The last 8 bytes of the final block: Final leaves that block in the buffer.
template <class Context, void (*Init)(Context*), void (*Final)(Context*, std::uint8_t*)>
std::string LengthFieldFor(std::uint64_t count) {
    Context ctx;
    Init(&ctx);
    Assign(ctx.count, count);
    std::uint8_t digest[64];
    Final(&ctx, digest);
    return ToHex(ctx.buffer + 56, 8);
}

struct Count64Row {
    const char* name;
    std::uint64_t (*countAfter)(std::uint64_t start, std::uint32_t length);
    std::string (*lengthField)(std::uint64_t count);
    bool bigEndian;
};

const Count64Row kCount64Rows[] = {
    {"SHA-1", CountAfter<digest::Sha1Context, digest::Sha1Init, digest::Sha1Update>,
     LengthFieldFor<digest::Sha1Context, digest::Sha1Init, digest::Sha1Final>, true},
    {"SHA-256", CountAfter<digest::Sha256Context, digest::Sha256Init, digest::Sha256Update>,
     LengthFieldFor<digest::Sha256Context, digest::Sha256Init, digest::Sha256Final>, true},
    {"RIPEMD-160",
     CountAfter<digest::Ripemd160Context, digest::Ripemd160Init, digest::Ripemd160Update>,
     LengthFieldFor<digest::Ripemd160Context, digest::Ripemd160Init, digest::Ripemd160Final>,
     false},
};

TEST(ByteCount64, CarriesIntoTheHighHalfAndWraps) {
    const std::uint64_t nearCarry = (std::uint64_t(1) << 32) - 16;
    const std::uint64_t nearWrap = ~std::uint64_t(0) - 15;
    for (const Count64Row& row : kCount64Rows) {
        EXPECT_EQ(row.countAfter(nearCarry, 40), (std::uint64_t(1) << 32) + 24) << row.name;
        EXPECT_EQ(row.countAfter(nearWrap, 40), 24u) << row.name;
    }
}

// The length field is the count times 8 modulo 2^64, in the algorithm's byte
// order: both halves of the count reach it, and the top three bits are lost.
TEST(ByteCount64, LengthFieldIsTheBitLengthModulo2To64) {
    const struct {
        std::uint64_t count;
        const char* bigEndian;
        const char* littleEndian;
    } kCases[] = {
        {0x0000000123456789, "000000091a2b3c48", "483c2b1a09000000"},
        {(std::uint64_t(1) << 61) + 5, "0000000000000028", "2800000000000000"},
        {~std::uint64_t(0) - 3, "ffffffffffffffe0", "e0ffffffffffffff"},  // at byte 60: two blocks
    };
    for (const Count64Row& row : kCount64Rows) {
        for (const auto& c : kCases) {
            EXPECT_EQ(row.lengthField(c.count), row.bigEndian ? c.bigEndian : c.littleEndian)
                << row.name << ", count " << c.count;
        }
    }
}

// SHA-384/512 count 128 bits, held as two 64-bit halves, low half first.
std::pair<std::uint64_t, std::uint64_t> Sha512CountAfter(std::uint64_t low, std::uint64_t high,
                                                         std::uint32_t length) {
    digest::Sha512Context ctx;
    digest::Sha512Init(&ctx);
    StoreLe64(ctx.count, low);
    StoreLe64(ctx.count + 8, high);
    const std::string bytes = Pattern(length);
    digest::Sha512Update(&ctx, bytes.data(), length);
    return {LoadLe64(ctx.count), LoadLe64(ctx.count + 8)};
}

TEST(ByteCount128, CarriesThroughAllFourWordsAndWraps) {
    const std::uint64_t top = ~std::uint64_t(0);
    using Pair = std::pair<std::uint64_t, std::uint64_t>;
    EXPECT_EQ(Sha512CountAfter((std::uint64_t(1) << 32) - 16, 0, 40),
              Pair((std::uint64_t(1) << 32) + 24, 0));
    EXPECT_EQ(Sha512CountAfter(top - 15, 0, 40), Pair(24, 1));  // into the third word
    EXPECT_EQ(Sha512CountAfter(top - 15, 0x00000000ffffffff, 40), Pair(24, 0x0000000100000000));
    EXPECT_EQ(Sha512CountAfter(top - 15, top, 40), Pair(24, 0));  // 2^128 wraps
    static_assert(offsetof(digest::Sha512Context, count) == 192, "count follows the buffer");
}

// The 16-byte length field holds the count times 8 as a 128-bit number, most
// significant byte first; the bits shifted out of the low half reach the high
// half, so nothing is lost below 2^125 bytes.
TEST(ByteCount128, LengthFieldHoldsAll128Bits) {
    const struct {
        std::uint64_t low, high;
        const char* field;
    } kCases[] = {
        {(std::uint64_t(1) << 61) + 5, 0, "00000000000000010000000000000028"},
        {0xe000000000000003, 0x0123456789abcdef, "091a2b3c4d5e6f7f0000000000000018"},
        {~std::uint64_t(0) - 10, ~std::uint64_t(0), "ffffffffffffffffffffffffffffffa8"},  // at 117
    };
    for (const auto& c : kCases) {
        for (auto* finish : {digest::Sha512Final, digest::Sha384Final}) {
            digest::Sha512Context ctx;
            digest::Sha512Init(&ctx);
            StoreLe64(ctx.count, c.low);
            StoreLe64(ctx.count + 8, c.high);
            std::uint8_t digest[64];
            finish(&ctx, digest);
            EXPECT_EQ(ToHex(ctx.buffer + 112, 16), c.field);
            EXPECT_EQ(LoadLe64(ctx.count) | LoadLe64(ctx.count + 8), 0u);
        }
    }
}

// Whole blocks are compressed straight from the caller's bytes: the buffer
// only ever receives the bytes of an incomplete block.
template <class Context, std::size_t BlockSize, void (*Init)(Context*),
          void (*Update)(Context*, const void*, std::uint32_t)>
void ExpectOnlyIncompleteBlocksCopied(const char* name) {
    Context ctx;
    Init(&ctx);
    std::memset(ctx.buffer, 0xa5, BlockSize);
    const std::string untouched(BlockSize, char(0xa5));
    const std::string message = Pattern(3 * BlockSize + 5);
    Update(&ctx, message.data(), std::uint32_t(BlockSize));
    Update(&ctx, message.data() + BlockSize, std::uint32_t(2 * BlockSize));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ctx.buffer), BlockSize), untouched) << name;
    Update(&ctx, message.data() + 3 * BlockSize, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ctx.buffer), BlockSize),
              message.substr(3 * BlockSize) + untouched.substr(5))
        << name;
}

TEST(BlockBuffer, WholeBlocksAreNotCopied) {
    ExpectOnlyIncompleteBlocksCopied<digest::Sha1Context, 64, digest::Sha1Init, digest::Sha1Update>(
        "SHA-1");
    ExpectOnlyIncompleteBlocksCopied<digest::Sha256Context, 64, digest::Sha256Init,
                                     digest::Sha256Update>("SHA-256");
    ExpectOnlyIncompleteBlocksCopied<digest::Sha512Context, 128, digest::Sha384Init,
                                     digest::Sha512Update>("SHA-384");
    ExpectOnlyIncompleteBlocksCopied<digest::Sha512Context, 128, digest::Sha512Init,
                                     digest::Sha512Update>("SHA-512");
    ExpectOnlyIncompleteBlocksCopied<digest::Ripemd160Context, 64, digest::Ripemd160Init,
                                     digest::Ripemd160Update>("RIPEMD-160");
}

}  // namespace
