// HMAC hasher objects: the generic HMAC of the digest library behind the
// Hasher interface, one class per algorithm that offers HMAC.
#ifndef QUANDREL_ENGINE_HMAC_HASHER_H
#define QUANDREL_ENGINE_HMAC_HASHER_H

#include <cstdint>

#include "digest/hmac.h"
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

// Holds the record of row `Id`, whose context and block sizes are given, and
// keys it on construction; the key is not kept.
template <digest::AlgorithmId Id, std::int32_t Size, std::uint32_t ContextSize,
          std::uint32_t BlockSize>
class HmacHasherOf final : public HmacHasher {
public:
    static constexpr std::uint32_t RecordSize = digest::HmacRecordSize(ContextSize, BlockSize);

    HmacHasherOf(const std::uint8_t* key, std::uint32_t keyLength)
        : HmacHasher(reinterpret_cast<digest::HmacContext*>(storage_.bytes)) {
        // Cannot refuse: every row below has a block of at least 8 bytes.
        digest::HmacInit(storage_.record(), Id, key, keyLength);
    }
    std::int32_t DigestSize() const override { return Size; }

private:
    digest::HmacStorage<ContextSize, BlockSize> storage_;
};

// Digest, context and block sizes of each row.
using HmacMd5Hasher = HmacHasherOf<digest::id::Md5, 16, 88, 64>;
using HmacMd4Hasher = HmacHasherOf<digest::id::Md4, 16, 88, 64>;
using HmacSha1Hasher = HmacHasherOf<digest::id::Sha1, 20, 92, 64>;
using HmacSha256Hasher = HmacHasherOf<digest::id::Sha256, 32, 104, 64>;
using HmacSha384Hasher = HmacHasherOf<digest::id::Sha384, 48, 208, 128>;
using HmacSha512Hasher = HmacHasherOf<digest::id::Sha512, 64, 208, 128>;
using HmacRipemd160Hasher = HmacHasherOf<digest::id::Ripemd160, 20, 92, 64>;
using HmacPanamaHasher = HmacHasherOf<digest::id::Panama, 32, 1280, 32>;
using HmacTigerHasher = HmacHasherOf<digest::id::Tiger, 24, 96, 64>;

}  // namespace engine

#endif
