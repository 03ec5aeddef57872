/*
 * Computes reference digests for rows of the algorithm table with code independent of the rows, so
 * the fuzz targets can compare the library's output against them. Digest switches on the row id
 * and hands the input to whichever of OpenSSL, Crypto++, zlib, RHash or xxHash was compiled in;
 * each group of cases exists only when its QUANDREL_HAVE_ macro is set, and any row without a case
 * gives nullopt so the caller can fall back. OpenSSL providers and fetched digests sit in one
 * lazily built object that lives until exit. The CRCs are computed bit by bit and checked against
 * their catalogue check values when the program starts, and BLAKE3 briefly switches the library to
 * its portable kernel.
 */
#include "oracles.h"

#include <cstdint>
#include <cstdlib>

#if QUANDREL_HAVE_OPENSSL
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#endif
#if QUANDREL_HAVE_CRYPTOPP
// Must come before the Crypto++ headers: MD2 and Panama are declared in the Weak namespace only
// when this is defined.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/md2.h>
#include <crypto++/panama.h>
#include <crypto++/ripemd.h>
#include <crypto++/tiger.h>
#include <crypto++/whrlpool.h>
#endif
#if QUANDREL_HAVE_ZLIB
#include <zlib.h>
#endif
#if QUANDREL_HAVE_LIBRHASH
#include <rhash.h>
#endif
#if QUANDREL_HAVE_XXHASH
#include <xxhash.h>
#endif

namespace fuzzoracle {

namespace {

using digest::AlgorithmId;
namespace id = digest::id;

#if QUANDREL_HAVE_OPENSSL
// The providers and the fetched digests, held for the whole run and released
// at its end (MD4 and RIPEMD-160 live in the legacy provider).
class OpenSsl {
public:
    // The object is built on the first call and destroyed at program exit, so each provider is
    // loaded and each digest fetched only once per run.
    static OpenSsl& Get() {
        static OpenSsl instance;
        return instance;
    }
    // The fetched digests are freed before the providers that supply them are unloaded;
    // EVP_MD_free and the null checks let a failed fetch or load pass through.
    ~OpenSsl() {
        for (EVP_MD* md : fetched_) EVP_MD_free(md);
        if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
        if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
    }

    // Each accessor indexes fetched_ in the order of the names in the constructor; a null entry
    // means that digest could not be fetched, and Evp and Xof then return nullopt.
    const EVP_MD* Md5() const { return fetched_[0]; }
    const EVP_MD* Sha1() const { return fetched_[1]; }
    const EVP_MD* Sha256() const { return fetched_[2]; }
    const EVP_MD* Sha384() const { return fetched_[3]; }
    const EVP_MD* Sha512() const { return fetched_[4]; }
    const EVP_MD* Ripemd160() const { return fetched_[5]; }
    const EVP_MD* Md4() const { return fetched_[6]; }
    const EVP_MD* Sha224() const { return fetched_[7]; }
    const EVP_MD* Sha512t224() const { return fetched_[8]; }
    const EVP_MD* Sha512t256() const { return fetched_[9]; }
    // SHA3-224, SHA3-256, SHA3-384, SHA3-512, SHAKE128, SHAKE256, BLAKE2b-512
    // and BLAKE2s-256, in this order.
    const EVP_MD* Sponge(int i) const { return fetched_[10 + i]; }

private:
    // Once any provider is loaded explicitly, OpenSSL no longer loads the default one on its own,
    // so loading legacy also requires loading default by hand.
    OpenSsl()
        : legacy_(OSSL_PROVIDER_load(nullptr, "legacy")),
          default_(OSSL_PROVIDER_load(nullptr, "default")) {
        // The order here fixes the indices used by the accessors and by Sponge, 10 to 17 for the
        // last eight names.
        const char* names[] = {"MD5",        "SHA1",       "SHA256",     "SHA384",
                               "SHA512",     "RIPEMD160",  "MD4",        "SHA224",
                               "SHA512-224", "SHA512-256", "SHA3-224",   "SHA3-256",
                               "SHA3-384",   "SHA3-512",   "SHAKE128",   "SHAKE256",
                               "BLAKE2B-512", "BLAKE2S-256"};
        // The count 18 matches both the length of names and the size of fetched_.
        for (int i = 0; i < 18; ++i) fetched_[i] = EVP_MD_fetch(nullptr, names[i], nullptr);
    }

    OSSL_PROVIDER* legacy_;
    OSSL_PROVIDER* default_;
    EVP_MD* fetched_[18];
};

// An unavailable digest gives nullopt, but a failure while computing one aborts, so a library
// error stops the run instead of quietly skipping the comparison.
std::optional<std::string> Evp(const EVP_MD* md, const void* data, std::size_t length) {
    if (md == nullptr) return std::nullopt;
    unsigned char out[EVP_MAX_MD_SIZE];
    // EVP_Digest sets size to the digest's own length, for example 20 for SHA-1, and only those
    // bytes are returned.
    unsigned int size = 0;
    if (EVP_Digest(data, length, out, &size, md, nullptr) != 1) std::abort();
    return std::string(reinterpret_cast<char*>(out), size);
}

// The first `size` bytes of an extendable output.
std::optional<std::string> Xof(const EVP_MD* md, const void* data, std::size_t length,
                               std::size_t size) {
    // An extendable output has no fixed length, so the caller picks it: Digest asks for 32 bytes
    // of SHAKE128 and 64 of SHAKE256.
    if (md == nullptr) return std::nullopt;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string out(size, '\0');
    if (ctx == nullptr || EVP_DigestInit_ex(ctx, md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx, data, length) != 1 ||
        EVP_DigestFinalXOF(ctx, reinterpret_cast<unsigned char*>(&out[0]), size) != 1) {
        std::abort();
    }
    EVP_MD_CTX_free(ctx);
    return out;
}

// MD4 of the data up to one chunk; beyond it, MD4 of the chunks' digests.
std::optional<std::string> ComposedMd4(const void* data, std::size_t length) {
    // With length equal to the chunk size the result is a single MD4 of the data; with one byte
    // more there are two parts, the full chunk and one byte, whose two 16-byte digests are joined
    // and hashed again.
    const std::size_t chunk = digest::EdonkeyChunkSize;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const EVP_MD* md4 = OpenSsl::Get().Md4();
    // When MD4 could not be fetched, Evp returns nullopt here and inside the loop, so no composed
    // value is built.
    if (length <= chunk) return Evp(md4, bytes, length);
    std::string digests;
    for (std::size_t at = 0; at < length; at += chunk) {
        const auto part = Evp(md4, bytes + at, std::min(chunk, length - at));
        if (!part) return std::nullopt;
        digests += *part;
    }
    return Evp(md4, digests.data(), digests.size());
}
#endif

#if QUANDREL_HAVE_CRYPTOPP
// The digest length comes from the hash object, so a single template serves every Crypto++ class
// used in Digest.
template <class Hash>
std::string CryptoPp(const void* data, std::size_t length) {
    Hash hash;
    std::string out(hash.DigestSize(), '\0');
    hash.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(&out[0]),
                         static_cast<const CryptoPP::byte*>(data), length);
    return out;
}
#endif

#if QUANDREL_HAVE_ZLIB
// For 0x01020304, big-endian gives bytes 01 02 03 04 and little-endian gives 04 03 02 01; Digest
// writes CRC-32 little-endian and Adler-32 big-endian.
std::string Bytes32(unsigned long value, bool bigEndian) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[bigEndian ? 3 - i : i] = char(value >> (8 * i));
    return out;
}
#endif

#if QUANDREL_HAVE_XXHASH
// The xxHash values most significant byte first, as the rows write them.
std::string BigEndian64(std::uint64_t value) {
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i) out[7 - i] = char(value >> (8 * i));
    return out;
}
#endif

// A CRC-16 computed bit by bit from its catalogue parameters (neither has a
// final XOR), written least significant byte first as the rows' Final does.
std::string Crc16(const void* data, std::size_t length, bool reflected) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The catalogue starts CRC-16/ARC at zero and CRC-16/IBM-3740 at all ones.
    std::uint16_t crc = reflected ? 0x0000 : 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        if (reflected) {  // CRC-16/ARC: polynomial 0x8005, reflected
            crc ^= bytes[i];
            for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
        } else {  // CRC-16/IBM-3740: polynomial 0x1021, most significant bit first
            crc ^= std::uint16_t(bytes[i] << 8);
            for (int bit = 0; bit < 8; ++bit) {
                crc = crc & 0x8000 ? std::uint16_t(crc << 1) ^ 0x1021 : std::uint16_t(crc << 1);
            }
        }
    }
    // Least significant byte first: a CRC of 0xBB3D becomes the bytes 3D BB.
    return std::string{char(crc & 0xFF), char(crc >> 8)};
}

// A reflected CRC with all-ones initial value and final XOR (CRC-32C,
// CRC-64/XZ) computed bit by bit from its catalogue parameters, written least
// significant byte first as the rows' Final does.
template <class Word>
std::string ReflectedCrc(const void* data, std::size_t length, Word reflectedPoly) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The all-ones start and the complement after the loop are the initial value and final XOR
    // named in the comment above.
    Word crc = ~Word(0);
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ reflectedPoly : crc >> 1;
    }
    crc = ~crc;
    std::string out;
    // Shifting by 0, 8, 16 and so on writes the low byte first, one byte for each byte of Word.
    for (std::size_t i = 0; i < sizeof(Word); ++i) out += char(crc >> 8 * i);
    return out;
}

std::string Crc32c(const void* data, std::size_t length) {
    return ReflectedCrc<std::uint32_t>(data, length, 0x82F63B78);  // 0x1EDC6F41 reflected
}
std::string Crc64Xz(const void* data, std::size_t length) {
    return ReflectedCrc<std::uint64_t>(data, length, 0xC96C5795D7870F42);  // 0x42F0E1EBA9EA3693
}

// The catalogue's check values of the CRCs, over "123456789".
const bool kCrcsChecked = [] {
    if (Crc16("123456789", 9, true) != std::string{'\x3D', '\xBB'} ||
        Crc16("123456789", 9, false) != std::string{'\xB1', '\x29'} ||
        Crc32c("123456789", 9) != std::string{'\x83', '\x92', '\x06', '\xE3'} ||
        Crc64Xz("123456789", 9) !=
            std::string{'\xFA', '\x39', '\x19', '\xDF', '\xBB', '\xC9', '\x5D', '\x99'}) {
        std::abort();
    }
    return true;
}();

// No linked library computes BLAKE3: its portable kernel, the reference the
// vector kernels are held to, stands in for one.
std::string PortableBlake3(const void* data, std::size_t length) {
    // The last kernel in the choice is taken to be the portable one; the selection is shared
    // state, so anything hashing BLAKE3 between these calls also uses that kernel.
    digest::KernelChoice* choice = digest::Blake3Kernels();
    choice->Use(choice->Count() - 1);
    std::uint8_t out[32];
    digest::Blake3Calculate(out, data, std::uint32_t(length));
    // UseBest selects the best kernel again once the reference digest has been computed.
    choice->UseBest();
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

}  // namespace

// Returns nullopt for any row without a case in this build, including ids outside the table, and
// the callers then fall back to the row's own Calculate.
std::optional<std::string> Digest(AlgorithmId row, const void* data, std::size_t length) {
    (void)data;
    (void)length;
    switch (row) {
#if QUANDREL_HAVE_OPENSSL
        case id::Md5:
            return Evp(OpenSsl::Get().Md5(), data, length);
        case id::Sha1:
            return Evp(OpenSsl::Get().Sha1(), data, length);
        case id::Sha256:
            return Evp(OpenSsl::Get().Sha256(), data, length);
        case id::Sha384:
            return Evp(OpenSsl::Get().Sha384(), data, length);
        case id::Sha512:
            return Evp(OpenSsl::Get().Sha512(), data, length);
        case id::Ripemd160:
            return Evp(OpenSsl::Get().Ripemd160(), data, length);
        case id::Md4:
            return Evp(OpenSsl::Get().Md4(), data, length);
        case id::Edonkey:
            return ComposedMd4(data, length);
        case id::Sha224:
            return Evp(OpenSsl::Get().Sha224(), data, length);
        case id::Sha512t224:
            return Evp(OpenSsl::Get().Sha512t224(), data, length);
        case id::Sha512t256:
            return Evp(OpenSsl::Get().Sha512t256(), data, length);
        case id::Sha3_224:
            return Evp(OpenSsl::Get().Sponge(0), data, length);
        case id::Sha3_256:
            return Evp(OpenSsl::Get().Sponge(1), data, length);
        case id::Sha3_384:
            return Evp(OpenSsl::Get().Sponge(2), data, length);
        case id::Sha3_512:
            return Evp(OpenSsl::Get().Sponge(3), data, length);
        case id::Shake128:
            return Xof(OpenSsl::Get().Sponge(4), data, length, 32);
        case id::Shake256:
            return Xof(OpenSsl::Get().Sponge(5), data, length, 64);
        case id::Blake2b:
            return Evp(OpenSsl::Get().Sponge(6), data, length);
        case id::Blake2s:
            return Evp(OpenSsl::Get().Sponge(7), data, length);
#endif
#if QUANDREL_HAVE_CRYPTOPP
        case id::Tiger:
            return CryptoPp<CryptoPP::Tiger>(data, length);
        case id::Panama:
            return CryptoPp<CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian>>(data, length);
        case id::Md2:
            return CryptoPp<CryptoPP::Weak::MD2>(data, length);
        case id::Ripemd128:
            return CryptoPp<CryptoPP::RIPEMD128>(data, length);
        case id::Ripemd256:
            return CryptoPp<CryptoPP::RIPEMD256>(data, length);
        case id::Ripemd320:
            return CryptoPp<CryptoPP::RIPEMD320>(data, length);
        case id::Whirlpool:
            return CryptoPp<CryptoPP::Whirlpool>(data, length);
#endif
#if QUANDREL_HAVE_ZLIB
        case id::Crc32: {
            const auto* bytes = static_cast<const Bytef*>(data);
            // crc32 with a null buffer yields the starting value, and the _z form takes a size_t
            // length, so long inputs are not cut to an unsigned int.
            return Bytes32(crc32_z(crc32(0, nullptr, 0), bytes, length), false);
        }
        case id::Adler32: {
            const auto* bytes = static_cast<const Bytef*>(data);
            return Bytes32(adler32_z(adler32(0, nullptr, 0), bytes, length), true);
        }
#endif
#if QUANDREL_HAVE_LIBRHASH
        case id::TigerTree: {
            // The function-local static calls rhash_library_init once, before the first rhash_msg.
            static const bool initialised = (rhash_library_init(), true);
            (void)initialised;
            // A Tiger tree hash is 24 bytes, which is both the buffer size and the length
            // returned.
            unsigned char out[24];
            if (rhash_msg(RHASH_TTH, data, length, out) != 0) std::abort();
            return std::string(reinterpret_cast<char*>(out), 24);
        }
#endif
#if QUANDREL_HAVE_XXHASH
        case id::Xxh3_64:
            return BigEndian64(XXH3_64bits(data, length));
        case id::Xxh128: {
            const XXH128_hash_t value = XXH3_128bits(data, length);
            // The high 64 bits come first, each half most significant byte first, giving 16 bytes
            // in all.
            return BigEndian64(value.high64) + BigEndian64(value.low64);
        }
        case id::Xxh64:
            return BigEndian64(XXH64(data, length, 0));
        case id::Xxh32:
            // The 32-bit value is widened to 64 bits, so its first four bytes are zero; substr(4)
            // keeps the last four, still most significant byte first.
            return BigEndian64(XXH32(data, length, 0)).substr(4);
#endif
        case id::Crc16Arc:
            return Crc16(data, length, true);
        case id::Crc16Ibm3740:
            return Crc16(data, length, false);
        case id::Crc32c:
            return Crc32c(data, length);
        case id::Crc64:
            return Crc64Xz(data, length);
        case id::Blake3:
            return PortableBlake3(data, length);
        default:
            return std::nullopt;
    }
}

}  // namespace fuzzoracle
