// Reading a full-market store (5,500 stocks x 500 bars) against a plain
// sequential read of the same files' bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/data_folder.h"
#include "platform/ui.h"
#include "store/store_reader.h"
#include "store/store_writer.h"
#include "../tests/common/store_builder.h"

namespace {

using namespace candora;

class QuietMessages : public Messages {
 public:
  Answer show(const std::u16string&, const std::u16string&, Buttons) override { return Answer::kOk; }
};

std::string g_folder;
constexpr int kStocks = 5500;

void makeStoreOnce() {
  if (!g_folder.empty()) return;
  char tmpl[] = "/tmp/candora-bench-XXXXXX";
  g_folder = mkdtemp(tmpl);
  PriceStore store{};
  // 700 calendar days hold 500 weekdays.
  testing::makeEmptyStore(&store, {2006, 1, 2}, {2007, 12, 1}, kStocks);
  for (int i = 0; i < kStocks; ++i)
    testing::addWeekdayStock(&store, {1301 + i, u"銘柄", i % 3 ? u"東証1部" : u"東証2部"}, i);
  QuietMessages m;
  writeStoreFiles(&store, g_folder, StoreFormat::kBinary, store.firstDate, m);
  writeStoreFiles(&store, g_folder, StoreFormat::kText, store.firstDate, m);
  clearStore(&store);
}

size_t plainRead(const std::vector<std::string>& names) {
  static std::vector<char> buf(1 << 16);
  size_t total = 0;
  for (const auto& name : names) {
    int fd = open(joinPath(g_folder, name).c_str(), O_RDONLY);
    ssize_t n;
    while ((n = read(fd, buf.data(), buf.size())) > 0) total += static_cast<size_t>(n);
    close(fd);
  }
  return total;
}

void BM_PlainReadBinaryPair(benchmark::State& state) {
  makeStoreOnce();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead({"len.csv", "index_bin.csv", "value.bin"}));
}

void BM_PlainReadTextPair(benchmark::State& state) {
  makeStoreOnce();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead({"len.csv", "index.csv", "value.csv"}));
}

void readInto(benchmark::State& state, StoreFormat format) {
  makeStoreOnce();
  QuietMessages m;
  long long bars = 0;
  for (auto _ : state) {
    // The load allocates the store in a step of its own; this times the read.
    state.PauseTiming();
    PriceStore store{};
    testing::makeEmptyStore(&store, {2006, 1, 2}, {2007, 12, 1}, kStocks);
    state.ResumeTiming();
    int n = readStore(&store, g_folder, format, nullptr, m);
    if (n != kStocks) state.SkipWithError("read failed");
    for (int i = 0; i < store.stockCount; ++i) bars += store.stocks[i].bar_count;
    state.PauseTiming();
    clearStore(&store);
    state.ResumeTiming();
  }
  state.counters["bars/s"] = benchmark::Counter(static_cast<double>(bars), benchmark::Counter::kIsRate);
}

void BM_ReadBinaryStore(benchmark::State& state) { readInto(state, StoreFormat::kBinary); }
void BM_ReadTextStore(benchmark::State& state) { readInto(state, StoreFormat::kText); }

BENCHMARK(BM_PlainReadBinaryPair)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBinaryStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadTextPair)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTextStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  candora::bench::RatioReporter reporter({{"BM_ReadBinaryStore/real_time", "BM_PlainReadBinaryPair/real_time"},
                                          {"BM_ReadTextStore/real_time", "BM_PlainReadTextPair/real_time"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::string cmd = "rm -rf '" + g_folder + "'";
  if (!g_folder.empty() && std::system(cmd.c_str()) != 0) return 1;
  return 0;
}
