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

class PlainDigest final : public RunningDigest {
public:
    explicit PlainDigest(digest::AlgorithmId row) : row_(Row(row)), context_(row_.contextSize) {
        row_.Init(context_.data());
    }
    void Update(const std::uint8_t* data, std::size_t length) override {
        engine::FeedInPieces(data, length, [this](const std::uint8_t* piece, std::uint32_t n) {
            row_.Update(context_.data(), piece, n);
        });
    }
    std::string HexDigest() override {
        std::string text(2 * row_.digestSize + 1, '\0');
        row_.FinalHex(context_.data(), &text[0], 0);
        text.resize(text.find('\0'));
        return text;
    }

private:
    const digest::AlgorithmDescriptor& row_;
    std::vector<std::uint8_t> context_;  // records need no alignment
};

class HmacDigest final : public RunningDigest {
public:
    HmacDigest(digest::AlgorithmId row, const std::uint8_t* key, std::size_t keyLength)
        : size_(Row(row).digestSize), record_(digest::HmacContextSize(row)) {
        digest::HmacInit(Record(), row, key, std::uint32_t(keyLength));
    }
    void Update(const std::uint8_t* data, std::size_t length) override {
        engine::FeedInPieces(data, length, [this](const std::uint8_t* piece, std::uint32_t n) {
            digest::HmacUpdate(Record(), piece, n);
        });
    }
    std::string HexDigest() override {
        std::string text(2 * size_ + 1, '\0');
        digest::HmacFinalHex(Record(), &text[0], 0);
        text.resize(2 * size_);
        return text;
    }

private:
    digest::HmacContext* Record() { return reinterpret_cast<digest::HmacContext*>(record_.data()); }

    std::uint32_t size_;
    std::vector<std::uint8_t> record_;
};

}  // namespace

std::unique_ptr<RunningDigest> MakeDigest(digest::AlgorithmId row) {
    return std::make_unique<PlainDigest>(row);
}

std::unique_ptr<RunningDigest> MakeHmacDigest(digest::AlgorithmId row, const std::uint8_t* key,
                                              std::size_t keyLength) {
    if (!OffersHmac(row) || keyLength > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    return std::make_unique<HmacDigest>(row, key, keyLength);
}

std::uint32_t DigestSize(digest::AlgorithmId row) { return Row(row).digestSize; }

bool OffersHmac(digest::AlgorithmId row) {
    return IsComputed(row) && digest::HmacContextSize(row) != 0;
}

bool IsComputed(digest::AlgorithmId row) {
    for (const digest::AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        if (algorithm->row == row) return true;
    }
    return false;
}

}  // namespace cli
