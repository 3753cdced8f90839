// The whole-market simulation over a full market (5,500 stocks): all ten
// sets, each with four enabled conditions. Reports the time per evaluated
// stock-day-set, the speed-up from one thread to every processor, and the
// cost with 1,000 days per stock against 250 days (the trading-day count is
// kept incremental, so 4x the days must cost about 4x, not 16x).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "analysis/candles.h"
#include "analysis/indicator_pass.h"
#include "analysis/simulation.h"
#include "platform/event.h"
#include "tests/analysis/store_fixture.h"

namespace candora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStocks = kFullMarketStocks;

struct Market {
  std::unique_ptr<testing::TestStore> t;
  ScreenContext ctx;
  long long stockDays = 0;  // bars of all stocks
};

// Weekday bars with stationary prices (a wave around each stock's own level
// plus noise), so that the sets fire at the same rates over 250 and 1,000
// days and the two lengths compare the cost of the days alone.
void fillStationaryMarket(testing::TestStore* t, int calendarDays) {
  uint32_t seed = 2463534242u;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  const std::vector<int> days = t->weekdays(calendarDays);
  for (int i = 0; i < kStocks; ++i) {
    StockRecord* s = t->addStock(1301 + i);
    const double level = 300 + next() % 3000;
    for (size_t d = 0; d < days.size(); ++d) {
      if (i % 9 == 8 && next() % 12 == 0) continue;  // a few stocks miss days
      const double wave = level * 0.15 * std::sin(static_cast<double>(d) / 11.0 + i);
      const int32_t close = static_cast<int32_t>(level + wave) + static_cast<int32_t>(next() % 31) - 15;
      const int32_t open = close + static_cast<int32_t>(next() % 21) - 10;
      const int32_t high = std::max(open, close) + static_cast<int32_t>(next() % 9);
      const int32_t low = std::min(open, close) - static_cast<int32_t>(next() % 9);
      t->addBar(s, days[d], {open, high, low, close}, 1000 + static_cast<int32_t>(next() % 60000), close);
    }
  }
}

Market* market(int calendarDays) {
  auto* m = new Market;
  m->t = std::make_unique<testing::TestStore>(calendarDays, kStocks);
  fillStationaryMarket(m->t.get(), calendarDays);
  PriceStore* st = &m->t->store;
  prepareStocks(st);
  runIndicatorPass(st, processorCount(), nullptr, 0, nullptr);
  makeScreenContext(&m->ctx, st, nullptr, nullptr);
  for (int i = 0; i < st->stockCount; ++i) m->stockDays += st->stocks[i].bar_count;
  return m;
}

Market* market250() {
  static Market* m = market(350);  // 250 weekdays
  return m;
}
Market* market1000() {
  static Market* m = market(1400);  // 1,000 weekdays
  return m;
}

EXTRA_RANGE* on(ConditionSets* sets, int set, int slot) {
  EXTRA_RANGE* r = sets->range(set, slot);
  r->enabled = 1;
  return r;
}

// Buy sets: price, volume, 25-day average, RSI. Sell sets: volume, the
// two-candle pattern, day change, psychological line. Bounds differ per set
// so that sets fire at different rates.
const ConditionSets& benchSets() {
  static ConditionSets* sets = [] {
    auto* s = new ConditionSets;
    for (int k = 0; k < 5; ++k) {
      EXTRA_RANGE* price = on(s, k, kSlotPrice);
      price->lower_on = 1;
      price->lower = 300 + 200 * k;
      EXTRA_RANGE* volume = on(s, k, kSlotVolume);
      volume->lower_on = 1;
      volume->lower = 5000;
      EXTRA_RANGE* ma = on(s, k, kSlotMa25);
      ma->lower_on = 1;
      ma->lower = 0;
      EXTRA_RANGE* rsi = on(s, k, kSlotRsi);
      rsi->upper_on = 1;
      rsi->upper = 20 + 3 * k;
    }
    for (int k = 5; k < kSets; ++k) {
      EXTRA_RANGE* volume = on(s, k, kSlotVolume);
      volume->upper_on = 1;
      volume->upper = 45000;
      EXTRA_STR_LIST* two = s->list(k, kSlotCandle2);
      two->enabled = 1;
      two->setReferences({kMultiCandleNames[9], kMultiCandleNames[10], kMultiCandleNames[k],
                          kMultiCandleNames[k + 5]});
      EXTRA_RANGE* change = on(s, k, kSlotChange);
      change->lower_on = 1;
      change->lower = -1.0 + 0.2 * (k - 5);
      EXTRA_RANGE* psy = on(s, k, kSlotPsy);
      psy->lower_on = 1;
      psy->lower = 40;
    }
    return s;
  }();
  return *sets;
}

double processCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Wall seconds of one run; adds the process's CPU seconds to *cpu.
double timeRun(Market* m, int threads, SimSummary* out, double* cpu = nullptr) {
  const double c0 = processCpu();
  const auto t0 = Clock::now();
  simulateMarket(benchSets(), m->ctx, SimOptions{}, threads, nullptr, out);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  if (cpu) *cpu += processCpu() - c0;
  return wall;
}

void BM_MarketSimulation(benchmark::State& state) {
  Market* m = market250();
  const int threads = static_cast<int>(state.range(0));
  SimSummary out;
  double cpu = 0;
  for (auto _ : state) timeRun(m, threads, &out, &cpu);
  long long hits = 0;
  for (int s = 0; s < kSets; ++s) hits += out.hits[s];
  // Items: evaluated stock-day-sets.
  state.SetItemsProcessed(state.iterations() * m->stockDays * kSets);
  state.counters["ns_per_stock_day_set"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * m->stockDays * kSets,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // CPU time per item: what the work costs whatever else shares the machine.
  state.counters["cpu_ns_per_stock_day_set"] =
      cpu * 1e9 / (static_cast<double>(state.iterations()) * m->stockDays * kSets);
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["result_stocks"] = static_cast<double>(out.stocks.size());
}
BENCHMARK(BM_MarketSimulation)->Arg(1)->Arg(processorCount())->Unit(benchmark::kMillisecond)->UseRealTime();

// One thread and every processor in the same iterations, so the ratio is of
// one run.
void BM_SimulationSpeedup(benchmark::State& state) {
  Market* m = market250();
  const int n = processorCount();
  double one = 0, all = 0, cpuOne = 0, cpuAll = 0;
  SimSummary out;
  for (auto _ : state) {
    one += timeRun(m, 1, &out, &cpuOne);
    all += timeRun(m, n, &out, &cpuAll);
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["threads"] = n;
  // CPU seconds over wall seconds: about n when the run had the processors
  // to itself, lower when other work shared them.
  state.counters["cpu_per_wall_1"] = one > 0 ? cpuOne / one : 0;
  state.counters["cpu_per_wall_all"] = all > 0 ? cpuAll / all : 0;
  state.counters["ms_1_thread"] = one / iters * 1e3;
  state.counters["ms_all_threads"] = all / iters * 1e3;
  state.counters["speedup"] = all > 0 ? one / all : 0;
}
BENCHMARK(BM_SimulationSpeedup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// 1,000 days per stock against 250, alternating in the same loop, on every
// processor.
void BM_DaysScaling(benchmark::State& state) {
  Market* small = market250();
  Market* large = market1000();
  const int n = processorCount();
  double t250 = 0, t1000 = 0, c250 = 0, c1000 = 0;
  SimSummary out;
  for (auto _ : state) {
    t250 += timeRun(small, n, &out, &c250);
    t1000 += timeRun(large, n, &out, &c1000);
  }
  state.counters["cpu_cost_ratio"] = c250 > 0 ? c1000 / c250 : 0;
  long long hits = 0;
  for (int set = 0; set < kSets; ++set) hits += out.hits[set];
  state.counters["hits_per_stock_day_1000"] = static_cast<double>(hits) / static_cast<double>(large->stockDays);
  const double iters = static_cast<double>(state.iterations());
  state.counters["days_small"] = static_cast<double>(small->stockDays) / kStocks;
  state.counters["days_large"] = static_cast<double>(large->stockDays) / kStocks;
  state.counters["ms_250_days"] = t250 / iters * 1e3;
  state.counters["ms_1000_days"] = t1000 / iters * 1e3;
  state.counters["cost_ratio"] = t250 > 0 ? t1000 / t250 : 0;
  state.counters["days_ratio"] = static_cast<double>(large->stockDays) / static_cast<double>(small->stockDays);
}
BENCHMARK(BM_DaysScaling)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace candora

BENCHMARK_MAIN();
