// CRC-32, Adler-32 and the two CRC-16s: published values, the raw byte
// order of each digest, the Adler-32 reduction boundary, and the CRC-16s
// against their bit-by-bit definition.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digest_support.h"

namespace {

using digest::AlgorithmId;
using testsupport::CalculateHex;

struct Vector {
    AlgorithmId id;
    std::string message;
    const char* hex;
};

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
    // The catalogue's check value of each CRC-16 is that of "123456789".
    {digest::id::Crc16Arc, "", "0000"},
    {digest::id::Crc16Arc, "a", "e8c1"},
    {digest::id::Crc16Arc, "123456789", "bb3d"},
    {digest::id::Crc16Arc, "The quick brown fox jumps over the lazy dog", "fcdf"},
    {digest::id::Crc16Ibm3740, "", "ffff"},
    {digest::id::Crc16Ibm3740, "a", "9d77"},
    {digest::id::Crc16Ibm3740, "123456789", "29b1"},
    {digest::id::Crc16Ibm3740, "The quick brown fox jumps over the lazy dog", "8fdd"},
};

// FinalHex after Update in pieces of the given sizes (cycled).
std::string FinalHexInPieces(AlgorithmId id, const std::string& message,
                             const std::vector<std::size_t>& pieces) {
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    testsupport::AnyContext ctx;
    row.Init(&ctx);
    for (std::size_t at = 0, k = 0; at < message.size();) {
        const std::size_t n = std::min(pieces[k++ % pieces.size()], message.size() - at);
        row.Update(&ctx, message.data() + at, std::uint32_t(n));
        at += n;
    }
    char text[9];
    row.FinalHex(&ctx, text, 0);
    return text;
}

TEST(Checksums, PublishedValues) {
    for (const Vector& v : kVectors) {
        const std::string name = std::to_string(v.id) + ", " + std::to_string(v.message.size()) +
                                 " bytes";
        EXPECT_EQ(CalculateHex(v.id, v.message), v.hex) << name;
        EXPECT_EQ(FinalHexInPieces(v.id, v.message, {v.message.size() + 1}), v.hex) << name;
        // Pieces that straddle the reduction run, 0-byte pieces included.
        EXPECT_EQ(FinalHexInPieces(v.id, v.message, {5375, 0, 2, 5376, 1}), v.hex) << name;
    }
}

// CRC-32 and the CRC-16s are written least significant byte first and
// encoded in reverse; Adler-32 is written most significant byte first and
// encoded forwards.
TEST(Checksums, RawDigestByteOrder) {
    std::uint8_t raw[4];
    digest::AlgorithmTable[digest::id::Crc32].Calculate(raw, "123456789", 9);
    EXPECT_EQ(testsupport::ToHex(raw, 4), "2639f4cb");
    digest::AlgorithmTable[digest::id::Adler32].Calculate(raw, "123456789", 9);
    EXPECT_EQ(testsupport::ToHex(raw, 4), "091e01de");
    digest::AlgorithmTable[digest::id::Crc16Arc].Calculate(raw, "123456789", 9);
    EXPECT_EQ(testsupport::ToHex(raw, 2), "3dbb");
    digest::AlgorithmTable[digest::id::Crc16Ibm3740].Calculate(raw, "123456789", 9);
    EXPECT_EQ(testsupport::ToHex(raw, 2), "b129");
}

TEST(Checksums, UpperCaseHex) {
    char text[9];
    digest::AlgorithmTable[digest::id::Crc32].CalculateHex(text, "abc", 3, 1);
    EXPECT_STREQ(text, "352441C2");
    digest::AlgorithmTable[digest::id::Adler32].CalculateHex(text, "abc", 3, 1);
    EXPECT_STREQ(text, "024D0127");
}

// The definitions, one bit at a time: the reflected register shifts right
// and takes 0xA001 (0x8005 reversed), the other shifts left and takes 0x1021.
std::uint32_t Crc16ArcBitwise(const std::string& message) {
    std::uint32_t reg = 0;
    for (unsigned char byte : message) {
        reg ^= byte;
        for (int bit = 0; bit < 8; ++bit) reg = reg & 1 ? reg >> 1 ^ 0xa001 : reg >> 1;
    }
    return reg;
}

std::uint32_t Crc16Ibm3740Bitwise(const std::string& message) {
    std::uint32_t reg = 0xffff;
    for (unsigned char byte : message) {
        reg ^= std::uint32_t(byte) << 8;
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & 0x8000 ? reg << 1 ^ 0x1021 : reg << 1) & 0xffff;
        }
    }
    return reg;
}

// Random messages of every length up to several 8-byte stretches and
// longer, in random pieces.
TEST(Checksums, Crc16sFollowTheirBitwiseDefinition) {
    std::mt19937 rng(1621);
    for (int i = 0; i < 600; ++i) {
        const std::size_t length = i < 100 ? std::size_t(i) : rng() % 3000;
        std::string message(length, '\0');
        for (char& c : message) c = char(rng());
        const std::vector<std::size_t> pieces = {1 + rng() % 20, 0, 1 + rng() % 200};
        char expected[5];
        std::snprintf(expected, sizeof expected, "%04x", unsigned(Crc16ArcBitwise(message)));
        EXPECT_EQ(FinalHexInPieces(digest::id::Crc16Arc, message, pieces), expected) << length;
        EXPECT_EQ(CalculateHex(digest::id::Crc16Arc, message), expected) << length;
        std::snprintf(expected, sizeof expected, "%04x", unsigned(Crc16Ibm3740Bitwise(message)));
        EXPECT_EQ(FinalHexInPieces(digest::id::Crc16Ibm3740, message, pieces), expected) << length;
        EXPECT_EQ(CalculateHex(digest::id::Crc16Ibm3740, message), expected) << length;
    }
}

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
    alignas(16) char buffer[1100];
    for (AlgorithmId id : {digest::id::Crc32, digest::id::Adler32}) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            std::memcpy(buffer + offset, message.data(), message.size());
            for (std::size_t length : {std::size_t(3), std::size_t(17), std::size_t(300),
                                       message.size()}) {
                char text[9];
                digest::AlgorithmTable[id].CalculateHex(text, buffer + offset,
                                                        std::uint32_t(length), 0);
                EXPECT_EQ(text, CalculateHex(id, message.substr(0, length)))
                    << id << " offset " << offset << " length " << length;
            }
        }
    }
}

}  // namespace
