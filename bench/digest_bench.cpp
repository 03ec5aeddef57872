// Throughput of every table row over one large buffer: with the block function
// chosen at start-up, and with each one this processor runs; beside the peer
// libraries measured in the same run (peers.h); and of one calculation with
// every algorithm selected. Reported as bytes_per_second (CPU time); the run
// ends with the processor, the load average and a table that puts each row
// beside its fastest peer, each at its best of the runs.
//   quandrel_bench [Google Benchmark options, e.g. --benchmark_filter=SHA]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#ifdef __linux__
#include <cstdlib>
#endif
#if defined(__x86_64__)
#include <cpuid.h>
#endif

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
            if (run.error_occurred || run.run_type == Run::RT_Aggregate ||
                rate == run.counters.end()) {
                continue;
            }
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

// The processor's own name for itself, as the figures depend on it.
std::string ProcessorName() {
#if defined(__x86_64__)
    unsigned words[12] = {};
    for (unsigned i = 0; i < 3; ++i) {
        if (!__get_cpuid(0x80000002 + i, &words[4 * i], &words[4 * i + 1], &words[4 * i + 2],
                         &words[4 * i + 3])) {
            return "unknown";
        }
    }
    std::string name(reinterpret_cast<const char*>(words), sizeof words);
    name = name.substr(0, name.find('\0'));
    const auto first = name.find_first_not_of(' ');
    return first == std::string::npos ? "unknown" : name.substr(first);
#else
    return "unknown";
#endif
}

// The load average over the last 1, 5 and 15 minutes: others' work on the
// same cores shows in every figure.
std::string LoadAverage() {
#ifdef __linux__
    double load[3];
    if (getloadavg(load, 3) == 3) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
        return text;
    }
#endif
    return "unknown";
}

}  // namespace

// Unless told otherwise, every benchmark runs five times, the runs of all of
// them shuffled together, and the table keeps each one's best: on shared
// cores a burst of others' work then spoils one run of a row, not the row
// against its peers.
std::vector<char*> WithDefaults(int argc, char** argv) {
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.1";
    std::vector<char*> args(argv, argv + argc);
    const bool told = std::any_of(args.begin() + 1, args.end(), [](const char* a) {
        return std::string(a).rfind("--benchmark_repetitions", 0) == 0;
    });
    if (!told) args.insert(args.begin() + 1, {repetitions, interleaving, minTime});
    return args;
}

int main(int argc, char** argv) {
    std::vector<char*> args = WithDefaults(argc, argv);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RegisterPeers();
    RegisterOurs();
    TableReporter reporter;
    const std::string loadBefore = LoadAverage();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nprocessor: %s; load average before %s, after %s\n", ProcessorName().c_str(),
                loadBefore.c_str(), LoadAverage().c_str());
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
