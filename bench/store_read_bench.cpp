// Reading a full-market store (5,500 stocks x 500 bars) against a plain
// sequential read of the same files' bytes, on every processor (as the
// program reads) and on one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_store.h"
#include "bench/ratio_reporter.h"
#include "store/store_reader.h"

namespace {

using namespace candora;
using bench::kBenchStocks;

std::string g_folder;

void makeStoreOnce() {
  if (g_folder.empty()) g_folder = bench::writeBenchStore({StoreFormat::kBinary, StoreFormat::kText});
}

size_t plainRead(const std::vector<std::string>& names) { return bench::plainRead(g_folder, names); }

void BM_PlainReadBinaryPair(benchmark::State& state) {
  makeStoreOnce();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead({"len.csv", "index_bin.csv", "value.bin"}));
}

// The same bytes read whole into memory (a fresh buffer each time, as a
// loader that keeps them would): the figure beside the cache-resident one.
void BM_PlainReadBinaryIntoMemory(benchmark::State& state) {
  makeStoreOnce();
  for (auto _ : state) {
    std::vector<std::string> files;
    for (const char* name : {"len.csv", "index_bin.csv", "value.bin"}) {
      const std::string path = joinPath(g_folder, name);
      FILE* fp = std::fopen(path.c_str(), "rb");
      if (!fp) continue;
      std::fseek(fp, 0, SEEK_END);
      std::string bytes(static_cast<size_t>(std::ftell(fp)), '\0');
      std::fseek(fp, 0, SEEK_SET);
      if (std::fread(bytes.data(), 1, bytes.size(), fp) != bytes.size()) state.SkipWithError("short read");
      std::fclose(fp);
      files.push_back(std::move(bytes));
    }
    benchmark::DoNotOptimize(files.data());
  }
}

void BM_PlainReadTextPair(benchmark::State& state) {
  makeStoreOnce();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead({"len.csv", "index.csv", "value.csv"}));
}

// threads 0 reads on every processor, as the program does.
void readInto(benchmark::State& state, StoreFormat format, int threads) {
  makeStoreOnce();
  bench::QuietMessages m;
  long long bars = 0;
  for (auto _ : state) {
    // The load allocates the store in a step of its own; this times the read.
    state.PauseTiming();
    PriceStore store{};
    testing::makeEmptyStore(&store, bench::kBenchFirst, bench::kBenchLast, kBenchStocks);
    state.ResumeTiming();
    int n = readStore(&store, g_folder, format, nullptr, m, nullptr, threads);
    if (n != kBenchStocks) state.SkipWithError("read failed");
    for (int i = 0; i < store.stockCount; ++i) bars += store.stocks[i].bar_count;
    state.PauseTiming();
    clearStore(&store);
    state.ResumeTiming();
  }
  state.counters["bars/s"] = benchmark::Counter(static_cast<double>(bars), benchmark::Counter::kIsRate);
}

void BM_ReadBinaryStore(benchmark::State& state) { readInto(state, StoreFormat::kBinary, 0); }
void BM_ReadBinaryStoreOneThread(benchmark::State& state) { readInto(state, StoreFormat::kBinary, 1); }
void BM_ReadTextStore(benchmark::State& state) { readInto(state, StoreFormat::kText, 0); }
void BM_ReadTextStoreOneThread(benchmark::State& state) { readInto(state, StoreFormat::kText, 1); }

BENCHMARK(BM_PlainReadBinaryPair)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadBinaryIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBinaryStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBinaryStoreOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadTextPair)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTextStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTextStoreOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  candora::bench::RatioReporter reporter({{"BM_ReadBinaryStore/real_time", "BM_PlainReadBinaryPair/real_time"},
                                          {"BM_ReadBinaryStore/real_time", "BM_PlainReadBinaryIntoMemory/real_time"},
                                          {"BM_ReadBinaryStoreOneThread/real_time", "BM_PlainReadBinaryPair/real_time"},
                                          {"BM_ReadTextStore/real_time", "BM_PlainReadTextPair/real_time"},
                                          {"BM_ReadTextStoreOneThread/real_time", "BM_PlainReadTextPair/real_time"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!g_folder.empty()) candora::bench::removeFolder(g_folder);
  return 0;
}
