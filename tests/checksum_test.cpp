// CRC-32 and Adler-32: published values, the raw byte order of each digest,
// and the Adler-32 reduction boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "digest_support.h"

namespace {

using digest::AlgorithmId;
using testsupport::CalculateHex;

// One case: the algorithm, the message bytes and the expected lower-case hex.
struct Vector {
    AlgorithmId id;
    std::string message;
    const char* hex;
};

// The 0xFF runs of 5375 to 5377 bytes sit just below, at and just above the reduction run. The
// 20000 and 1000000 byte messages cross it many times.
const Vector kVectors[] = {
    {digest::id::Crc32, "", "00000000"},
    {digest::id::Crc32, "a", "e8b7be43"},
    {digest::id::Crc32, "abc", "352441c2"},
    {digest::id::Crc32, "123456789", "cbf43926"},
    {digest::id::Crc32, "The quick brown fox jumps over the lazy dog", "414fa339"},
    {digest::id::Adler32, "", "00000001"},
    {digest::id::Adler32, "a", "00620062"},
    {digest::id::Adler32, "abc", "024d0127"},
    {digest::id::Adler32, "123456789", "091e01de"},
    {digest::id::Adler32, "Wikipedia", "11e60398"},
    {digest::id::Adler32, "The quick brown fox jumps over the lazy dog", "5bdc0fda"},
    // Bytes 0xFF around the run of 5376 bytes summed between two reductions.
    {digest::id::Adler32, std::string(5375, '\xff'), "fe2aeb2e"},
    {digest::id::Adler32, std::string(5376, '\xff'), "ea66ec2d"},
    {digest::id::Adler32, std::string(5377, '\xff'), "d7a1ed2c"},
    {digest::id::Adler32, std::string(20000, '\xff'), "9f51d664"},
    {digest::id::Adler32, std::string(1000000, '\xff'), "3843e1be"},
};

// FinalHex after Update in pieces of the given sizes (cycled).
std::string FinalHexInPieces(AlgorithmId id, const std::string& message,
                             const std::vector<std::size_t>& pieces) {
    // The table row indexed by id supplies Init, Update and FinalHex, and AnyContext holds the
    // context for either row.
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    testsupport::AnyContext ctx;
    row.Init(&ctx);
    for (std::size_t at = 0, k = 0; at < message.size();) {
        // k cycles through the piece sizes, and min clips the last piece. A 0 piece sends an empty
        // Update and only moves k on. Example: 20000 bytes with {5375, 0, 2, 5376, 1} reach 10754
        // after one cycle, 16131 after the next three pieces, and finish with a clipped piece of
        // 3869. An empty message calls no Update at all.
        const std::size_t n = std::min(pieces[k++ % pieces.size()], message.size() - at);
        row.Update(&ctx, message.data() + at, std::uint32_t(n));
        at += n;
    }
    // Eight hex digits for a 4-byte digest, plus the terminator.
    char text[9];
    row.FinalHex(&ctx, text, 0);
    return text;
}

TEST(Checksums, PublishedValues) {
    for (const Vector& v : kVectors) {
        const std::string name = std::to_string(v.id) + ", " + std::to_string(v.message.size()) +
                                 " bytes";
        EXPECT_EQ(CalculateHex(v.id, v.message), v.hex) << name;
        // A single piece larger than the message, so the whole message goes in one Update.
        EXPECT_EQ(FinalHexInPieces(v.id, v.message, {v.message.size() + 1}), v.hex) << name;
        // Pieces that straddle the reduction run, 0-byte pieces included.
        EXPECT_EQ(FinalHexInPieces(v.id, v.message, {5375, 0, 2, 5376, 1}), v.hex) << name;
    }
}

// CRC-32 is written least significant byte first and encoded in reverse;
// Adler-32 is written most significant byte first and encoded forwards.
TEST(Checksums, RawDigestByteOrder) {
    std::uint8_t raw[4];
    digest::AlgorithmTable[digest::id::Crc32].Calculate(raw, "123456789", 9);
    // ToHex encodes the raw bytes in memory order, so CRC-32's raw form reads reversed against its
    // FinalHex text while Adler-32's matches.
    EXPECT_EQ(testsupport::ToHex(raw, 4), "2639f4cb");
    digest::AlgorithmTable[digest::id::Adler32].Calculate(raw, "123456789", 9);
    EXPECT_EQ(testsupport::ToHex(raw, 4), "091e01de");
}

TEST(Checksums, UpperCaseHex) {
    char text[9];
    // The last argument 1 asks for upper case. These are the "abc" values of the table, in upper
    // case.
    digest::AlgorithmTable[digest::id::Crc32].CalculateHex(text, "abc", 3, 1);
    EXPECT_STREQ(text, "352441C2");
    digest::AlgorithmTable[digest::id::Adler32].CalculateHex(text, "abc", 3, 1);
    EXPECT_STREQ(text, "024D0127");
}

// Final straight after Init gives the starting value of each checksum: 0 for CRC-32 and 1 for
// Adler-32, matching the empty-message vectors.
TEST(Checksums, EmptyInputFromInitAndFinal) {
    for (AlgorithmId id : {digest::id::Crc32, digest::id::Adler32}) {
        testsupport::AnyContext ctx;
        digest::AlgorithmTable[id].Init(&ctx);
        char text[9];
        digest::AlgorithmTable[id].FinalHex(&ctx, text, 0);
        EXPECT_STREQ(text, id == digest::id::Crc32 ? "00000000" : "00000001");
    }
}

// CRC-32 walks byte by byte to an aligned address before reading words.
TEST(Checksums, AnyDataAddressGivesOneValue) {
    const std::string message = testsupport::Pattern(1000);
    // With 16-byte alignment, offsets 0 to 7 give the data every address remainder modulo 8. The
    // 1100 bytes hold offset 7 plus the 1000-byte message.
    alignas(16) char buffer[1100];
    for (AlgorithmId id : {digest::id::Crc32, digest::id::Adler32}) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            std::memcpy(buffer + offset, message.data(), message.size());
            for (std::size_t length : {std::size_t(3), std::size_t(17), std::size_t(300),
                                       message.size()}) {
                char text[9];
                digest::AlgorithmTable[id].CalculateHex(text, buffer + offset,
                                                        std::uint32_t(length), 0);
                // The reference is computed from a separate std::string copy, so any difference
                // can come only from the data's address.
                EXPECT_EQ(text, CalculateHex(id, message.substr(0, length)))
                    << id << " offset " << offset << " length " << length;
            }
        }
    }
}

}  // namespace
