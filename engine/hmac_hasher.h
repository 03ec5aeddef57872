// HMAC hasher objects: the generic HMAC of the digest library behind the
// Hasher interface, one class per algorithm that offers HMAC.
#ifndef QUANDREL_ENGINE_HMAC_HASHER_H
#define QUANDREL_ENGINE_HMAC_HASHER_H

#include <cstddef>
#include <cstdint>

#include "digest/hmac.h"
#include "hasher.h"
#include "pieces.h"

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

// Holds the record of the algorithm and keys it on construction; the key is
// not kept.
template <const digest::AlgorithmDescription& D>
class HmacHasherOf final : public HmacHasher {
    static_assert(D.blockSize >= 8, "the generic HMAC refuses blocks below 8 bytes");

public:
    static constexpr std::uint32_t RecordSize = digest::HmacRecordSize(D.contextSize, D.blockSize);

    HmacHasherOf(const std::uint8_t* key, std::size_t keyLength) : HmacHasher(storage_.record()) {
        if (keyLength > UINT32_MAX) {
            // Too long for one call; a key longer than the block stands for
            // its digest anyway, so digest it here in pieces.
            std::uint8_t context[D.contextSize], keyDigest[D.digestSize];
            D.Init(context);
            FeedInPieces(key, keyLength, [&context](const std::uint8_t* piece, std::uint32_t n) {
                D.Update(context, piece, n);
            });
            D.Final(context, keyDigest);
            digest::HmacInit(storage_.record(), D.row, keyDigest, D.digestSize);
        } else {
            digest::HmacInit(storage_.record(), D.row, key, std::uint32_t(keyLength));
        }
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
