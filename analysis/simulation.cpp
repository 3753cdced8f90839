/*
 * Back-tests the condition sets: every bar where a set passes becomes a trade at that bar's
 * adjusted price or the next bar's open. simulateStock does this for one stock; simulateMarket
 * splits the stock table over threads, each running simulateRange with its own ThreadTotals and
 * appending per-stock SimStockResult records to the shared summary under a lock, while the calling
 * thread drives progress and cancel. After the join the totals become means and intervals, and the
 * rest formats and sorts result rows.
 */
#include "analysis/simulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/event.h"
#include "platform/parallel.h"

namespace candora {

namespace {

std::u16string ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

std::u16string fmtInt(int64_t v) { return ascii(std::to_string(v).c_str()); }

std::u16string fmt1(double v) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return ascii(buf);
}

}  // namespace

// --- options ------------------------------------------------------------------

const char16_t* const kSimOptionLabels[kSimFlags] = {
    u"買い1(&1)", u"買い2(&2)", u"買い3(&3)", u"買い4(&4)", u"買い5(&5)",          u"売り1(&6)",
    u"売り2(&7)", u"売り3(&8)", u"売り4(&9)", u"売り5(&0)", u"翌日の始値で売買(&T)"};

bool simOptionAvailable(const ConditionSets& sets, const PluginHost* plugins, int flag) {
  // The next-open flag is always offered; any other flag only when it names an active set.
  if (flag == kNextOpenFlag) return true;
  return flag >= 0 && flag < kSets && setActive(sets, plugins, flag);
}

int readSimOptions(const std::string& path, SimOptions* out) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return 0;
  char buf[kSimFlags];
  // A short file sets only the flags it holds and leaves the rest of out as it was; any byte other
  // than 'F' reads as on.
  const size_t n = std::fread(buf, 1, kSimFlags, fp);
  std::fclose(fp);
  for (size_t k = 0; k < n; ++k) out->flag[k] = buf[k] != 'F';
  return 1;
}

bool writeSimOptions(const std::string& path, const SimOptions& o) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  char buf[kSimFlags];
  for (int k = 0; k < kSimFlags; ++k) buf[k] = o.flag[k] ? 'T' : 'F';
  const bool ok = std::fwrite(buf, 1, kSimFlags, fp) == kSimFlags;
  // Both the write count and fclose must succeed, since fclose flushes the buffered bytes.
  return std::fclose(fp) == 0 && ok;
}

// --- hits -----------------------------------------------------------------------

bool tradeOf(const StockRecord* s, int i, bool nextOpen, SimHit* out) {
  if (i < 0 || i >= s->bar_count) return false;
  // Same-day trades use adjusted; next-open trades use bar i + 1's open and fail on the last bar.
  if (!nextOpen) {
    *out = SimHit{s->bars[i].day, s->bars[i].adjusted};
    return true;
  }
  if (i + 1 >= s->bar_count) return false;
  *out = SimHit{s->bars[i + 1].day, s->bars[i + 1].open};
  return true;
}

std::u16string hitText(const SimHit& h) {
  char buf[64];
  if (h.day)
    std::snprintf(buf, sizeof buf, "%i %i/%i/%i", h.price, h.day->year, h.day->month, h.day->day);
  else
    std::snprintf(buf, sizeof buf, "%i", h.price);
  return ascii(buf);
}

int64_t storeSpanDays(const PriceStore* store) {
  // Days between the first and last stored dates; divided by hits it gives days per hit.
  return store ? dayNumber(store->lastDate) - dayNumber(store->firstDate) : 0;
}

std::vector<std::u16string> simSetRow(int set, int hits, double mean, int64_t span,
                                      const std::vector<SimHit>& list) {
  std::vector<std::u16string> row{set >= 0 && set < kSets ? kSetNames[set] : u""};
  if (hits <= 0) return row;
  row.push_back(fmtInt(hits));
  row.push_back(fmt1(mean));
  // E.g. a span of 730 days and 4 hits shows 182.5.
  row.push_back(fmt1(static_cast<double>(span) / hits));
  for (const SimHit& h : list) row.push_back(hitText(h));
  return row;
}

// --- one stock -------------------------------------------------------------------

int simulateStock(const ConditionSets& sets, const ScreenContext& ctx, int stockIndex, bool nextOpen,
                  SimStockRun* out) {
  *out = SimStockRun{};
  if (!ctx.store || ctx.store->stockCount <= 0 || stockIndex < 0 || stockIndex >= ctx.store->stockCount)
    return -1;
  out->stockIndex = stockIndex;
  out->span = storeSpanDays(ctx.store);
  // Plans are built once per call, so each bar skips the disabled slots.
  bool active[kSets];
  SetPlan plan[kSets];
  for (int set = 0; set < kSets; ++set) {
    active[set] = setActive(sets, ctx.plugins, set);
    planSet(sets, ctx.plugins, set, &plan[set]);
  }
  const StockRecord* s = &ctx.store->stocks[stockIndex];
  const StatementPeriod* latest = latestStatement(ctx.statements, stockIndex);
  int total = 0;
  for (int i = 0; i < s->bar_count; ++i) {
    DayView v;
    // One DayView per bar, shared by all sets, so candle classes are worked out once.
    if (!dayView(ctx, stockIndex, i, &v)) continue;
    for (int set = 0; set < kSets; ++set) {
      if (!active[set] || evaluatePlan(sets, ctx, plan[set], &v, latest) != 1) continue;
      SimHit h;
      // With nextOpen a pass on the last bar is not counted.
      if (!tradeOf(s, i, nextOpen, &h)) continue;
      ++out->hits[set];
      out->sum[set] += h.price;
      out->list[set].push_back(h);
      ++total;
    }
  }
  // total sums hits over all sets, so one bar can add several.
  return total;
}

std::vector<std::u16string> simStockColumns(const SimStockRun& run) {
  std::vector<std::u16string> cols{u"条件", u"回数", u"平均", u"日数"};
  int most = 0;
  // One numbered column per hit of the busiest set; hits of 3 and 5 give columns 1 to 5.
  for (int set = 0; set < kSets; ++set) most = std::max(most, run.hits[set]);
  for (int k = 1; k <= most; ++k) cols.push_back(fmtInt(k));
  return cols;
}

std::vector<std::u16string> simStockRow(const SimStockRun& run, int set) {
  if (set < 0 || set >= kSets) return {};
  const int h = run.hits[set];
  return simSetRow(set, h, h > 0 ? static_cast<double>(run.sum[set]) / h : 0, run.span, run.list[set]);
}

// --- whole market -------------------------------------------------------------------

std::u16string simBusyText(int threads) { return u" " + fmtInt(threads) + u"スレッドで計算中"; }

bool hasMaxMin(const SimStockResult& r) {
  bool buy = false, sell = false;
  // Sets 0 to 4 feed bestBuy and the rest bestSell; max-min needs a hit in each group.
  for (int set = 0; set < kSets; ++set) (set < 5 ? buy : sell) |= r.hits[set] > 0;
  return buy && sell;
}

void clearSimSummary(SimSummary* s) { *s = SimSummary{}; }

namespace {

// One thread's counters, added together after the join.
struct ThreadTotals {
  int64_t hits[kSets] = {};
  int64_t sum[kSets] = {};
  int32_t stocksWithHits[kSets] = {};
};

struct MarketRun {
  const ConditionSets* sets;
  const ScreenContext* ctx;
  bool take[kSets];  // flag on and set active
  SetPlan plan[kSets];
  bool nextOpen;
  std::mutex lock;   // the run's result list
  SimSummary* out;
  // Finished stocks, added by workers and read by the calling thread for progress.
  std::atomic<int> stocksDone{0};
  // Set by the calling thread on cancel; workers check it before each stock.
  std::atomic<bool> stop{false};
};

// The stock's market passes set's "上場" condition, compared by identity:
// both sides are interned names.
bool marketTakesPart(const EXTRA_STR_LIST* market, const char16_t* name) {
  // A disabled market condition admits every market. Pointer comparison means equal text stored
  // elsewhere does not match.
  if (!market || market->enabled != 1) return true;
  for (int k = 0; k < market->count(); ++k)
    if (market->at(k) == name) return true;
  return false;
}

void simulateRange(MarketRun* run, int first, int last, ThreadTotals* totals) {
  const ScreenContext& ctx = *run->ctx;
  for (int j = first; j <= last; ++j) {
    // Relaxed is enough: seeing the stop one stock late only delays the exit.
    if (run->stop.load(std::memory_order_relaxed)) return;
    const StockRecord* s = &ctx.store->stocks[j];
    const StatementPeriod* latest = latestStatement(ctx.statements, j);
    int64_t hits[kSets] = {}, sum[kSets] = {};
    SimStockResult* result = nullptr;
    int sets[kSets], count = 0;
    for (int set = 0; set < kSets; ++set)
      if (run->take[set] && marketTakesPart(run->sets->list(set, kSlotMarket), s->market)) sets[count++] = set;
    // Bars outside, sets inside: each set's hits still come in bar order,
    // and a bar's aligned index and candle classes are found once.
    for (int i = 0; i < s->bar_count && count > 0; ++i) {
      DayView v;
      if (!dayView(ctx, j, i, &v)) continue;
      for (int n = 0; n < count; ++n) {
        const int set = sets[n];
        if (evaluatePlan(*run->sets, ctx, run->plan[set], &v, latest) != 1) continue;
        SimHit h;
        if (!tradeOf(s, i, run->nextOpen, &h)) continue;
        // The record is made at the first hit, so stocks without hits leave no entry.
        if (!result) {
          auto r = std::make_unique<SimStockResult>();
          *r = SimStockResult{j, s->code, s, {}, {}, kNoBestSell, kNoBestBuy, {}};
          result = r.get();
          // The run's list is shared; the record itself is this thread's
          // alone until the join, so its hits need no lock.
          std::lock_guard<std::mutex> g(run->lock);
          run->out->stocks.push_back(std::move(r));
        }
        result->hitLists[set].push_back(h);
        ++hits[set];
        sum[set] += h.price;
      }
    }
    for (int set = 0; set < kSets; ++set) {
      totals->hits[set] += hits[set];
      totals->sum[set] += sum[set];
      if (hits[set] == 0) continue;
      // result is non-null here because a hit created it; e.g. 2 hits summing 2300 give a mean of
      // 1150.
      const double mean = static_cast<double>(sum[set]) / static_cast<double>(hits[set]);
      ++totals->stocksWithHits[set];
      result->hits[set] = static_cast<int32_t>(hits[set]);
      result->mean[set] = mean;
      // bestBuy is lowered by min over buy means and bestSell raised by max over sell means,
      // starting from their markers.
      if (set < 5)
        result->bestBuy = std::min(result->bestBuy, mean);
      else
        result->bestSell = std::max(result->bestSell, mean);
    }
    // Counted once the stock is finished, so progress never runs ahead of the work.
    run->stocksDone.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

int simulateMarket(const ConditionSets& sets, const ScreenContext& ctx, const SimOptions& options,
                   int threads, Progress* progress, SimSummary* out) {
  clearSimSummary(out);
  if (!ctx.store || ctx.store->stockCount <= 0) return 0;
  const int count = ctx.store->stockCount;
  // Zero or negative threads means one per processor; the result is kept in 1 to 64.
  const int n = std::clamp(threads > 0 ? threads : processorCount(), 1, 64);

  MarketRun run;
  run.sets = &sets;
  run.ctx = &ctx;
  run.out = out;
  run.nextOpen = options.flag[kNextOpenFlag];
  for (int set = 0; set < kSets; ++set) {
    run.take[set] = options.flag[set] && setActive(sets, ctx.plugins, set);
    planSet(sets, ctx.plugins, set, &run.plan[set]);
  }

  if (progress) {
    // Cancel is reset before opening so an earlier run's cancel does not stop this one.
    progress->resetCancel();
    progress->open(kSimBusyCaption);
    progress->setText(simBusyText(n));
    progress->setTotal(count);
  }
  std::vector<ThreadTotals> totals(n);
  std::vector<std::thread> pool;
  std::vector<int> unstarted;
  std::mutex endLock;
  std::condition_variable ended;
  // Threads started and not finished, guarded by endLock; raised before each thread starts so a
  // fast thread cannot take it below zero.
  int running = 0;
  auto share = [&](int t) {
    int first, last;
    passRange(count, n, t, &first, &last);
    simulateRange(&run, first, last, &totals[t]);
  };
  for (int t = 0; t < n; ++t) {
    try {
      {
        std::lock_guard<std::mutex> g(endLock);
        ++running;
      }
      pool.emplace_back([&, t] {
        share(t);
        std::lock_guard<std::mutex> g(endLock);
        --running;
        ended.notify_all();
      });
    } catch (const std::system_error&) {
      std::lock_guard<std::mutex> g(endLock);
      --running;
      unstarted.push_back(t);
    }
  }
  // The calling thread keeps the window alive: progress, events, cancel.
  int reported = 0;
  auto report = [&] {
    const int done = run.stocksDone.load(std::memory_order_relaxed);
    if (progress)
      for (; reported < done; ++reported) progress->step();
  };
  for (;;) {
    {
      std::unique_lock<std::mutex> g(endLock);
      // Wakes at least every 50 ms to report and pump events while workers run.
      if (ended.wait_for(g, std::chrono::milliseconds(50), [&] { return running == 0; })) break;
    }
    report();
    if (progress) {
      progress->pump();
      if (progress->cancelled()) run.stop.store(true);
    }
  }
  for (std::thread& th : pool) th.join();
  // Ranges of unstarted threads run here after the join, without pumping or cancel checks until
  // they end.
  for (int t : unstarted) share(t);
  report();
  if (progress) progress->close();

  // A cancel discards everything, records already added included, and returns -1.
  if (run.stop.load() || (progress && progress->cancelled())) {
    clearSimSummary(out);
    return -1;
  }
  // Threads append records in finishing order; sorting by stock index makes the list the same on
  // every run.
  std::sort(out->stocks.begin(), out->stocks.end(),
            [](const auto& a, const auto& b) { return a->stockIndex < b->stockIndex; });
  out->span = storeSpanDays(ctx.store);
  out->threads = n;
  for (const ThreadTotals& t : totals)
    for (int set = 0; set < kSets; ++set) {
      out->hits[set] += t.hits[set];
      out->sum[set] += t.sum[set];
      out->stocksWithHits[set] += t.stocksWithHits[set];
    }
  for (int set = 0; set < kSets; ++set) {
    if (out->hits[set] == 0) continue;
    const double h = static_cast<double>(out->hits[set]);
    out->mean[set] = static_cast<double>(out->sum[set]) / h;
    // Span times stocks with hits over hits; e.g. span 730, 10 stocks and 40 hits give 182.5.
    out->interval[set] = static_cast<double>(out->span) * out->stocksWithHits[set] / h;
  }
  out->done = true;
  // The number of stocks with at least one hit.
  return static_cast<int>(out->stocks.size());
}

// --- result tables ---------------------------------------------------------------------

std::vector<std::u16string> simSummaryColumns() { return {u"条件", u"回数", u"平均", u"日数"}; }

std::vector<std::u16string> simSummaryRow(const SimSummary& s, int set) {
  if (set < 0 || set >= kSets) return {};
  std::vector<std::u16string> row{kSetNames[set]};
  if (s.hits[set] > 0) {
    row.push_back(fmtInt(s.hits[set]));
    row.push_back(fmt1(s.mean[set]));
    row.push_back(fmt1(s.interval[set]));
  }
  return row;
}

std::vector<std::u16string> simResultColumns() {
  std::vector<std::u16string> cols{u"code", u"銘柄", u"max-min"};
  for (int set = 0; set < kSets; ++set) cols.push_back(kSetNames[set]);
  return cols;
}

std::vector<std::u16string> simResultRow(const SimStockResult& r) {
  std::vector<std::u16string> row{fmtInt(r.code), r.stock ? std::u16string(r.stock->name) : u"",
                                  hasMaxMin(r) ? fmt1(r.bestSell - r.bestBuy) : u""};
  for (int set = 0; set < kSets; ++set) row.push_back(r.hits[set] > 0 ? fmt1(r.mean[set]) : u"");
  return row;
}

std::vector<std::u16string> simDetailRow(const SimStockResult& r, int set, int64_t span) {
  if (set < 0 || set >= kSets) return {};
  return simSetRow(set, r.hits[set], r.mean[set], span, r.hitLists[set]);
}

namespace {

double sortValue(const SimStockResult& r, int column) {
  if (column == 0) return r.code;
  if (column == 2) return hasMaxMin(r) ? r.bestSell - r.bestBuy : 0;
  // Columns from 3 are the sets in order, as in simResultColumns.
  const int set = column - 3;
  return set >= 0 && set < kSets && r.hits[set] > 0 ? r.mean[set] : 0;
}

}  // namespace

void sortSimResults(std::vector<const SimStockResult*>* rows, SimSortState* state, int column) {
  if (column < 0 || column >= 3 + kSets) return;
  // Clicking the ascending column again turns it descending; any other click starts ascending.
  state->direction = state->column == column && state->direction == 1 ? 2 : 1;
  state->column = column;
  const bool ascending = state->direction == 1;
  auto less = [&](const SimStockResult* a, const SimStockResult* b) {
    int c;
    if (column == 1) {
      const std::u16string_view x(a->stock ? a->stock->name : u""), y(b->stock ? b->stock->name : u"");
      c = x < y ? -1 : y < x ? 1 : 0;
    } else {
      const double x = sortValue(*a, column), y = sortValue(*b, column);
      c = x < y ? -1 : y < x ? 1 : 0;
    }
    // Ties fall back to stock index in both directions, keeping a strict order for std::sort.
    if (c == 0) return a->stockIndex < b->stockIndex;
    return ascending ? c < 0 : c > 0;
  };
  std::sort(rows->begin(), rows->end(), less);
}

const SimStockResult* findSimResult(const SimSummary& s, int32_t code) {
  // The first record with the code wins.
  for (const auto& r : s.stocks)
    if (r->code == code) return r.get();
  return nullptr;
}

std::u16string stockNotFoundText(int32_t code) {
  return u"株コードが見つかりません[" + fmtInt(code) + u"]";
}

}  // namespace candora
