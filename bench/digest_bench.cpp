// Throughput of each algorithm over one large buffer, and of one calculation
// with every algorithm selected. Reported as bytes_per_second (MB/s).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_buffer.h"
#include "digest/digest.h"
#include "engine/calculator.h"

#ifdef QUANDREL_HAVE_OPENSSL
#include <openssl/evp.h>
#include <openssl/provider.h>
#endif

namespace {

using bench::Buffer;

void Algorithm(benchmark::State& state, digest::AlgorithmId id) {
    const auto& data = Buffer();
    std::uint8_t out[128];
    for (auto _ : state) {
        digest::AlgorithmTable[id].Calculate(out, data.data(), std::uint32_t(data.size()));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

#ifdef QUANDREL_HAVE_OPENSSL
// OpenSSL's implementation over the same buffer, for comparison in one run.
void OpenSsl(benchmark::State& state, const char* name) {
    static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* const standard = OSSL_PROVIDER_load(nullptr, "default");
    (void)legacy;
    (void)standard;
    EVP_MD* type = EVP_MD_fetch(nullptr, name, nullptr);
    if (type == nullptr) {
        state.SkipWithError("not offered by OpenSSL here");
        return;
    }
    const auto& data = Buffer();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(data.data(), data.size(), out, &length, type, nullptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    EVP_MD_free(type);
}
#endif

void RunAllThirteen(benchmark::State& state) {
    // Text data stops at the first zero byte, so use printable bytes.
    static const std::string text = [] {
        std::string t(Buffer().begin(), Buffer().end());
        for (char& c : t) c = char('a' + (std::uint8_t(c) % 26));
        return t;
    }();
    std::array<unsigned char, engine::SelectableAlgorithmCount> all;
    all.fill(1);
    engine::Calculator calculator;
    for (auto _ : state) {
        std::vector<std::string> results;
        calculator.Run(engine::DataText, text.c_str(), 0, 0, "", all.data(), results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

}  // namespace

BENCHMARK_CAPTURE(Algorithm, MD5, digest::id::Md5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, MD4, digest::id::Md4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, Tiger, digest::id::Tiger)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, PANAMA, digest::id::Panama)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, MD2, digest::id::Md2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, CRC32, digest::id::Crc32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, Adler32, digest::id::Adler32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, eDonkey, digest::id::Edonkey)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, SHA1, digest::id::Sha1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, SHA256, digest::id::Sha256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, SHA384, digest::id::Sha384)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, SHA512, digest::id::Sha512)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, RIPEMD160, digest::id::Ripemd160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, RIPEMD128, digest::id::Ripemd128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, RIPEMD256, digest::id::Ripemd256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, RIPEMD320, digest::id::Ripemd320)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, CRC16_ARC, digest::id::Crc16Arc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, CRC16_IBM3740, digest::id::Crc16Ibm3740)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, TigerTree, digest::id::TigerTree)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, Whirlpool, digest::id::Whirlpool)->Unit(benchmark::kMillisecond);
// The digest size changes only the output folding: one size per pass count.
BENCHMARK_CAPTURE(Algorithm, HAVAL256_3, digest::id::Haval(3, 32))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, HAVAL256_4, digest::id::Haval(4, 32))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Algorithm, HAVAL256_5, digest::id::Haval(5, 32))->Unit(benchmark::kMillisecond);
#ifdef QUANDREL_HAVE_OPENSSL
BENCHMARK_CAPTURE(OpenSsl, MD5, "MD5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, MD4, "MD4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, SHA1, "SHA1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, SHA256, "SHA256")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, SHA384, "SHA384")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, SHA512, "SHA512")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, RIPEMD160, "RIPEMD160")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, Whirlpool, "WHIRLPOOL")->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(RunAllThirteen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
