// The same measurement for librhash's Tiger tree hash and Whirlpool, so the
// library's figures can be compared with an independent implementation in
// one run.
#include <benchmark/benchmark.h>
#include <rhash.h>

#include <cstdint>
#include <vector>

#include "bench_buffer.h"

namespace {

void Librhash(benchmark::State& state, unsigned hashId) {
    rhash_library_init();
    const std::vector<std::uint8_t>& data = bench::Buffer();
    unsigned char out[64];
    for (auto _ : state) {
        rhash_msg(hashId, data.data(), data.size(), out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

}  // namespace

BENCHMARK_CAPTURE(Librhash, TigerTree, RHASH_TTH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Librhash, Whirlpool, RHASH_WHIRLPOOL)->Unit(benchmark::kMillisecond);
