// Shared by the differential tests: reproducible random messages, random
// splits, and OpenSSL digests by name (MD4 and RIPEMD-160 live in its legacy
// provider).
#ifndef QUANDREL_TESTS_ORACLE_SUPPORT_H
#define QUANDREL_TESTS_ORACLE_SUPPORT_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#if QUANDREL_HAVE_OPENSSL
#include <openssl/evp.h>
#include <openssl/provider.h>
#endif

#include "digest/digest.h"

namespace oracle {

inline std::string RandomBytes(std::mt19937& rng, std::size_t n) {
    std::string bytes(n, '\0');
    for (char& c : bytes) c = char(rng() & 0xff);
    return bytes;
}

// Piece sizes that add up to `length`, 0-byte pieces included.
inline std::vector<std::uint32_t> RandomSplit(std::mt19937& rng, std::size_t length) {
    std::vector<std::uint32_t> pieces;
    while (length > 0) {
        const std::size_t n = rng() % 5 == 0 ? 0 : 1 + rng() % std::min<std::size_t>(length, 700);
        pieces.push_back(std::uint32_t(n));
        length -= n;
    }
    pieces.push_back(0);
    return pieces;
}

#if QUANDREL_HAVE_OPENSSL
// The legacy provider beside the default one, loaded on first use and
// unloaded when the program ends, before OpenSSL's own clean-up, so a leak
// checker finds nothing of them left.
class OpenSslProviders {
public:
    static const OpenSslProviders& Get() {
        static const OpenSslProviders providers;
        return providers;
    }
    ~OpenSslProviders() {
        if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
        if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
    }
    OpenSslProviders(const OpenSslProviders&) = delete;
    OpenSslProviders& operator=(const OpenSslProviders&) = delete;

    bool Loaded() const { return legacy_ != nullptr && default_ != nullptr; }

private:
    OpenSslProviders()
        : legacy_(OSSL_PROVIDER_load(nullptr, "legacy")),
          default_(OSSL_PROVIDER_load(nullptr, "default")) {}

    OSSL_PROVIDER* legacy_;
    OSSL_PROVIDER* default_;
};

// Loads the legacy provider beside the default one, once.
inline bool LoadOpenSslProviders() { return OpenSslProviders::Get().Loaded(); }

inline std::string OpenSslDigest(const char* name, const void* data, std::size_t length) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const bool ok = md != nullptr && EVP_Digest(data, length, out, &size, md, nullptr) == 1;
    EVP_MD_free(md);
    return ok ? std::string(reinterpret_cast<char*>(out), size) : std::string();
}

// The first `size` bytes of an extendable-output function's output (SHAKE).
inline std::string OpenSslXof(const char* name, const void* data, std::size_t length,
                              std::size_t size) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string out(size, '\0');
    const bool ok = md != nullptr && ctx != nullptr && EVP_DigestInit_ex(ctx, md, nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, data, length) == 1 &&
                    EVP_DigestFinalXOF(ctx, reinterpret_cast<unsigned char*>(&out[0]), size) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    return ok ? out : std::string();
}
#endif

}  // namespace oracle

#endif
