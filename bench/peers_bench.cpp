// The peers of the throughput benchmark: OpenSSL, Crypto++, librhash, zlib,
// ISA-L, libxxhash and libb2, each where this build found it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_buffer.h"
#include "peers.h"

#if QUANDREL_HAVE_OPENSSL
#include <openssl/evp.h>
#include <openssl/provider.h>
#endif
#if QUANDREL_HAVE_CRYPTOPP
// As in the Crypto++ benchmark, this exposes the Weak namespace, which holds MD2, MD4, MD5 and
// PANAMA below.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/adler32.h>
#include <crypto++/crc.h>
#include <crypto++/md2.h>
#include <crypto++/md4.h>
#include <crypto++/md5.h>
#include <crypto++/panama.h>
#include <crypto++/ripemd.h>
#include <crypto++/sha.h>
#include <crypto++/tiger.h>
#include <crypto++/whrlpool.h>
#endif
#if QUANDREL_HAVE_LIBRHASH
#include <rhash.h>
#endif
#if QUANDREL_HAVE_ZLIB
#include <zlib.h>
#endif
#if QUANDREL_HAVE_XXHASH
#include <xxhash.h>
#endif
#if QUANDREL_HAVE_LIBB2
#include <blake2.h>
#endif
#if QUANDREL_HAVE_ISAL
#include <immintrin.h>
#include <isa-l.h>
#endif

namespace bench {

namespace {

// Digests the whole buffer once per iteration with `digest(data, size)`.
template <class Digest>
void Measure(benchmark::State& state, Digest digest) {
    const std::vector<std::uint8_t>& data = Buffer();
    // Every digest callable returns a value, such as the first output byte or the checksum itself,
    // so passing it to DoNotOptimize keeps the whole calculation from being optimized out.
    for (auto _ : state) benchmark::DoNotOptimize(digest(data.data(), data.size()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

template <class Digest>
void Register(const char* library, const char* algorithm, Digest digest) {
    // digest_bench.cpp's closing table looks rates up as "<library>/<algorithm>", with the library
    // spelled as in kPeerLibraries and the algorithm as the row's description names it; a peer
    // registered under any other spelling is measured but left out of that table.
    const std::string name = std::string(library) + "/" + algorithm;
    benchmark::RegisterBenchmark(name.c_str(), [digest](benchmark::State& state) {
        Measure(state, digest);
    })->Unit(benchmark::kMillisecond);
}

#if QUANDREL_HAVE_OPENSSL
void RegisterOpenSsl() {
    // In OpenSSL 3, MD4 and Whirlpool come from the legacy provider, and once any provider is
    // loaded explicitly the default one is no longer loaded implicitly, so both are loaded here.
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    // Each pair holds the benchmark's algorithm name first and OpenSSL's fetch name second.
    const char* const names[][2] = {{"MD5", "MD5"},
                                    {"MD4", "MD4"},
                                    {"SHA-1", "SHA1"},
                                    {"SHA-256", "SHA256"},
                                    {"SHA-384", "SHA384"},
                                    {"SHA-512", "SHA512"},
                                    {"SHA-224", "SHA224"},
                                    {"SHA-512/224", "SHA512-224"},
                                    {"SHA-512/256", "SHA512-256"},
                                    {"RIPEMD-160", "RIPEMD160"},
                                    {"Whirlpool", "WHIRLPOOL"},
                                    {"SHA3-224", "SHA3-224"},
                                    {"SHA3-256", "SHA3-256"},
                                    {"SHA3-384", "SHA3-384"},
                                    {"SHA3-512", "SHA3-512"},
                                    {"BLAKE2b-512", "BLAKE2B-512"},
                                    {"BLAKE2s-256", "BLAKE2S-256"}};
    for (const auto& n : names) {
        EVP_MD* type = EVP_MD_fetch(nullptr, n[1], nullptr);
        // The loop skips the entry rather than registering a benchmark that would fail on every
        // call.
        if (type == nullptr) continue;  // not offered by this OpenSSL
        Register("OpenSSL", n[0], [type](const std::uint8_t* p, std::size_t size) {
            unsigned char out[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            // EVP_Digest does init, update and final in one call and writes at most
            // EVP_MAX_MD_SIZE bytes.
            EVP_Digest(p, size, out, &length, type, nullptr);
            return out[0];
        });
    }
    // SHAKE's output length is asked for at the end.
    const std::pair<const char*, std::size_t> xofs[] = {{"SHAKE128", 32}, {"SHAKE256", 64}};
    for (const auto& [name, size] : xofs) {
        EVP_MD* type = EVP_MD_fetch(nullptr, name, nullptr);
        if (type == nullptr) continue;
        // The init-capture copies the structured binding, because C++17 lambdas cannot capture
        // structured bindings directly; the same applies to id below.
        Register("OpenSSL", name, [type, size = size](const std::uint8_t* p, std::size_t length) {
            unsigned char out[64];
            // A new context is created for each call, so its setup counts in every timed
            // iteration.
            EVP_MD_CTX* ctx = EVP_MD_CTX_new();
            EVP_DigestInit_ex(ctx, type, nullptr);
            EVP_DigestUpdate(ctx, p, length);
            // Both requested lengths, 32 and 64 bytes, fit in out.
            EVP_DigestFinalXOF(ctx, out, size);
            EVP_MD_CTX_free(ctx);
            return out[0];
        });
    }
}
#endif

#if QUANDREL_HAVE_CRYPTOPP
template <class Hash>
void RegisterCryptopp(const char* algorithm) {
    Register("Crypto++", algorithm, [](const std::uint8_t* p, std::size_t size) {
        Hash hash;
        // Hash::DIGESTSIZE sizes the output for each instantiation, from MD2's 16 bytes to
        // Whirlpool's 64.
        CryptoPP::byte out[Hash::DIGESTSIZE];
        hash.CalculateDigest(out, p, size);
        return out[0];
    });
}
#endif

#if QUANDREL_HAVE_LIBRHASH
void RegisterLibrhash() {
    // librhash must be initialised before rhash_msg is first called.
    rhash_library_init();
    const std::pair<const char*, unsigned> ids[] = {{"MD5", RHASH_MD5},
                                                    {"MD4", RHASH_MD4},
                                                    {"SHA-1", RHASH_SHA1},
                                                    {"SHA-256", RHASH_SHA256},
                                                    {"SHA-384", RHASH_SHA384},
                                                    {"SHA-512", RHASH_SHA512},
                                                    {"SHA-224", RHASH_SHA224},
                                                    {"RIPEMD-160", RHASH_RIPEMD160},
                                                    {"Tiger", RHASH_TIGER},
                                                    {"CRC-32", RHASH_CRC32},
                                                    {"eDonkey/eMule", RHASH_ED2K},
                                                    {"Tiger tree hash", RHASH_TTH},
                                                    {"Whirlpool", RHASH_WHIRLPOOL}};
    for (const auto& [algorithm, id] : ids) {
        Register("librhash", algorithm, [id = id](const std::uint8_t* p, std::size_t size) {
            unsigned char out[64];
            // rhash_msg hashes the whole message in one call; out holds up to 64 bytes, the size
            // of Whirlpool, the longest digest listed.
            rhash_msg(id, p, size, out);
            return out[0];
        });
    }
}
#endif

#if QUANDREL_HAVE_ISAL
// ISA-L's AVX-512 code returns with the upper halves of the vector registers
// still in use, and every SSE instruction that runs after it (the SHA
// extensions' code, ours and OpenSSL's alike) then runs about a third slower;
// compiled code clears them on the way out, so the benchmark does it for ISA-L.
__attribute__((target("avx"))) void ClearUpperHalves() { _mm256_zeroupper(); }

template <class Digest>
auto Cleared(Digest digest) {
    return [digest](const std::uint8_t* p, std::size_t size) {
        const auto result = digest(p, size);
        // The runtime check keeps the AVX instruction off processors without AVX; target("avx")
        // only lets the function compile without building the whole file for AVX.
        if (__builtin_cpu_supports("avx")) ClearUpperHalves();
        return result;
    };
}
#endif

}  // namespace

// main calls this after benchmark::Initialize and before RunSpecifiedBenchmarks, and only
// libraries whose QUANDREL_HAVE_ macro is set contribute.
void RegisterPeers() {
#if QUANDREL_HAVE_OPENSSL
    RegisterOpenSsl();
#endif
#if QUANDREL_HAVE_CRYPTOPP
    RegisterCryptopp<CryptoPP::Weak::MD5>("MD5");
    RegisterCryptopp<CryptoPP::Weak::MD4>("MD4");
    RegisterCryptopp<CryptoPP::SHA1>("SHA-1");
    RegisterCryptopp<CryptoPP::SHA256>("SHA-256");
    RegisterCryptopp<CryptoPP::SHA384>("SHA-384");
    RegisterCryptopp<CryptoPP::SHA512>("SHA-512");
    RegisterCryptopp<CryptoPP::SHA224>("SHA-224");
    RegisterCryptopp<CryptoPP::RIPEMD160>("RIPEMD-160");
    RegisterCryptopp<CryptoPP::RIPEMD128>("RIPEMD-128");
    RegisterCryptopp<CryptoPP::RIPEMD256>("RIPEMD-256");
    RegisterCryptopp<CryptoPP::RIPEMD320>("RIPEMD-320");
    RegisterCryptopp<CryptoPP::Whirlpool>("Whirlpool");
    RegisterCryptopp<CryptoPP::Tiger>("Tiger");
    RegisterCryptopp<CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian>>("PANAMA");
    RegisterCryptopp<CryptoPP::Weak::MD2>("MD2");
    RegisterCryptopp<CryptoPP::CRC32>("CRC-32");
    RegisterCryptopp<CryptoPP::CRC32C>("CRC-32C");
    RegisterCryptopp<CryptoPP::Adler32>("Adler-32");
#endif
#if QUANDREL_HAVE_LIBRHASH
    RegisterLibrhash();
#endif
#if QUANDREL_HAVE_ZLIB
    // The uInt cast assumes the length fits zlib's 32-bit count; the 64 MiB buffer, 67,108,864
    // bytes, does. CRC-32 starts from 0 and Adler-32 from 1, which are the initial values of the
    // two checksums.
    Register("zlib", "CRC-32",
             [](const std::uint8_t* p, std::size_t size) { return crc32(0, p, uInt(size)); });
    Register("zlib", "Adler-32",
             [](const std::uint8_t* p, std::size_t size) { return adler32(1, p, uInt(size)); });
#endif
#if QUANDREL_HAVE_XXHASH
    Register("libxxhash", "XXH3-64",
             [](const std::uint8_t* p, std::size_t size) { return XXH3_64bits(p, size); });
    // XXH3_128bits returns a struct, so its low 64 bits are returned for DoNotOptimize.
    Register("libxxhash", "XXH128",
             [](const std::uint8_t* p, std::size_t size) { return XXH3_128bits(p, size).low64; });
    // XXH64 and XXH32 use seed 0.
    Register("libxxhash", "XXH64",
             [](const std::uint8_t* p, std::size_t size) { return XXH64(p, size, 0); });
    Register("libxxhash", "XXH32",
             [](const std::uint8_t* p, std::size_t size) { return XXH32(p, size, 0); });
#endif
#if QUANDREL_HAVE_LIBB2
    Register("libb2", "BLAKE2b-512", [](const std::uint8_t* p, std::size_t size) {
        std::uint8_t out[64];
        // These are unkeyed calls: the key is null with length 0, and the output lengths are 64
        // and 32 bytes.
        blake2b(out, p, nullptr, 64, size, 0);
        return out[0];
    });
    Register("libb2", "BLAKE2s-256", [](const std::uint8_t* p, std::size_t size) {
        std::uint8_t out[32];
        blake2s(out, p, nullptr, 32, size, 0);
        return out[0];
    });
#endif
#if QUANDREL_HAVE_ISAL
    Register("ISA-L", "CRC-32", Cleared([](const std::uint8_t* p, std::size_t size) {
                 // crc32_gzip_refl does its own inversion, so a start of 0 gives the standard
                 // CRC-32, as with zlib.
                 return crc32_gzip_refl(0, p, size);
             }));
    Register("ISA-L", "Adler-32", Cleared([](const std::uint8_t* p, std::size_t size) {
                 return isal_adler32(1, p, size);
             }));
    Register("ISA-L", "CRC-32C", Cleared([](const std::uint8_t* p, std::size_t size) {
                 // crc32_iscsi takes a non-const pointer and an int length (64 MiB fits in an int)
                 // and applies no final inversion, so it starts from all ones and its result is
                 // inverted to give the standard CRC-32C.
                 return ~crc32_iscsi(const_cast<std::uint8_t*>(p), int(size), 0xffffffff);
             }));
    Register("ISA-L", "CRC-64/XZ", Cleared([](const std::uint8_t* p, std::size_t size) {
                 // The reflected ECMA polynomial with a start of 0 is the variant named CRC-64/XZ.
                 return crc64_ecma_refl(0, p, size);
             }));
#endif
}

}  // namespace bench
