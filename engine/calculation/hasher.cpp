/*
 * Builds the hashers a calculation feeds. Plain hashers keep an algorithm's context in a heap
 * buffer of its contextSize, HMAC hashers keep a record sized by HmacContextSize, and BLAKE3 gets
 * a hasher of its own. HexDigest sizes its text from DigestSize, and Feed hands a buffer of any
 * length to Update in pieces that fit its 32-bit length.
 */
#include "hasher.h"

#include <cstdint>

#include "blake2b_lengths.h"
#include "digest/core/hmac.h"
#include "hmac_hasher.h"
#include "pieces.h"
#include "split_hasher.h"

namespace engine {

namespace {

// The bytes of an HMAC record, allocated before the hasher that points at them.
struct HmacRecordBytes {
    explicit HmacRecordBytes(std::uint32_t size) : bytes(new std::uint8_t[size]) {}
    digest::HmacContext* Record() { return reinterpret_cast<digest::HmacContext*>(bytes.get()); }

    std::unique_ptr<std::uint8_t[]> bytes;
};

// An HMAC record sized for its algorithm at run time.
class AlgorithmHmacHasher final : private HmacRecordBytes, public HmacHasher {
public:
    // Base classes are built in the order they are declared, so the record bytes exist before
    // HmacHasher is given their address; the key goes in only after both are built.
    AlgorithmHmacHasher(const digest::AlgorithmDescription& algorithm, const std::uint8_t* key,
                        std::size_t keyLength)
        : HmacRecordBytes(digest::HmacContextSize(algorithm.row)),
          HmacHasher(Record()),
          digestSize_(algorithm.digestSize) {
        KeyHmacRecord(Record(), algorithm, key, keyLength);
    }
    std::int32_t DigestSize() const override { return std::int32_t(digestSize_); }

private:
    std::uint32_t digestSize_;
};

}  // namespace

AlgorithmHasher::AlgorithmHasher(const digest::AlgorithmDescription& algorithm)
    : algorithm_(algorithm), context_(new std::uint8_t[algorithm.contextSize]) {
    algorithm_.Init(context_.get());
}

void AlgorithmHasher::Update(const void* data, std::uint32_t length) {
    algorithm_.Update(context_.get(), data, length);
}

void AlgorithmHasher::Final(std::uint8_t* digest) { algorithm_.Final(context_.get(), digest); }

void AlgorithmHasher::HexDigest(char* text) {
    // A BLAKE2b length variant has no table row to print with, so its bytes are hex-encoded here
    // in order.
    if (IsBlake2bLength(algorithm_)) {
        // No row of its own: the digest's bytes in order.
        std::uint8_t bytes[64];
        Final(bytes);
        digest::HexEncode(text, bytes, algorithm_.digestSize, 0);
        return;
    }
    // The table's hex form knows which digests print reversed.
    digest::AlgorithmTable[algorithm_.row].FinalHex(context_.get(), text, 0);
}

std::int32_t AlgorithmHasher::DigestSize() const { return std::int32_t(algorithm_.digestSize); }

void KeyHmacRecord(digest::HmacContext* record, const digest::AlgorithmDescription& algorithm,
                   const std::uint8_t* key, std::size_t keyLength) {
    // Keys that fit a 32-bit length go straight to HmacInit. A longer key is digested in pieces
    // first, and its digestSize bytes become the key, as HMAC does for any key longer than a
    // block.
    if (keyLength <= UINT32_MAX) {
        digest::HmacInit(record, algorithm.row, key, std::uint32_t(keyLength));
        return;
    }
    std::unique_ptr<std::uint8_t[]> context(new std::uint8_t[algorithm.contextSize]);
    std::unique_ptr<std::uint8_t[]> keyDigest(new std::uint8_t[algorithm.digestSize]);
    algorithm.Init(context.get());
    FeedInPieces(key, keyLength, [&](const std::uint8_t* piece, std::uint32_t n) {
        algorithm.Update(context.get(), piece, n);
    });
    algorithm.Final(context.get(), keyDigest.get());
    digest::HmacInit(record, algorithm.row, keyDigest.get(), algorithm.digestSize);
}

bool AcceptsHmac(const digest::AlgorithmDescription& algorithm) {
    // Refused for BLAKE2b length variants and for any row whose HMAC record size is 0.
    return !IsBlake2bLength(algorithm) && digest::HmacContextSize(algorithm.row) != 0;
}

std::unique_ptr<Hasher> MakeHasher(const digest::AlgorithmDescription& algorithm) {
    // BLAKE3's whole chunks go to every core of a pass.
    if (algorithm.row == digest::id::Blake3) return std::make_unique<Blake3Hasher>();
    return std::make_unique<AlgorithmHasher>(algorithm);
}

std::unique_ptr<Hasher> MakeHmacHasher(const digest::AlgorithmDescription& algorithm,
                                       const std::uint8_t* key, std::size_t keyLength) {
    // Refusal gives null rather than throwing, so callers must check.
    if (!AcceptsHmac(algorithm)) return nullptr;
    return std::make_unique<AlgorithmHmacHasher>(algorithm, key, keyLength);
}

const digest::AlgorithmDescription* ComputedAlgorithm(digest::AlgorithmId row) {
    // A linear scan; null when the row is not among the computed algorithms.
    for (const digest::AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        if (algorithm->row == row) return algorithm;
    }
    return nullptr;
}

std::string HexDigest(Hasher& hasher) {
    // Two hex digits per byte plus one for the terminator HexDigest writes; a 32-byte digest gives
    // 65 characters, and 64 after pop_back.
    std::string text(2 * std::size_t(hasher.DigestSize()) + 1, '\0');
    hasher.HexDigest(&text[0]);
    text.pop_back();
    return text;
}

void Feed(Hasher& hasher, const void* data, std::size_t length) {
    FeedInPieces(static_cast<const std::uint8_t*>(data), length,
                 [&hasher](const std::uint8_t* piece, std::uint32_t n) {
                     hasher.Update(piece, n);
                 });
}

}  // namespace engine
