// The all-stocks list of a full market: 5,500 rows of 18 built-in and 7
// plug-in columns filled on one date and sorted by a numeric, a text and a
// plug-in column, against a plain pass over the same store that reads what a
// row reads without formatting anything.
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>

#include "bench/list_market.h"
#include "bench/ratio_reporter.h"
#include "lists/list_rows.h"
#include "lists/list_sort.h"
#include "tests/common/store_builder.h"
#include "tests/lists/list_fixture.h"

namespace candora::bench {
namespace {

// Baseline for the fill: for each stock it looks up the bar aligned to the list date and adds its
// close, volume and adjusted value plus the eight indicator values at that index, formatting
// nothing.
void BM_StorePass(benchmark::State& state) {
  const ListMarket& m = market();
  const TradingDays trading(&m.store);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < m.store.stockCount; ++i) {
      const StockRecord* s = &m.store.stocks[i];
      // A negative index means the stock has no aligned bar for m.date, so it adds nothing to the
      // sum.
      const int a = trading.seriesIndex(s, m.date);
      if (a < 0) continue;
      const DailyBar* b = s->aligned_bars[a];
      sum += b->close + b->volume + b->adjusted + s->ma5[a] + s->ma25[a] + s->ma75[a] + s->vma5[a] + s->vma25[a] +
             s->vma75[a] + s->psy12[a] + s->rsi14[a];
    }
    // Keeps the sum live so the compiler cannot drop the reads that produce it.
    benchmark::DoNotOptimize(sum);
  }
}

// The same table is refilled each iteration, so the rows and columns counters report the size left
// by the last fill.
void BM_FillAllList(benchmark::State& state) {
  const ListMarket& m = market();
  ListTable t;
  for (auto _ : state) {
    fill(&t, m);
    benchmark::DoNotOptimize(t.rowCount());
  }
  state.counters["rows"] = t.rowCount();
  state.counters["columns"] = t.columnCount();
}

// Column is the list column index: 3, 7 and 1 are built-in columns, and 18 is the first index past
// the 18 built-in ones (0 to 17), which makes it a plug-in column.
template <int Column>
void BM_Sort(benchmark::State& state) {
  ListMarket& m = market();
  ListTable t;
  fill(&t, m);
  SortState sort;
  // The sort state is reset once, before the loop, so each call sees the direction the previous
  // one left.
  resetSortState(&sort, t);
  for (auto _ : state) {
    // Each click flips the direction, so every sort reorders every row.
    benchmark::DoNotOptimize(sortByColumn(&t, kListAll, Column, &sort, &m.plugins.host));
  }
}

void BM_CopyAllRows(benchmark::State& state) {
  const ListMarket& m = market();
  ListTable t;
  fill(&t, m);
  // Selects every row, 0 to rowCount - 1, so the copy covers the whole list.
  std::vector<int> rows(t.rowCount());
  for (int r = 0; r < t.rowCount(); ++r) rows[r] = r;
  std::u16string text;
  long long bytes = 0;
  for (auto _ : state) {
    clipboardText(t, rows, false, 1LL << 40, &text, &bytes);
    benchmark::DoNotOptimize(text.data());
  }
  // Reports the bytes value from the last clipboardText call.
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_StorePass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillAllList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sort<3>)->Name("BM_SortPrice")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sort<7>)->Name("BM_SortAverage")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sort<1>)->Name("BM_SortName")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sort<18>)->Name("BM_SortPluginColumn")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyAllRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace candora::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Each pair is (measured, baseline): the fill against the bare store pass, then each sort and
  // the copy against the fill; the "/real_time" suffix comes from UseRealTime in the
  // registrations.
  candora::bench::RatioReporter reporter({
      {"BM_FillAllList/real_time", "BM_StorePass/real_time"},
      {"BM_SortPrice/real_time", "BM_FillAllList/real_time"},
      {"BM_SortAverage/real_time", "BM_FillAllList/real_time"},
      {"BM_SortName/real_time", "BM_FillAllList/real_time"},
      {"BM_SortPluginColumn/real_time", "BM_FillAllList/real_time"},
      {"BM_CopyAllRows/real_time", "BM_FillAllList/real_time"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
