// HMAC hasher objects: the generic HMAC of the digest library behind the
// Hasher interface, one class per algorithm that offers HMAC.
#ifndef QUANDREL_ENGINE_HMAC_HASHER_H
#define QUANDREL_ENGINE_HMAC_HASHER_H

#include <cstddef>
#include <cstdint>

#include "digest/core/hmac.h"
#include "hasher.h"

namespace engine {

// Forwards to the record its derived class holds. Final and HexDigest leave
// the record keyed again.
class HmacHasher : public Hasher {
public:
    void Update(const void* data, std::uint32_t length) override {
        digest::HmacUpdate(record_, data, length);
    }
    void Final(std::uint8_t* digest) override { digest::HmacFinal(record_, digest); }
    void HexDigest(char* text) override { digest::HmacFinalHex(record_, text, 0); }

protected:
    explicit HmacHasher(digest::HmacContext* record) : record_(record) {}

private:
    digest::HmacContext* record_;
};

// Keys an HMAC record of the algorithm, whose block must be at least 8 bytes.
// A key too long for one call is digested first in pieces: a key longer than
// the block stands for its digest anyway.
void KeyHmacRecord(digest::HmacContext* record, const digest::AlgorithmDescription& algorithm,
                   const std::uint8_t* key, std::size_t keyLength);

// Holds the record of the algorithm and keys it on construction; the key is
// not kept.
template <const digest::AlgorithmDescription& D>
class HmacHasherOf final : public HmacHasher {
    static_assert(D.blockSize >= 8, "the generic HMAC refuses blocks below 8 bytes");

public:
    static constexpr std::uint32_t RecordSize = digest::HmacRecordSize(D.contextSize, D.blockSize);

    HmacHasherOf(const std::uint8_t* key, std::size_t keyLength) : HmacHasher(storage_.record()) {
        KeyHmacRecord(storage_.record(), D, key, keyLength);
    }
    std::int32_t DigestSize() const override { return D.digestSize; }

private:
    digest::HmacStorage<D.contextSize, D.blockSize> storage_;
};

using HmacMd5Hasher = HmacHasherOf<digest::Md5Algorithm>;
using HmacMd4Hasher = HmacHasherOf<digest::Md4Algorithm>;
using HmacSha1Hasher = HmacHasherOf<digest::Sha1Algorithm>;
using HmacSha256Hasher = HmacHasherOf<digest::Sha256Algorithm>;
using HmacSha384Hasher = HmacHasherOf<digest::Sha384Algorithm>;
using HmacSha512Hasher = HmacHasherOf<digest::Sha512Algorithm>;
using HmacRipemd160Hasher = HmacHasherOf<digest::Ripemd160Algorithm>;
using HmacPanamaHasher = HmacHasherOf<digest::PanamaAlgorithm>;
using HmacTigerHasher = HmacHasherOf<digest::TigerAlgorithm>;

}  // namespace engine

#endif
