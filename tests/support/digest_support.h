// Helpers shared by the digest tests: drive any row of the table and turn
// digests into hex for comparison with published vectors.
#ifndef QUANDREL_TESTS_DIGEST_SUPPORT_H
#define QUANDREL_TESTS_DIGEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "digest/digest.h"

namespace testsupport {

inline std::string ToHex(const std::uint8_t* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// n bytes 0, 1, ..., 250, 0, 1, ...: no block repeats at any block size.
inline std::string Pattern(std::size_t n) {
    std::string message(n, '\0');
    for (std::size_t i = 0; i < n; ++i) message[i] = char(i % 251);
    return message;
}

// A context of any row, sized and aligned generously.
struct AnyContext {
    alignas(16) std::uint8_t bytes[4096];
};

// The row's digest of `message`, fed with Update in pieces of the given sizes
// (cycled; 0-byte pieces included) and finished with Final.
inline std::string DigestInPieces(digest::AlgorithmId id, const std::string& message,
                                  const std::vector<std::size_t>& pieces) {
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    AnyContext ctx;
    row.Init(&ctx);
    std::size_t at = 0, k = 0;
    while (at < message.size()) {
        const std::size_t n = std::min(pieces[k++ % pieces.size()], message.size() - at);
        row.Update(&ctx, message.data() + at, std::uint32_t(n));
        at += n;
    }
    std::uint8_t out[128];
    row.Final(&ctx, out);
    return ToHex(out, row.digestSize);
}

// The row's one-shot CalculateHex with lower-case digits.
inline std::string CalculateHex(digest::AlgorithmId id, const std::string& message) {
    char text[2 * 128 + 1];
    digest::AlgorithmTable[id].CalculateHex(text, message.data(), std::uint32_t(message.size()), 0);
    return text;
}

// A message and its expected digest from one row, in lower-case hex.
struct DigestVector {
    digest::AlgorithmId id;
    std::string message;
    const char* hex;
};

// Checks each vector against the row's one-shot CalculateHex.
template <std::size_t N>
void ExpectDigests(const DigestVector (&vectors)[N]) {
    for (const DigestVector& v : vectors) {
        EXPECT_EQ(CalculateHex(v.id, v.message), v.hex)
            << "row " << v.id << ", " << v.message.size() << " bytes";
    }
}

}  // namespace testsupport

#endif
