// The indicator pass over a full-market store (5,500 stocks, 250 trading
// days): one thread against every processor, the cost per bar of each of the
// eleven steps, and the price average over 75 days against 5 days (running
// sums: the window length must not matter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "analysis/averages.h"
#include "analysis/indicator_pass.h"
#include "platform/event.h"
#include "tests/analysis/store_fixture.h"

namespace candora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStocks = kFullMarketStocks;
constexpr int kCalendarDays = 350;  // 250 weekdays

testing::TestStore* market() {
  static std::unique_ptr<testing::TestStore> t = [] {
    auto s = std::make_unique<testing::TestStore>(kCalendarDays, kStocks);
    testing::fillMarket(s.get(), kStocks, kCalendarDays, false);
    prepareStocks(&s->store);
    runIndicatorPass(&s->store, 1, nullptr, 0, nullptr);  // working copies and aligned series
    return s;
  }();
  return t.get();
}

long long alignedBars(const PriceStore& st) {
  long long n = 0;
  for (int i = 0; i < st.stockCount; ++i) n += st.stocks[i].aligned_count;
  return n;
}

double timePass(PriceStore* st, int threads) {
  const auto t0 = Clock::now();
  runIndicatorPass(st, threads, nullptr, 0, nullptr);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Both thread counts in the same iterations, so the ratio is of one run.
void BM_PassSpeedup(benchmark::State& state) {
  PriceStore* st = &market()->store;
  const int n = processorCount();
  double one = 0, all = 0;
  for (auto _ : state) {
    one += timePass(st, 1);
    all += timePass(st, n);
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["threads"] = n;
  state.counters["ms_1_thread"] = one / iters * 1e3;
  state.counters["ms_all_threads"] = all / iters * 1e3;
  state.counters["speedup"] = all > 0 ? one / all : 0;
}
BENCHMARK(BM_PassSpeedup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_Pass(benchmark::State& state) {
  PriceStore* st = &market()->store;
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) runIndicatorPass(st, threads, nullptr, 0, nullptr);
  state.SetItemsProcessed(state.iterations() * alignedBars(*st));
}
BENCHMARK(BM_Pass)->Arg(1)->Arg(processorCount())->Unit(benchmark::kMillisecond)->UseRealTime();

// Nanoseconds per aligned bar of each step, from the pass's own timers.
void BM_StepCostPerBar(benchmark::State& state) {
  PriceStore* st = &market()->store;
  double ms[kIndicatorSteps] = {};
  for (auto _ : state) {
    const StoreStatistics before = st->stats;
    runIndicatorPass(st, 1, nullptr, 0, nullptr);
    for (int k = 0; k < kIndicatorSteps; ++k) ms[k] += st->stats.stepMs[k] - before.stepMs[k];
  }
  const double bars = static_cast<double>(alignedBars(*st)) * static_cast<double>(state.iterations());
  static const char* const kLabels[kIndicatorSteps] = {
      "split_adjust", "unpack",       "average5",     "average25",   "average75", "vol_average5",
      "vol_average25", "vol_average75", "val1day_per", "psyco",      "rsi"};
  for (int k = 0; k < kIndicatorSteps; ++k) state.counters[kLabels[k]] = ms[k] * 1e6 / bars;
}
BENCHMARK(BM_StepCostPerBar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// priceAverage over 75 days against 5 days, alternating in the same loop.
void BM_AverageWindowRatio(benchmark::State& state) {
  PriceStore* st = &market()->store;
  double t5 = 0, t75 = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < st->stockCount; ++i) priceAverage(&st->stocks[i], 5, st->stocks[i].ma5);
    auto t1 = Clock::now();
    for (int i = 0; i < st->stockCount; ++i) priceAverage(&st->stocks[i], 75, st->stocks[i].ma75);
    auto t2 = Clock::now();
    t5 += std::chrono::duration<double>(t1 - t0).count();
    t75 += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ma75_over_ma5"] = t5 > 0 ? t75 / t5 : 0;
}
BENCHMARK(BM_AverageWindowRatio)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace candora

BENCHMARK_MAIN();
