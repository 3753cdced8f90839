// The indicator pass over a full-market store (5,500 stocks, 250 trading
// days) with the cloud-chart plug-in active: the plug-in's share of the pass,
// its cost per bar against the built-in price averages, and its cost per bar
// on 1,000 days against 250 (the 9/26/52-day highs and lows use monotonic
// queues, so the series length must not matter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "analysis/averages.h"
#include "analysis/indicator_pass.h"
#include "platform/data_folder.h"
#include "platform/event.h"
#include "plugin/host/plugin_host.h"
#include "tests/analysis/store_fixture.h"

namespace candora {
namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The plug-ins beside this program, with only cloudline.so enabled.
PluginHost* host() {
  static std::unique_ptr<PluginHost> h = [] {
    auto p = std::make_unique<PluginHost>();
    char tmpl[] = "/tmp/candora-bench-XXXXXX";
    std::string data = mkdtemp(tmpl) ? tmpl : "/tmp";
    std::ofstream(data + "/extdll.csv") << "cloudline.so\n";
    discoverPlugins(p.get(), programFolder(), data, nullptr);
    std::remove((data + "/extdll.csv").c_str());
    std::remove(data.c_str());
    if (p->active.empty()) std::fprintf(stderr, "cloudline.so not found beside the benchmark\n");
    return p;
  }();
  return h.get();
}

struct Market {
  std::unique_ptr<testing::TestStore> t;
  explicit Market(int stocks, int calendarDays) {
    t = std::make_unique<testing::TestStore>(calendarDays, stocks);
    testing::fillMarket(t.get(), stocks, calendarDays, false);
    prepareStocks(&t->store);
    runIndicatorPass(&t->store, 1, nullptr, 0, nullptr);
  }
};

Market* fullMarket() {
  static Market m(kFullMarketStocks, 350);  // 250 weekdays
  return &m;
}

long long alignedBars(const PriceStore& st) {
  long long n = 0;
  for (int i = 0; i < st.stockCount; ++i) n += st.stocks[i].aligned_count;
  return n;
}

// The pass with and without the plug-in in the same iterations.
void BM_PluginShareOfPass(benchmark::State& state) {
  PluginHost* h = host();
  PriceStore* st = &fullMarket()->t->store;
  if (h->active.empty() || !allocResults(h, st)) {
    state.SkipWithError("cloudline.so not active");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  std::vector<CalcHook> hooks = calcHooks(h);
  double bare = 0, with = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    runIndicatorPass(st, threads, nullptr, 0, nullptr);
    bare += since(t0);
    t0 = Clock::now();
    runIndicatorPass(st, threads, hooks.data(), static_cast<int>(hooks.size()), nullptr);
    with += since(t0);
  }
  double calc = 0;  // the plug-in's own timing records, summed over its lines
  const NAMI_INDEX* o = h->active[0]->object;
  for (int l = 0; l < o->line_count; ++l) calc += o->timings[l].seconds[kTimeCalc];
  state.counters["threads"] = threads;
  state.counters["ms_pass_without"] = bare / state.iterations() * 1e3;
  state.counters["ms_pass_with"] = with / state.iterations() * 1e3;
  state.counters["plugin_share"] = with > 0 ? (with - bare) / with : 0;
  state.counters["plugin_timed_share"] = with > 0 ? calc / with : 0;
  freeResults(h);
}
BENCHMARK(BM_PluginShareOfPass)->Arg(1)->Arg(processorCount())->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// cloudline's calc_stock against the three built-in price averages, per stock.
void BM_CloudAgainstAverages(benchmark::State& state) {
  PluginHost* h = host();
  PriceStore* st = &fullMarket()->t->store;
  if (h->active.empty() || !allocResults(h, st)) {
    state.SkipWithError("cloudline.so not active");
    return;
  }
  NAMI_INDEX* o = h->active[0]->object;
  double cloud = 0, averages = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < st->stockCount; ++i) o->calc_stock(&st->stocks[i], i);
    cloud += since(t0);
    t0 = Clock::now();
    for (int i = 0; i < st->stockCount; ++i) {
      StockRecord* s = &st->stocks[i];
      priceAverage(s, 5, s->ma5);
      priceAverage(s, 25, s->ma25);
      priceAverage(s, 75, s->ma75);
    }
    averages += since(t0);
  }
  state.counters["cloud_over_averages"] = averages > 0 ? cloud / averages : 0;
  freeResults(h);
}
BENCHMARK(BM_CloudAgainstAverages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Nanoseconds per bar on 1,000 series days against 250.
void BM_CloudLinearInDays(benchmark::State& state) {
  PluginHost* h = host();
  static Market shortSeries(500, 350), longSeries(500, 1400);
  if (h->active.empty()) {
    state.SkipWithError("cloudline.so not active");
    return;
  }
  NAMI_INDEX* o = h->active[0]->object;
  auto perBar = [&](PriceStore* st) {
    if (!allocResults(h, st)) return 0.0;
    auto t0 = Clock::now();
    for (int i = 0; i < st->stockCount; ++i) o->calc_stock(&st->stocks[i], i);
    double s = since(t0);
    freeResults(h);
    return s / static_cast<double>(alignedBars(*st));
  };
  double a = 0, b = 0;
  for (auto _ : state) {
    a += perBar(&shortSeries.t->store);
    b += perBar(&longSeries.t->store);
  }
  state.counters["ns_per_bar_250"] = a / state.iterations() * 1e9;
  state.counters["ns_per_bar_1000"] = b / state.iterations() * 1e9;
  state.counters["long_over_short"] = a > 0 ? b / a : 0;
}
BENCHMARK(BM_CloudLinearInDays)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace candora

BENCHMARK_MAIN();
