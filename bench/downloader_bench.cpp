// The parallel downloader against the simulator with 20 ms of latency per
// answer: 400 stocks over 68 days, one page each, on 1, 4 and 16 threads.
// Reports the speed-ups of the wall time and of the downloader's own
// statistics line, and the CPU time the hand-out loop spends per stock.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "net/downloader.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "store/index_codes.h"
#include "store/price_store.h"
#include "tests/net/sitesim_fixture.h"

namespace candora {
namespace {

// Number of ordinary stocks the simulator is started with; discoverCodes requires exactly this
// many.
constexpr int kStocks = 400;
const StoreTime kFrom = makeStoreTime(2008, 1, 7);
const StoreTime kTo = makeStoreTime(2008, 3, 14);  // one 68-day window

std::vector<int32_t> g_codes;  // the site's stock codes, zero-terminated
std::string g_host;

// CPU time summed over all threads of the process, worker threads included.
double processCpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU time of the calling thread only; measured around downloadPrices, it leaves out work done on
// other threads.
double threadCpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Sizes the store for every calendar day from kFrom to kTo inclusive, hence the +1, and builds its
// calendar over the same span; false if either step fails.
bool allocate(PriceStore* store, int expected) {
  return allocateStore(store, static_cast<int32_t>(dayNumber(kTo) - dayNumber(kFrom) + 1), expected) &&
         buildCalendar(store, kFrom, kTo);
}

// The codes the simulator serves, found by a quick scan of a latency-free copy.
bool discoverCodes() {
  testing::SiteSim sim;
  if (!sim.start({"--stocks", std::to_string(kStocks)})) return false;
  PriceStore store{};
  if (!allocate(&store, kFullMarketStocks)) return false;
  // Asks for the single day kTo only, which is enough to learn the codes.
  DownloadRequest req{0, kTo, kTo, 0, kFullMarketStocks};
  DownloaderEnv env;
  env.threads = 16;
  env.priceHost = sim.url();
  downloadPrices(&req, &store, nullptr, env);
  // Index codes are dropped, so g_codes holds only the ordinary stocks.
  for (int i = 0; i < store.stockCount; ++i)
    if (!isIndexCode(store.stocks[i].code)) g_codes.push_back(store.stocks[i].code);
  g_codes.push_back(0);
  clearStore(&store);
  // Succeeds only with exactly kStocks codes plus the terminating 0.
  return static_cast<int>(g_codes.size()) == kStocks + 1;
}

void BM_Download(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  double lineSpeedup = 0, cpuPerStock = 0, processPerStock = 0;
  std::string line;
  int stocks = 0;
  for (auto _ : state) {
    // Store allocation and setup are kept out of the timed span.
    state.PauseTiming();
    PriceStore store{};
    if (!allocate(&store, kStocks)) {
      state.SkipWithError("no memory");
      return;
    }
    DownloadRequest req{0, kFrom, kTo, 0, kStocks};
    DownloaderEnv env;
    env.threads = threads;
    env.priceHost = g_host;
    state.ResumeTiming();
    const double cpu0 = threadCpuSeconds(), all0 = processCpuSeconds();
    stocks = downloadPrices(&req, &store, g_codes.data(), env);
    // Divided by kStocks, not by the returned count, so a short download still reports per
    // requested stock.
    cpuPerStock = (threadCpuSeconds() - cpu0) / kStocks;
    processPerStock = (processCpuSeconds() - all0) / kStocks;
    // Parsing the statistics and freeing the store are not timed either.
    state.PauseTiming();
    line = toUtf8(env.statistics);
    // Takes the last marker; at + 4 skips its three characters and the space, and the characters
    // up to ')' are read as the number, so "高速化 3.85)" gives 3.85.
    const size_t at = env.statistics.rfind(u"高速化 ");
    if (at != std::u16string::npos) {
      std::string digits;
      for (size_t i = at + 4; i < env.statistics.size() && env.statistics[i] != u')'; ++i)
        digits += static_cast<char>(env.statistics[i]);
      lineSpeedup = std::atof(digits.c_str());
    }
    clearStore(&store);
    state.ResumeTiming();
  }
  // Counters and label hold the values of the last iteration, the only one, since Iterations(1) is
  // set.
  state.SetLabel(line);
  state.counters["stocks"] = stocks;
  state.counters["line_speedup"] = lineSpeedup;
  state.counters["handout_cpu_us_per_stock"] = cpuPerStock * 1e6;
  state.counters["process_cpu_us_per_stock"] = processPerStock * 1e6;
}

}  // namespace
}  // namespace candora

int main(int argc, char** argv) {
  using namespace candora;
  // Sets CANDORA_BIN_DIR to the program's folder only when it is unset, so a value already set
  // wins.
  if (!std::getenv("CANDORA_BIN_DIR")) setenv("CANDORA_BIN_DIR", programFolder().c_str(), 1);
  benchmark::Initialize(&argc, argv);
  // g_codes is filled before any benchmark runs, so every thread count downloads the same fixed
  // list.
  if (!discoverCodes()) {
    std::fprintf(stderr, "downloader_bench: the simulator did not serve %d stocks\n", kStocks);
    return 1;
  }
  testing::SiteSim sim;
  // The timed simulator serves the same number of stocks but adds 20 ms to each answer.
  if (!sim.start({"--stocks", std::to_string(kStocks), "--latency-ms", "20"})) {
    std::fprintf(stderr, "downloader_bench: cannot start candora-sitesim\n");
    return 1;
  }
  g_host = sim.url();
  // One registration per thread count, each run once and timed by wall clock in milliseconds.
  for (int threads : {1, 4, 16})
    benchmark::RegisterBenchmark("download/threads", BM_Download)
        ->Arg(threads)
        ->Iterations(1)
        ->Repetitions(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  // Each pair names two runs by their generated names for the reporter to compare: 1 thread
  // against 4, and 1 thread against 16.
  bench::RatioReporter reporter({
      {"download/threads/1/iterations:1/repeats:1/real_time", "download/threads/4/iterations:1/repeats:1/real_time"},
      {"download/threads/1/iterations:1/repeats:1/real_time", "download/threads/16/iterations:1/repeats:1/real_time"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
