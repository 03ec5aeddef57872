// Hasher objects: one algorithm behind a small interface, so the calculation
// driver treats every algorithm alike.
#ifndef QUANDREL_ENGINE_HASHER_H
#define QUANDREL_ENGINE_HASHER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "calculation_types.h"
#include "digest/digest.h"

namespace engine {

class Hasher {
public:
    virtual ~Hasher() = default;
    virtual void Update(const void* data, std::uint32_t length) = 0;
    // Writes DigestSize() raw bytes and returns to the initial state.
    virtual void Final(std::uint8_t* digest) = 0;
    // As Final, but writes 2 * DigestSize() lower-case hex digits and a zero.
    virtual void HexDigest(char* text) = 0;
    virtual std::int32_t DigestSize() const = 0;
    // The algorithm of a hasher that is nothing but its algorithm's context
    // (no key); null for any other.
    virtual const digest::AlgorithmDescription* PlainAlgorithm() const { return nullptr; }

protected:
    Hasher() = default;
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;
};

// A plain hasher holds its algorithm's context and forwards to the library.
template <const digest::AlgorithmDescription& D>
class PlainHasher final : public Hasher {
public:
    PlainHasher() { D.Init(context_); }
    void Update(const void* data, std::uint32_t length) override {
        D.Update(context_, data, length);
    }
    void Final(std::uint8_t* digest) override { D.Final(context_, digest); }
    void HexDigest(char* text) override {
        digest::AlgorithmTable[D.row].FinalHex(context_, text, 0);
    }
    std::int32_t DigestSize() const override { return D.digestSize; }
    const digest::AlgorithmDescription* PlainAlgorithm() const override { return &D; }

private:
    std::uint8_t context_[D.contextSize];
};

// The same for an algorithm chosen at run time; its context lives on the heap.
class AlgorithmHasher final : public Hasher {
public:
    explicit AlgorithmHasher(const digest::AlgorithmDescription& algorithm);
    void Update(const void* data, std::uint32_t length) override;
    void Final(std::uint8_t* digest) override;
    void HexDigest(char* text) override;
    std::int32_t DigestSize() const override;
    const digest::AlgorithmDescription* PlainAlgorithm() const override { return &algorithm_; }

private:
    const digest::AlgorithmDescription& algorithm_;
    std::unique_ptr<std::uint8_t[]> context_;  // records need no alignment
};

using Md5Hasher = PlainHasher<digest::Md5Algorithm>;
using Md4Hasher = PlainHasher<digest::Md4Algorithm>;
using Sha1Hasher = PlainHasher<digest::Sha1Algorithm>;
using Sha256Hasher = PlainHasher<digest::Sha256Algorithm>;
using Sha384Hasher = PlainHasher<digest::Sha384Algorithm>;
using Sha512Hasher = PlainHasher<digest::Sha512Algorithm>;
using Ripemd160Hasher = PlainHasher<digest::Ripemd160Algorithm>;
using PanamaHasher = PlainHasher<digest::PanamaAlgorithm>;
using TigerHasher = PlainHasher<digest::TigerAlgorithm>;
using Md2Hasher = PlainHasher<digest::Md2Algorithm>;
using Adler32Hasher = PlainHasher<digest::Adler32Algorithm>;
using Crc32Hasher = PlainHasher<digest::Crc32Algorithm>;
using EdonkeyHasher = PlainHasher<digest::EdonkeyAlgorithm>;

// Whether the library's generic HMAC takes the algorithm: any whose block is
// at least 8 bytes. The window offers HMAC for fewer (`offersHmac`).
bool AcceptsHmac(const digest::AlgorithmDescription& algorithm);

// A hasher for any algorithm the library computes.
std::unique_ptr<Hasher> MakeHasher(const digest::AlgorithmDescription& algorithm);
// An HMAC hasher keyed with `key` (not kept), or null when the generic HMAC
// refuses the algorithm. A key of any length is taken.
std::unique_ptr<Hasher> MakeHmacHasher(const digest::AlgorithmDescription& algorithm,
                                       const std::uint8_t* key, std::size_t keyLength);

// The algorithm of a library row, or null for a row the library carries
// without computing it.
const digest::AlgorithmDescription* ComputedAlgorithm(digest::AlgorithmId row);

// Lower-case hex of the digest; the hasher then starts a new message.
std::string HexDigest(Hasher& hasher);
// Any number of bytes, in the pieces the library's 32-bit lengths allow.
void Feed(Hasher& hasher, const void* data, std::size_t length);

// The driver's hasher objects, indexed by selection index, then the slot of
// the request's other algorithm; an empty slot is null. The slots own their
// hashers and release them in slot order.
class HasherSlots {
public:
    static constexpr int kOtherSlot = SelectableAlgorithmCount;
    static constexpr int kCount = SelectableAlgorithmCount + 1;

    HasherSlots() = default;
    HasherSlots(const HasherSlots&) = delete;
    HasherSlots& operator=(const HasherSlots&) = delete;
    ~HasherSlots() { Clear(); }

    std::unique_ptr<Hasher>& operator[](int index) { return slots_[index]; }
    Hasher* operator[](int index) const { return slots_[index].get(); }
    void Clear() {
        for (auto& slot : slots_) slot.reset();
    }

private:
    std::unique_ptr<Hasher> slots_[kCount];
};

}  // namespace engine

#endif
