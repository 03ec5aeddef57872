// Throughput of every table row over one large buffer: with the block function
// chosen at start-up, and with each one this processor runs; beside the peer
// libraries measured in the same run (peers.h); and of one calculation with
// every algorithm selected. Reported as bytes_per_second (CPU time); the run
// ends with a table that puts each row beside its fastest peer.
//   quandrel_bench [Google Benchmark options, e.g. --benchmark_repetitions=3]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_buffer.h"
#include "digest/digest.h"
#include "engine/calculation/calculator.h"
#include "peers.h"

namespace {

using bench::Buffer;
using digest::AlgorithmDescription;

// The row's one-shot Calculate over the buffer, with implementation `kernel`
// of its block function, or the one chosen at start-up when it is -1.
void Row(benchmark::State& state, const AlgorithmDescription* a, int kernel) {
    if (kernel >= 0) a->kernels()->Use(std::size_t(kernel));
    const auto& data = Buffer();
    std::uint8_t out[64];
    for (auto _ : state) {
        a->Calculate(out, data.data(), std::uint32_t(data.size()));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    if (kernel >= 0) a->kernels()->UseBest();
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

// "Quandrel/<algorithm>" for each row, "Quandrel/<algorithm>/<kernel>" for each
// block function this processor runs when there is more than one.
void RegisterOurs() {
    for (const AlgorithmDescription* a : digest::ComputedAlgorithms) {
        const std::string name = std::string("Quandrel/") + a->name;
        benchmark::RegisterBenchmark(name.c_str(), Row, a, -1)->Unit(benchmark::kMillisecond);
        digest::KernelChoice* choice = a->kernels != nullptr ? a->kernels() : nullptr;
        if (choice == nullptr || choice->Count() < 2) continue;
        for (std::size_t k = 0; k < choice->Count(); ++k) {
            if (!choice->Usable(k)) continue;
            benchmark::RegisterBenchmark((name + "/" + choice->Name(k)).c_str(), Row, a, int(k))
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("Quandrel/all thirteen through Run", RunAllThirteen)
        ->Unit(benchmark::kMillisecond);
}

// The console output, and each benchmark's best rate for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (run.error_occurred || rate == run.counters.end()) continue;
            double& best = best_[run.run_name.str()];
            best = std::max(best, double(rate->second.value) / 1e6);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintTable() const {
        if (best_.empty()) return;
        std::printf("\n%-14s %10s %10s  %-22s %-10s %10s %6s\n", "MB/s", "Quandrel", "portable",
                    "block function", "best peer", "its MB/s", "ratio");
        for (const AlgorithmDescription* a : digest::ComputedAlgorithms) {
            const double ours = Rate(std::string("Quandrel/") + a->name);
            if (ours == 0) continue;  // not in this run
            const bool choice = a->kernels != nullptr && a->kernels()->Count() > 1;
            const double portable =
                choice ? Rate(std::string("Quandrel/") + a->name + "/portable") : ours;
            const char* peer = "-";
            double peerRate = 0;
            for (const char* library : bench::kPeerLibraries) {
                const double r = Rate(std::string(library) + "/" + a->name);
                if (r > peerRate) peer = library, peerRate = r;
            }
            std::printf("%-14s %10.0f %10.0f  %-22s %-10s %10.0f %6.2f\n", a->name, ours, portable,
                        choice ? a->kernels()->Active() : "portable", peer, peerRate,
                        peerRate > 0 ? ours / peerRate : 0.0);
        }
    }

private:
    double Rate(const std::string& name) const {
        const auto found = best_.find(name);
        return found == best_.end() ? 0 : found->second;
    }

    std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RegisterPeers();
    RegisterOurs();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
