// Hasher objects: one algorithm behind a small interface, so the calculation
// driver treats every algorithm alike.
#ifndef QUANDREL_ENGINE_HASHER_H
#define QUANDREL_ENGINE_HASHER_H

#include <cstdint>
#include <memory>

#include "calculator.h"
#include "digest/digest.h"

namespace engine {

// Every algorithm object implements this interface, and the driver holds them only through Hasher
// pointers. Because Final resets the state, one object can digest several inputs one after
// another.
class Hasher {
public:
    // Virtual, so deleting through the std::unique_ptr<Hasher> in HasherSlots runs the derived
    // destructor.
    virtual ~Hasher() = default;
    // The length is 32 bits, so a larger buffer has to be fed in several calls. Each call adds to
    // the bytes fed since construction or since the last Final.
    virtual void Update(const void* data, std::uint32_t length) = 0;
    // Writes DigestSize() raw bytes and returns to the initial state.
    virtual void Final(std::uint8_t* digest) = 0;
    // As Final, but writes 2 * DigestSize() lower-case hex digits and a zero.
    virtual void HexDigest(char* text) = 0;
    // Callers size their buffers from this value: Final needs DigestSize() bytes and HexDigest
    // needs 2 * DigestSize() + 1 chars. For MD5 that is 16 and 33.
    virtual std::int32_t DigestSize() const = 0;

protected:
    // Only derived classes can construct a hasher, and copying is refused. So a running state is
    // never duplicated, and hashers are passed around only by pointer.
    Hasher() = default;
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;
};

// A plain hasher holds its algorithm's context and forwards to the library.
template <class Context, digest::AlgorithmId Id, std::int32_t Size, void (*Init)(Context*),
          void (*UpdateOp)(Context*, const void*, std::uint32_t),
          void (*FinalOp)(Context*, std::uint8_t*)>
class PlainHasher final : public Hasher {
public:
    // The context is initialized here, so a new object accepts Update straight away.
    PlainHasher() { Init(&context_); }
    void Update(const void* data, std::uint32_t length) override {
        UpdateOp(&context_, data, length);
    }
    void Final(std::uint8_t* digest) override { FinalOp(&context_, digest); }
    void HexDigest(char* text) override {
        // Goes through the library table row for Id rather than through FinalOp. The last argument
        // 0 asks for lower-case digits; the checksum tests show that 1 gives upper case.
        digest::AlgorithmTable[Id].FinalHex(&context_, text, 0);
    }
    // Size comes from the alias below and must equal the number of bytes FinalOp writes. Tiger's
    // 24, for example, means 48 hex digits.
    std::int32_t DigestSize() const override { return Size; }

private:
    Context context_;
};

using Md5Hasher = PlainHasher<digest::Md5Context, digest::id::Md5, 16, digest::Md5Init,
                              digest::Md5Update, digest::Md5Final>;
using Md4Hasher = PlainHasher<digest::Md4Context, digest::id::Md4, 16, digest::Md4Init,
                              digest::Md4Update, digest::Md4Final>;
using TigerHasher = PlainHasher<digest::TigerContext, digest::id::Tiger, 24, digest::TigerInit,
                                digest::TigerUpdate, digest::TigerFinal>;
using PanamaHasher = PlainHasher<digest::PanamaContext, digest::id::Panama, 32,
                                 digest::PanamaInit, digest::PanamaUpdate, digest::PanamaFinal>;
using Md2Hasher = PlainHasher<digest::Md2Context, digest::id::Md2, 16, digest::Md2Init,
                              digest::Md2Update, digest::Md2Final>;
using Adler32Hasher = PlainHasher<digest::Adler32Context, digest::id::Adler32, 4,
                                  digest::Adler32Init, digest::Adler32Update,
                                  digest::Adler32Final>;
using Crc32Hasher = PlainHasher<digest::Crc32Context, digest::id::Crc32, 4, digest::Crc32Init,
                                digest::Crc32Update, digest::Crc32Final>;
using EdonkeyHasher = PlainHasher<digest::EdonkeyContext, digest::id::Edonkey, 16,
                                  digest::EdonkeyInit, digest::EdonkeyUpdate,
                                  digest::EdonkeyFinal>;
using Sha1Hasher = PlainHasher<digest::Sha1Context, digest::id::Sha1, 20, digest::Sha1Init,
                               digest::Sha1Update, digest::Sha1Final>;
using Sha256Hasher = PlainHasher<digest::Sha256Context, digest::id::Sha256, 32, digest::Sha256Init,
                                 digest::Sha256Update, digest::Sha256Final>;
using Sha384Hasher = PlainHasher<digest::Sha384Context, digest::id::Sha384, 48, digest::Sha384Init,
                                 digest::Sha512Update, digest::Sha384Final>;
using Sha512Hasher = PlainHasher<digest::Sha512Context, digest::id::Sha512, 64, digest::Sha512Init,
                                 digest::Sha512Update, digest::Sha512Final>;
using Ripemd160Hasher =
    PlainHasher<digest::Ripemd160Context, digest::id::Ripemd160, 20, digest::Ripemd160Init,
                digest::Ripemd160Update, digest::Ripemd160Final>;

// The driver's hasher objects, indexed by selection index; an empty slot is
// null. The slots own their hashers and release them in selection order.
class HasherSlots {
public:
    HasherSlots() = default;
    HasherSlots(const HasherSlots&) = delete;
    HasherSlots& operator=(const HasherSlots&) = delete;
    // Clear releases the slots from index 0 upward. Without it, the array's own destructor would
    // release them in reverse index order.
    ~HasherSlots() { Clear(); }

    // Returns the owning pointer so the driver can install, replace or reset a slot. The index is
    // not checked and must be below SelectableAlgorithmCount.
    std::unique_ptr<Hasher>& operator[](int index) { return slots_[index]; }
    // Hands out the raw pointer, which is null for an empty slot; the slot keeps ownership.
    Hasher* operator[](int index) const { return slots_[index].get(); }
    void Clear() {
        for (auto& slot : slots_) slot.reset();
    }

private:
    std::unique_ptr<Hasher> slots_[SelectableAlgorithmCount];
};

}  // namespace engine

#endif
