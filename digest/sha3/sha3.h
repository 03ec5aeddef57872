// SHA3-224, SHA3-256, SHA3-384 and SHA3-512 (rows 38 to 41) and SHAKE128 with
// a 32-byte and SHAKE256 with a 64-byte output (rows 42 and 43), all FIPS 202
// sponges over Keccak-f[1600]. Each row's block is its rate; its context is
// the sponge record of that rate. The SHAKE rows are not offered for HMAC
// (their keyed form is not HMAC), so their block size is 1.
#ifndef QUANDREL_DIGEST_SHA3_H
#define QUANDREL_DIGEST_SHA3_H

#include <cstddef>
#include <cstdint>

#include "digest/core/description.h"
#include "keccak.h"

namespace digest {

namespace detail {

// One FIPS 202 function: a rate, the domain bits with the first padding bit
// as one byte (SHA-3: 01, SHAKE: 1111), and the digest size.
template <std::size_t Rate, std::uint8_t Suffix, std::size_t Size>
struct Sha3Function {
    using Context = KeccakContext<Rate>;
    static void Init(Context* ctx) { KeccakInit(ctx->state, ctx->count); }
    static void Update(Context* ctx, const void* data, std::uint32_t length) {
        KeccakUpdate(ctx->state, ctx->buffer, ctx->count, Rate, data, length);
    }
    static void Final(Context* ctx, std::uint8_t* digest) {
        KeccakFinal(ctx->state, ctx->buffer, ctx->count, Rate, Suffix, digest, Size);
    }
    static void Calculate(std::uint8_t* digest, const void* data, std::uint32_t length) {
        Context ctx;
        Init(&ctx);
        Update(&ctx, data, length);
        Final(&ctx, digest);
    }

    template <AlgorithmId Row>
    static constexpr AlgorithmDescription Describe(const char* name, const char* commandName,
                                                   const char* tag, bool hmac) {
        return detail::Describe<Context, Init, Update, Final, Calculate>(
            {Row, name, commandName, tag, std::uint32_t(Size), hmac ? std::uint32_t(Rate) : 1,
             HexForm::InPlace, hmac},
            KeccakKernels);
    }
};

constexpr std::uint8_t kSha3Suffix = 0x06;
constexpr std::uint8_t kShakeSuffix = 0x1f;

}  // namespace detail

using Sha3_224 = detail::Sha3Function<144, detail::kSha3Suffix, 28>;
using Sha3_256 = detail::Sha3Function<136, detail::kSha3Suffix, 32>;
using Sha3_384 = detail::Sha3Function<104, detail::kSha3Suffix, 48>;
using Sha3_512 = detail::Sha3Function<72, detail::kSha3Suffix, 64>;
using Shake128_256 = detail::Sha3Function<168, detail::kShakeSuffix, 32>;
using Shake256_512 = detail::Sha3Function<136, detail::kShakeSuffix, 64>;

inline constexpr AlgorithmDescription Sha3_224Algorithm =
    Sha3_224::Describe<38>("SHA3-224", "sha3-224", "SHA3-224", true);
inline constexpr AlgorithmDescription Sha3_256Algorithm =
    Sha3_256::Describe<39>("SHA3-256", "sha3-256", "SHA3-256", true);
inline constexpr AlgorithmDescription Sha3_384Algorithm =
    Sha3_384::Describe<40>("SHA3-384", "sha3-384", "SHA3-384", true);
inline constexpr AlgorithmDescription Sha3_512Algorithm =
    Sha3_512::Describe<41>("SHA3-512", "sha3-512", "SHA3-512", true);
inline constexpr AlgorithmDescription Shake128Algorithm =
    Shake128_256::Describe<42>("SHAKE128", "shake128", "SHAKE128", false);
inline constexpr AlgorithmDescription Shake256Algorithm =
    Shake256_512::Describe<43>("SHAKE256", "shake256", "SHAKE256", false);

static_assert(detail::IsRecordOf<Sha3_224::Context, 352>() &&
                  detail::IsRecordOf<Sha3_256::Context, 344>() &&
                  detail::IsRecordOf<Sha3_384::Context, 312>() &&
                  detail::IsRecordOf<Sha3_512::Context, 280>() &&
                  detail::IsRecordOf<Shake128_256::Context, 376>() &&
                  detail::IsRecordOf<Shake256_512::Context, 344>(),
              "SHA-3 and SHAKE contexts must match their table rows");

}  // namespace digest

#endif
