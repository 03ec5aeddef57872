// The same measurement for Crypto++'s MD2, Tiger, PANAMA, RIPEMD-128/256/320
// and Whirlpool, so the library's figures can be compared with an independent
// implementation in one run.
#include <benchmark/benchmark.h>

// Crypto++ declares MD2 and PANAMA in its Weak namespace only when this macro is defined before
// its headers; two of the registrations below name them there.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/md2.h>
#include <crypto++/panama.h>
#include <crypto++/ripemd.h>
#include <crypto++/tiger.h>
#include <crypto++/whrlpool.h>

#include <cstdint>
#include <vector>

#include "bench_buffer.h"

namespace {

template <class Hash>
void Cryptopp(benchmark::State& state) {
    // The first call builds the shared 64 MiB buffer, so filling it stays outside the timed loop.
    const std::vector<std::uint8_t>& data = bench::Buffer();
    Hash hash;
    // Sized for the largest digest measured here, Whirlpool's 64 bytes; the other hashes write
    // fewer.
    CryptoPP::byte out[64];
    for (auto _ : state) {
        hash.CalculateDigest(out, data.data(), data.size());
        // Marks the digest as used, so the optimizer cannot drop the calculation whose result is
        // never read.
        benchmark::DoNotOptimize(out);
    }
    // Setting bytes processed makes Google Benchmark report bytes_per_second, the rate the figures
    // compare.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

}  // namespace

BENCHMARK_TEMPLATE(Cryptopp, CryptoPP::Tiger)
    ->Name("Cryptopp/Tiger")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Cryptopp, CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian>)
    ->Name("Cryptopp/PANAMA")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Cryptopp, CryptoPP::Weak::MD2)
    ->Name("Cryptopp/MD2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Cryptopp, CryptoPP::RIPEMD128)
    ->Name("Cryptopp/RIPEMD128")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Cryptopp, CryptoPP::RIPEMD256)
    ->Name("Cryptopp/RIPEMD256")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Cryptopp, CryptoPP::RIPEMD320)
    ->Name("Cryptopp/RIPEMD320")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Cryptopp, CryptoPP::Whirlpool)
    ->Name("Cryptopp/Whirlpool")
    ->Unit(benchmark::kMillisecond);
