// CRC-32C and CRC-64/XZ against their catalogue check values and published
// examples, with each register update this processor runs; and the
// polynomial arithmetic their tables and folding multipliers come from.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "digest/crc/crc_reflected.h"
#include "digest_support.h"
#include "kernel_support.h"

namespace {

using digest::AlgorithmId;

std::string Counting(int from, int to) {
    std::string bytes;
    for (int v = from; v != to; v += from < to ? 1 : -1) bytes += char(v);
    return bytes + char(to);
}

const std::string kFox = "The quick brown fox jumps over the lazy dog";

// The check values over "123456789"; the iSCSI examples of 32 bytes.
const testsupport::DigestVector kVectors[] = {
    {digest::id::Crc32c, "", "00000000"},
    {digest::id::Crc32c, "a", "c1d04330"},
    {digest::id::Crc32c, "123456789", "e3069283"},
    {digest::id::Crc32c, kFox, "22620404"},
    {digest::id::Crc32c, std::string(32, '\0'), "8a9136aa"},
    {digest::id::Crc32c, std::string(32, '\xff'), "62a8ab43"},
    {digest::id::Crc32c, Counting(0, 31), "46dd794e"},
    {digest::id::Crc32c, Counting(31, 0), "113fdb5c"},

    {digest::id::Crc64, "", "0000000000000000"},
    {digest::id::Crc64, "a", "330284772e652b05"},
    {digest::id::Crc64, "123456789", "995dc9bbdf1939fa"},
    {digest::id::Crc64, kFox, "5b5eb8c2e54aa1c4"},
    {digest::id::Crc64, std::string(32, '\0'), "c95af8617cd5330c"},
    {digest::id::Crc64, std::string(32, '\xff'), "e95dce9efaa09acf"},
};

const digest::AlgorithmDescription& Described(AlgorithmId id) {
    return id == digest::id::Crc32c ? digest::Crc32cAlgorithm : digest::Crc64Algorithm;
}

TEST(Crc32cAndCrc64, PublishedVectorsWithEveryKernel) {
    for (const testsupport::DigestVector& v : kVectors) {
        const digest::AlgorithmDescription& a = Described(v.id);
        for (std::size_t k : kernels::Usable(a.kernels())) {
            kernels::UsingKernel use(a.kernels(), k);
            EXPECT_EQ(testsupport::CalculateHex(v.id, v.message), v.hex)
                << kernels::Describe(a, k) << ", " << v.message.size() << " bytes";
        }
    }
}

// The digest is the value least significant byte first; the text reads as
// the number.
TEST(Crc32cAndCrc64, RawDigestIsLittleEndian) {
    std::uint8_t raw[8];
    digest::Crc32cCalculate(raw, "123456789", 9);
    EXPECT_EQ(testsupport::ToHex(raw, 4), "839206e3");
    digest::Crc64Calculate(raw, "123456789", 9);
    EXPECT_EQ(testsupport::ToHex(raw, 8), "fa3919dfbbc95d99");
}

// A register bit by bit from the catalogue parameters: the reference the
// slicing tables are checked against.
template <class Word>
Word BitByBit(Word reg, Word poly, const std::string& message) {
    for (char c : message) {
        reg ^= Word(std::uint8_t(c));
        for (int bit = 0; bit < 8; ++bit) reg = Word(reg >> 1) ^ (reg & 1 ? poly : Word(0));
    }
    return reg;
}

TEST(CrcArithmetic, PortableUpdatesMatchTheBitwiseRegister) {
    std::mt19937 rng(50);
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 1000u}) {
        std::string message(length, '\0');
        for (char& c : message) c = char(rng());
        const auto* p = reinterpret_cast<const std::uint8_t*>(message.data());
        const std::uint32_t reg32 = rng();
        const std::uint64_t reg64 = std::uint64_t(rng()) << 32 | rng();
        EXPECT_EQ(digest::Crc32cUpdatePortable(reg32, p, length),
                  BitByBit(reg32, digest::kCrc32cPolynomial, message))
            << length;
        EXPECT_EQ(digest::Crc64UpdatePortable(reg64, p, length),
                  BitByBit(reg64, digest::kCrc64Polynomial, message))
            << length;
    }
}

// Joining registers: a register carried over N bytes by the shift tables is
// the register after N zero bytes.
TEST(CrcArithmetic, ShiftTablesCarryARegisterOverZeroBytes) {
    using digest::detail::MakeShiftTables;
    const std::string zeros(5000, '\0');
    const auto* z = reinterpret_cast<const std::uint8_t*>(zeros.data());
    std::mt19937 rng(51);
    for (std::size_t n : {1u, 8u, 256u, 4096u}) {
        const auto over32 = MakeShiftTables(digest::kCrc32cPolynomial, n);
        const auto over64 = MakeShiftTables(digest::kCrc64Polynomial, n);
        for (int i = 0; i < 20; ++i) {
            const std::uint32_t reg32 = rng();
            const std::uint64_t reg64 = std::uint64_t(rng()) << 32 | rng();
            EXPECT_EQ(over32(reg32), digest::Crc32cUpdatePortable(reg32, z, n)) << n;
            EXPECT_EQ(over64(reg64), digest::Crc64UpdatePortable(reg64, z, n)) << n;
        }
    }
}

// The folding multipliers are powers of x: x^a * x^b is x^(a + b), and x^W
// is the polynomial itself (its terms below x^W).
TEST(CrcArithmetic, PowersOfXMultiply) {
    using digest::detail::MultiplyMod;
    using digest::detail::PowerOfX;
    EXPECT_EQ(PowerOfX(digest::kCrc32cPolynomial, 32), digest::kCrc32cPolynomial);
    EXPECT_EQ(PowerOfX(digest::kCrc64Polynomial, 64), digest::kCrc64Polynomial);
    for (unsigned a : {0u, 1u, 31u, 63u, 100u, 1087u}) {
        for (unsigned b : {0u, 5u, 64u, 2047u}) {
            const auto p32 = digest::kCrc32cPolynomial;
            const auto p64 = digest::kCrc64Polynomial;
            EXPECT_EQ(MultiplyMod(PowerOfX(p32, a), PowerOfX(p32, b), p32), PowerOfX(p32, a + b));
            EXPECT_EQ(MultiplyMod(PowerOfX(p64, a), PowerOfX(p64, b), p64), PowerOfX(p64, a + b));
        }
    }
}

}  // namespace
