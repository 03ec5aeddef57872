// The verification window's row order under a run: 100,000 rows sorted by a
// column, and a batch of results every 100 ms. The window moves only the
// changed rows to their places (MergeChanged); beside it the full sort of
// every row that each batch once cost (SortRows over the rows, SortedOrder
// over their indexes).
//   quandrel_verify_rows_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/rules/verify_rows.h"

namespace {

constexpr std::size_t kRows = 100000;

std::vector<ui::VerifyRow> Rows() {
    std::vector<ui::VerifyRow> rows(kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
        char name[64];
        // Listed out of name order, as lists made by a walk often are.
        std::snprintf(name, sizeof name, "folder%02zu/f%06zu.txt", (i * 7919) % 97,
                      (i * 104729) % kRows);
        rows[i] = ui::VerifyRow{name, "SHA-256", "not checked", ui::RowKind::NotChecked, i};
    }
    return rows;
}

// Each iteration: a batch of `range(1)` rows gets its results, spread over
// the list, then the order is brought up to date.
void MergeBatch(benchmark::State& state) {
    const ui::RowSort sort{int(state.range(0)), false};
    const std::size_t batch = std::size_t(state.range(1));
    std::vector<ui::VerifyRow> rows = Rows();
    std::vector<std::size_t> order = ui::SortedOrder(rows, sort);
    std::vector<std::size_t> changed(batch);
    std::size_t next = 0;
    int round = 0;
    for (auto _ : state) {
        const char* result = ++round % 2 ? "OK" : "FAILED";
        for (std::size_t& row : changed) {
            row = next;
            rows[row].result = result;
            next = (next + 7) % kRows;
        }
        ui::MergeChanged(order, rows, changed, sort);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(batch));
}

// What each batch cost before: every row sorted again.
void FullSortOfRows(benchmark::State& state) {
    const int column = int(state.range(0));
    std::vector<ui::VerifyRow> rows = Rows();
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;  // never an already sorted input
        ui::SortRows(rows, column, descending);
        benchmark::DoNotOptimize(rows.data());
    }
}

void FullSortOfIndexes(benchmark::State& state) {
    const std::vector<ui::VerifyRow> rows = Rows();
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;
        std::vector<std::size_t> order =
            ui::SortedOrder(rows, ui::RowSort{int(state.range(0)), descending});
        benchmark::DoNotOptimize(order.data());
    }
}

}  // namespace

BENCHMARK(MergeBatch)
    ->ArgNames({"column", "batch"})
    ->ArgsProduct({{ui::kFileColumn, ui::kResultColumn}, {100, 1000, 10000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FullSortOfRows)->ArgName("column")->Arg(ui::kFileColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(FullSortOfIndexes)
    ->ArgName("column")
    ->Arg(ui::kFileColumn)
    ->Arg(ui::kResultColumn)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
