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
BENCHMARK(RunAllThirteen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
