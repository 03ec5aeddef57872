#include "hashers.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "digest/hmac.h"

namespace cli {

namespace {

const digest::AlgorithmDescriptor& Row(digest::AlgorithmId row) {
    return digest::AlgorithmTable[row];
}

// Storage for a context record of `bytes` bytes, aligned for any record and
// rounded up to whole words: a record may end in padding that its row's size
// leaves out (eDonkey's 181 bytes).
class RecordStorage {
public:
    explicit RecordStorage(std::size_t bytes) : words_((bytes + 7) / 8) {}
    void* data() { return words_.data(); }

private:
    std::vector<std::uint64_t> words_;
};

// The library's operations take 32-bit lengths.
template <class Update>
void UpdateInPieces(const std::uint8_t* data, std::size_t length, Update update) {
    constexpr std::size_t kPiece = std::numeric_limits<std::uint32_t>::max() / 2;
    do {
        const std::size_t piece = std::min(length, kPiece);
        update(data, std::uint32_t(piece));
        data += piece;
        length -= piece;
    } while (length > 0);
}

class PlainDigest final : public RunningDigest {
public:
    explicit PlainDigest(digest::AlgorithmId row) : row_(Row(row)), context_(row_.contextSize) {
        row_.Init(context_.data());
    }
    void Update(const std::uint8_t* data, std::size_t length) override {
        UpdateInPieces(data, length, [this](const std::uint8_t* piece, std::uint32_t n) {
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
    RecordStorage context_;
};

class HmacDigest final : public RunningDigest {
public:
    HmacDigest(digest::AlgorithmId row, const std::uint8_t* key, std::size_t keyLength)
        : size_(Row(row).digestSize), record_(digest::HmacContextSize(row)) {
        digest::HmacInit(Record(), row, key, std::uint32_t(keyLength));
    }
    void Update(const std::uint8_t* data, std::size_t length) override {
        UpdateInPieces(data, length, [this](const std::uint8_t* piece, std::uint32_t n) {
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
    digest::HmacContext* Record() { return static_cast<digest::HmacContext*>(record_.data()); }

    std::uint32_t size_;
    RecordStorage record_;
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
    // A row carried without its algorithm leaves the text as it was.
    return !MakeDigest(row)->HexDigest().empty();
}

}  // namespace cli
