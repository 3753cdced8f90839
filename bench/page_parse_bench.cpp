// Page reading costs: tokenizing and parsing price-history pages from memory
// (bytes per second on one core), against a plain byte scan of the same
// pages, and the simulator's own throughput over loopback with 16 clients.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "net/http_client.h"
#include "net/page_reader.h"
#include "net/price_history.h"
#include "platform/data_folder.h"
#include "store/price_store.h"

namespace {

using namespace candora;

// The simulator as a child process on a free port, for the whole run.
struct Simulator {
  // pid stays -1 unless fork succeeds, and the destructor signals only a positive pid.
  pid_t pid = -1;
  std::string host;
  // Starts the simulator with port 0, sends its stdout into a pipe and takes the port from the
  // first output it writes; if the pipe or the output fails, host stays empty and dependent
  // benchmarks skip or get no pages.
  Simulator() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string bin = joinPath(programFolder(), "candora-sitesim");
    pid = fork();
    if (pid == 0) {
      // In the child, stdout becomes the pipe's write end; execl returns only on failure, and
      // _exit then leaves without running the parent's exit handlers in the child.
      dup2(fds[1], 1);
      execl(bin.c_str(), bin.c_str(), "--port", "0", static_cast<char*>(nullptr));
      _exit(127);
    }
    // The parent closes its write end so the read returns end-of-file if the child exits without
    // writing.
    close(fds[1]);
    char line[256] = {};
    // Only this single read is searched, at most 255 bytes, leaving room for the terminating zero.
    const ssize_t got = read(fds[0], line, sizeof line - 1);
    close(fds[0]);
    const char* colon = got > 0 ? std::strrchr(line, ':') : nullptr;
    if (colon) host = std::string("http://127.0.0.1:") + std::to_string(std::atoi(colon + 1));
    // Keeps a client that honours no_proxy from sending loopback requests through a proxy.
    setenv("no_proxy", "127.0.0.1", 1);
  }
  ~Simulator() {
    // SIGTERM, then waitpid reaps the child so it does not outlive the run.
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Function-local static: the simulator starts on first use and is stopped when the program exits.
Simulator& simulator() {
  static Simulator s;
  return s;
}

// Forty 68-day price-history pages of different stocks, fetched once.
const std::vector<std::string>& pages() {
  static const std::vector<std::string> p = [] {
    std::vector<std::string> out;
    // Without a simulator the page list is empty, so the parsing benchmarks loop over nothing.
    if (simulator().host.empty()) return out;
    HttpClient* c = openWorkerClient(0);
    char url[kUrlUnits], buf[kChunkCapacity];
    for (int i = 0; i < 40; ++i) {
      // Stock codes step by 97: i = 0 gives 1301 and i = 39 gives 5084.
      priceHistoryUrl(url, sizeof url, simulator().host, makeStoreTime(2008, 1, 1),
                      makeStoreTime(2008, 3, 9), 1301 + i * 97);
      std::string page;
      if (HttpRequest* r = httpOpen(c, url)) {
        // Reads at most kChunkCapacity - 1 bytes per call until httpRead returns zero or less.
        for (int n; (n = httpRead(r, buf, kChunkCapacity - 1)) > 0;) page.append(buf, n);
        httpClose(r);
      }
      // A page is pushed even when httpOpen fails, as an empty string.
      out.push_back(page);
    }
    closeHttpClient(c);
    return out;
  }();
  return p;
}

// Sum of all page sizes, used to turn iterations into bytes per second.
int64_t totalBytes() {
  int64_t n = 0;
  for (const auto& p : pages()) n += static_cast<int64_t>(p.size());
  return n;
}

// The floor cost: touching every byte once and counting '<' characters.
void BM_ByteScan(benchmark::State& state) {
  for (auto _ : state) {
    size_t tags = 0;
    for (const auto& p : pages())
      for (char c : p) tags += c == '<';
    benchmark::DoNotOptimize(tags);
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_ByteScan);

void BM_Tokenize(benchmark::State& state) {
  char tok[kTokenBufferSize];
  char16_t wide[kConvertedUnits];
  for (auto _ : state) {
    for (const auto& p : pages()) {
      // Each page gets its own memory source and reader, destroyed before the next page.
      MemorySource src{p.data(), static_cast<int64_t>(p.size()), 0, 0};
      PageReader r;
      initPageReader(&r, readMemorySource, &src);
      // nextToken returns a negative value at the end; each token is converted to UTF-16 and kept
      // live.
      for (int n; (n = nextToken(tok, &r)) >= 0;) benchmark::DoNotOptimize(convertPageText(tok, n, wide));
      destroyPageReader(&r);
    }
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_Tokenize);

void BM_ParsePriceHistory(benchmark::State& state) {
  PriceStore store{};
  // One stock with room for 120 days and a calendar from December 2007 to March 2008, which covers
  // the pages' 1 January to 9 March window.
  allocateStore(&store, 120, 1);
  buildCalendar(&store, makeStoreTime(2007, 12, 1), makeStoreTime(2008, 3, 31));
  for (auto _ : state) {
    for (const auto& p : pages()) {
      StockRecord* s = &store.stocks[0];
      // The bar count and split entries are cleared before each page, so every parse starts on an
      // empty stock.
      s->bar_count = 0;
      freeSplitEntries(s);
      MemorySource src{p.data(), static_cast<int64_t>(p.size()), 0, 0};
      PageReader r;
      initPageReader(&r, readMemorySource, &src);
      benchmark::DoNotOptimize(parsePriceHistory(&r, &store, s));
      destroyPageReader(&r);
    }
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
  clearStore(&store);
}
BENCHMARK(BM_ParsePriceHistory);

// Pages per second fetched from the simulator by 16 concurrent clients (each
// request a 68-day window of another stock).
void BM_SimulatorPages(benchmark::State& state) {
  const std::string host = simulator().host;
  if (host.empty()) { state.SkipWithError("no simulator"); return; }
  // Client count comes from the registered argument, 1 or 16.
  const int kClients = static_cast<int>(state.range(0));
  constexpr int kPagesPerClient = 40;
  long pagesDone = 0;
  for (auto _ : state) {
    std::atomic<long> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kClients; ++t)
      threads.emplace_back([&, t] {
        HttpClient* c = openWorkerClient(t);
        char url[kUrlUnits], buf[kChunkCapacity];
        for (int i = 0; i < kPagesPerClient; ++i) {
          priceHistoryUrl(url, sizeof url, host, makeStoreTime(2008, 1, 1), makeStoreTime(2008, 3, 9),
                          1301 + ((t * kPagesPerClient + i) * 7) % 8000);
          if (HttpRequest* r = httpOpen(c, url)) {
            // The body is drained and discarded; only fetching is measured.
            while (httpRead(r, buf, kChunkCapacity - 1) > 0) {
            }
            httpClose(r);
            // Counts only requests that opened.
            ++done;
          }
        }
        closeHttpClient(c);
      });
    // Threads are created and joined inside the timed iteration, so their startup is part of the
    // time.
    for (auto& th : threads) th.join();
    pagesDone += done;
  }
  // kIsRate divides the total page count by the run's time, giving pages per second.
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pagesDone), benchmark::Counter::kIsRate);
}
// Real time, because the work runs on other threads than the timing one.
BENCHMARK(BM_SimulatorPages)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
