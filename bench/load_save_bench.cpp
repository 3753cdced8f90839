// The whole store load (read + preparation + indicator pass) against a plain
// read of the same bytes plus the indicator pass alone; and a save against a
// plain sequential write of the same bytes, fsyncs on both sides.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/indicator_pass.h"
#include "bench/bench_store.h"
#include "bench/ratio_reporter.h"
#include "platform/data_folder.h"
#include "platform/event.h"
#include "session/load_pipeline.h"
#include "store/save_store.h"
#include "store/store_writer.h"

namespace {

using namespace candora;
using bench::kBenchStocks;
using bench::QuietMessages;

// g_folder stays empty until makeStoreOnce runs and serves as its done flag; g_out receives the
// plain writes and the saves.
std::string g_folder, g_out;
// Both plain benchmarks cover exactly these four files: the plain read reads them, and the plain
// write copies their bytes from g_folder.
const char* const kFiles[] = {"len.csv", "index_bin.csv", "value.bin", "quick_bin.bin"};

// Every benchmark calls this first, so the store is written once per process and shared by all
// five.
void makeStoreOnce() {
  if (!g_folder.empty()) return;
  g_folder = bench::writeBenchStore({StoreFormat::kBinary}, 3);
  g_out = bench::makeTempFolder();
}

// Returns the count from loadStoredFolder; BM_StoreLoad treats anything other than kBenchStocks as
// a failed load.
int loadStored(PriceStore* store) {
  QuietMessages m;
  return loadStoredFolder(store, g_folder, StoreFormat::kBinary, nullptr, m);
}

size_t plainRead() { return bench::plainRead(g_folder, {std::begin(kFiles), std::end(kFiles)}); }

void BM_PlainRead(benchmark::State& state) {
  makeStoreOnce();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead());
}

// The store is loaded once, outside the loop, so only the repeated indicator pass on all
// processors is timed.
void BM_IndicatorPassAlone(benchmark::State& state) {
  makeStoreOnce();
  PriceStore store{};
  loadStored(&store);
  for (auto _ : state) runIndicatorPass(&store, processorCount(), nullptr, 0, nullptr);
  clearStore(&store);
}

void BM_StoreLoad(benchmark::State& state) {
  makeStoreOnce();
  for (auto _ : state) {
    PriceStore store{};
    if (loadStored(&store) != kBenchStocks) state.SkipWithError("load failed");
    // Freeing the store is excluded from the timing, so each iteration times only a load into a
    // fresh, empty store.
    state.PauseTiming();
    clearStore(&store);
    state.ResumeTiming();
  }
}

void BM_PlainWrite(benchmark::State& state) {
  makeStoreOnce();
  // The file bytes are read into memory before the loop, so only the writes and fsyncs are timed.
  std::vector<std::string> bytes;
  for (const char* name : kFiles) {
    std::string s;
    int fd = open(joinPath(g_folder, name).c_str(), O_RDONLY);
    char buf[1 << 16];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    close(fd);
    bytes.push_back(std::move(s));
  }
  for (auto _ : state) {
    for (size_t k = 0; k < bytes.size(); ++k) {
      int fd = open(joinPath(g_out, std::string("plain-") + kFiles[k]).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      for (size_t at = 0; at < bytes[k].size(); at += 1 << 16) {
        // Chunk size is the smaller of what remains and 65,536; a 150,000-byte file goes out as
        // 65,536, 65,536 and 18,928.
        size_t n = bytes[k].size() - at < (1u << 16) ? bytes[k].size() - at : 1u << 16;
        if (write(fd, bytes[k].data() + at, n) < 0) state.SkipWithError("write");
      }
      // fsync on each file so the plain side waits for the disk, as the save side does.
      fsync(fd);
      close(fd);
    }
  }
}

void BM_Save(benchmark::State& state) {
  makeStoreOnce();
  PriceStore store{};
  loadStored(&store);
  QuietMessages m;
  for (auto _ : state) {
    // A new SaveEnv and SaveRequest each iteration, aimed at g_out and starting from the store's
    // first date.
    SaveEnv env;
    env.messages = &m;
    env.dataFolder = g_out;
    SaveRequest req;
    req.first = store.firstDate;
    saveStore(&store, req, env);
  }
  clearStore(&store);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndicatorPassAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  candora::bench::RatioReporter reporter(
      std::vector<std::pair<std::string, std::string>>{{"BM_Save/real_time", "BM_PlainWrite/real_time"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The load ratio is printed here because its baseline is a sum of two results; seconds returns 0
  // for a missing name, and the print is skipped when that sum is not positive.
  const double read = reporter.seconds("BM_PlainRead/real_time");
  const double pass = reporter.seconds("BM_IndicatorPassAlone/real_time");
  const double load = reporter.seconds("BM_StoreLoad/real_time");
  if (read + pass > 0)
    std::printf("  store load / (plain read + indicator pass alone)        = %.2f\n", load / (read + pass));
  benchmark::Shutdown();
  // Both temporary folders are removed after the benchmarks finish.
  candora::bench::removeFolder(g_folder);
  candora::bench::removeFolder(g_out);
  return 0;
}
