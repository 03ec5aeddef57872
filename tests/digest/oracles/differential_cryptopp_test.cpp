// Differential tests against Crypto++, an independent implementation: many
// pseudo-random messages, every length from empty to several blocks past
// each block boundary and some longer ones, fed to the library in random
// pieces (0-byte pieces included) must give Crypto++'s digests.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "digest_support.h"

#if QUANDREL_HAVE_CRYPTOPP
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/cryptlib.h>
#include <crypto++/md2.h>
#include <crypto++/panama.h>
#include <crypto++/ripemd.h>
#include <crypto++/tiger.h>
#include <crypto++/whrlpool.h>
#endif

namespace {

#if QUANDREL_HAVE_CRYPTOPP

struct Message {
    std::string bytes;
    std::vector<std::size_t> pieces;  // sums to the length; may hold zeros
};

// A fixed seed, so every run and every failure is reproducible.
std::vector<Message> RandomMessages() {
    std::mt19937 rng(20240611);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);  // every boundary of 16, 32, 64
    for (int i = 0; i < 100; ++i) lengths.push_back(301 + rng() % 4000);
    std::vector<Message> messages;
    for (std::size_t length : lengths) {
        Message m;
        m.bytes.resize(length);
        for (char& c : m.bytes) c = char(rng());
        for (std::size_t left = length; left > 0;) {
            if (rng() % 5 == 0) m.pieces.push_back(0);
            const std::size_t n = std::min<std::size_t>(left, 1 + rng() % 150);
            m.pieces.push_back(n);
            left -= n;
        }
        m.pieces.push_back(0);
        messages.push_back(std::move(m));
    }
    return messages;
}

const std::vector<Message>& Messages() {
    static const std::vector<Message> messages = RandomMessages();
    return messages;
}

// Feeds the message to the oracle in its pieces, then returns the hex digest.
std::string OracleHex(CryptoPP::HashTransformation& oracle, const Message& m) {
    std::size_t at = 0;
    for (std::size_t n : m.pieces) {
        oracle.Update(reinterpret_cast<const CryptoPP::byte*>(m.bytes.data()) + at, n);
        at += n;
    }
    std::vector<CryptoPP::byte> out(oracle.DigestSize());
    oracle.Final(out.data());
    return testsupport::ToHex(out.data(), out.size());
}

// The library's digest of the same message in the same pieces.
std::string LibraryHex(digest::AlgorithmId id, const Message& m) {
    if (m.bytes.empty()) return testsupport::DigestInPieces(id, m.bytes, {1});
    return testsupport::DigestInPieces(id, m.bytes, m.pieces);
}

struct HashOracle {
    const char* name;
    digest::AlgorithmId id;
    CryptoPP::HashTransformation* (*make)();
};

template <class H>
CryptoPP::HashTransformation* Make() {
    return new H;
}

// PANAMA's words are little-endian, as the library reads and writes them.
const HashOracle kHashOracles[] = {
    {"MD2", digest::id::Md2, Make<CryptoPP::Weak::MD2>},
    {"Tiger", digest::id::Tiger, Make<CryptoPP::Tiger>},
    {"PANAMA", digest::id::Panama, Make<CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian>>},
    {"RIPEMD128", digest::id::Ripemd128, Make<CryptoPP::RIPEMD128>},
    {"RIPEMD256", digest::id::Ripemd256, Make<CryptoPP::RIPEMD256>},
    {"RIPEMD320", digest::id::Ripemd320, Make<CryptoPP::RIPEMD320>},
    {"Whirlpool", digest::id::Whirlpool, Make<CryptoPP::Whirlpool>},
};

class CryptoppHash : public ::testing::TestWithParam<HashOracle> {};

TEST_P(CryptoppHash, EqualsTheLibraryOnRandomMessagesAndSplits) {
    const HashOracle& oracle = GetParam();
    std::unique_ptr<CryptoPP::HashTransformation> hash(oracle.make());
    for (const Message& m : Messages()) {
        ASSERT_EQ(LibraryHex(oracle.id, m), OracleHex(*hash, m))
            << oracle.name << ", " << m.bytes.size() << " bytes in " << m.pieces.size()
            << " pieces";
    }
}

INSTANTIATE_TEST_SUITE_P(Oracles, CryptoppHash, ::testing::ValuesIn(kHashOracles),
                         [](const auto& info) { return std::string(info.param.name); });

#else

TEST(CryptoppDifferential, Skipped) {
    GTEST_SKIP() << "Crypto++ (libcrypto++-dev, pkg-config libcrypto++) was not found when "
                    "this build was configured; the differential tests against it did not run";
}

#endif

}  // namespace
