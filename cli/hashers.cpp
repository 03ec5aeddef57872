/*
 * Adapts the digest library's table rows to the engine's Hasher interface, choosing the row at run
 * time. RowHasher runs a row's own Init, Update and Final functions over a byte buffer the row
 * sizes; RowHmacHasher does the same through the library's HMAC calls. The free functions build
 * these objects, turn a digest into hex text and answer what a row supports.
 */
#include "hashers.h"

#include <limits>
#include <vector>

#include "digest/hmac.h"
#include "engine/pieces.h"

namespace cli {

namespace {

const digest::AlgorithmDescriptor& Row(digest::AlgorithmId row) {
    return digest::AlgorithmTable[row];
}

// The engine's hasher classes are made per algorithm at compile time; these
// take the row at run time, so one class serves every row of the table.
class RowHasher final : public engine::Hasher {
public:
    // row_ is declared before context_, so it is bound before context_ reads its contextSize;
    // swapping the two members would size the buffer from an unbound reference.
    explicit RowHasher(digest::AlgorithmId row) : row_(Row(row)), context_(row_.contextSize) {
        row_.Init(context_.data());
    }
    void Update(const void* data, std::uint32_t length) override {
        row_.Update(context_.data(), data, length);
    }
    void Final(std::uint8_t* digest) override { row_.Final(context_.data(), digest); }
    void HexDigest(char* text) override { row_.FinalHex(context_.data(), text, 0); }
    std::int32_t DigestSize() const override { return std::int32_t(row_.digestSize); }

private:
    const digest::AlgorithmDescriptor& row_;
    std::vector<std::uint8_t> context_;  // records need no alignment
};

class RowHmacHasher final : public engine::Hasher {
public:
    RowHmacHasher(digest::AlgorithmId row, const std::uint8_t* key, std::uint32_t keyLength)
        : size_(Row(row).digestSize), record_(digest::HmacContextSize(row)) {
        digest::HmacInit(Record(), row, key, keyLength);
    }
    void Update(const void* data, std::uint32_t length) override {
        digest::HmacUpdate(Record(), data, length);
    }
    void Final(std::uint8_t* digest) override { digest::HmacFinal(Record(), digest); }
    void HexDigest(char* text) override { digest::HmacFinalHex(Record(), text, 0); }
    std::int32_t DigestSize() const override { return std::int32_t(size_); }

private:
    digest::HmacContext* Record() { return reinterpret_cast<digest::HmacContext*>(record_.data()); }

    std::uint32_t size_;
    std::vector<std::uint8_t> record_;
};

}  // namespace

std::unique_ptr<engine::Hasher> MakeDigest(digest::AlgorithmId row) {
    return std::make_unique<RowHasher>(row);
}

std::unique_ptr<engine::Hasher> MakeHmacDigest(digest::AlgorithmId row, const std::uint8_t* key,
                                               std::size_t keyLength) {
    // RowHmacHasher takes a 32-bit key length, so longer keys are refused here rather than cut
    // short.
    if (!OffersHmac(row) || keyLength > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    return std::make_unique<RowHmacHasher>(row, key, std::uint32_t(keyLength));
}

std::string HexDigest(engine::Hasher& hasher) {
    // Room for two hex characters per digest byte plus the terminator: a 32-byte digest gives 65
    // characters, cut to 64 below.
    std::string text(2 * std::size_t(hasher.DigestSize()) + 1, '\0');
    hasher.HexDigest(&text[0]);
    text.resize(text.find('\0'));  // a row carried without its algorithm writes nothing
    return text;
}

void Feed(engine::Hasher& hasher, const std::uint8_t* data, std::size_t length) {
    engine::FeedInPieces(data, length, [&hasher](const std::uint8_t* piece, std::uint32_t n) {
        hasher.Update(piece, n);
    });
}

std::uint32_t DigestSize(digest::AlgorithmId row) { return Row(row).digestSize; }

bool OffersHmac(digest::AlgorithmId row) {
    return IsComputed(row) && digest::HmacContextSize(row) != 0;
}

bool IsComputed(digest::AlgorithmId row) {
    // A linear scan over the computed list; a row absent from it counts as not computed.
    for (const digest::AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        if (algorithm->row == row) return true;
    }
    return false;
}

}  // namespace cli
