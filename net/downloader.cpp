#include "net/downloader.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "net/price_history.h"
#include "net/progress_estimate.h"
#include "platform/codepage.h"
#include "platform/ui.h"
#include "store/index_codes.h"
#include "store/price_store.h"
#include "store/ptr_list.h"

namespace candora {
namespace {

// What the workers of one run share. Everything here but the constants is
// touched only under lock.
struct Run {
  PriceStore* store;
  DownloadRequest* request;
  std::string host;
  std::mutex lock;
  int32_t newLimit;  // new stocks go below this index; scratch records start here
  int attempts;
  int retryPauseMs;
  int32_t stored = 0, failed = 0, incomplete = 0, noStock = 0, added = 0, dropped = 0;
  int32_t failedInARow = 0;  // jobs in a row that got nothing; any answer resets it
  std::vector<MissedRange>* missed;
};

// A site that gave nothing for this many stocks in a row is taken to be
// down: the run stops handing out rather than asking every code of a scan
// (each page a few times) of a closed port.
constexpr int32_t kGiveUpAfterFailedStocks = 32;

struct FetchJob {
  Run* run;
  int32_t code;
  StoreTime from, to;
  StockRecord* scratch;  // this slot's own record beyond every stock
  int32_t index;         // table index, or -1 for a code not in the table
};

void emptyScratch(StockRecord* s) {
  freeSplitEntries(s);
  s->code = 0;
  s->name[0] = 0;
  s->market = nullptr;
  s->bar_count = 0;
}

// Moves src's split entries to the end of dst's list.
void spliceSplits(PtrList* dst, PtrList* src) {
  if (!src->head) return;
  if (!dst->head) {
    dst->head = src->head;
    dst->cursor = src->head;
  } else {
    dst->tail->next = src->head;
    src->head->prev = dst->tail;
  }
  dst->tail = src->tail;
  dst->count += src->count;
  *src = PtrList{};
}

// Copies a fetched scratch record into its table entry: identity, the new
// bars after the entry's own (never past the slice), and the split entries,
// which change owner. The scratch is left empty.
void mergeInto(StockRecord* target, StockRecord* scratch, int32_t dayCapacity) {
  target->code = scratch->code;
  if (scratch->name[0]) setStockName(target, scratch->name);
  if (scratch->market) target->market = scratch->market;
  const int32_t room = std::max(0, dayCapacity - target->bar_count);
  const int32_t n = std::min(scratch->bar_count, room);
  std::copy(scratch->bars, scratch->bars + n, target->bars + target->bar_count);
  target->bar_count += n;
  spliceSplits(&target->splits, &scratch->splits);
  emptyScratch(scratch);
}

// Drops the scratch bars whose day target already holds: a later load that
// fetches a stock's missed days again may be given days around them that
// the stock has. Only this job touches an existing stock's record.
void dropKnownDays(const PriceStore* store, const StockRecord* target, StockRecord* scratch) {
  if (target->bar_count <= 0 || scratch->bar_count <= 0) return;
  const MarketCalendar& cal = store->calendar;
  std::vector<uint8_t> held(static_cast<size_t>(cal.count), 0);
  auto slot = [&cal](const CalendarDay* d) -> ptrdiff_t {
    const ptrdiff_t k = d ? d - cal.days : -1;
    return k >= 0 && k < cal.count ? k : -1;
  };
  for (int32_t i = 0; i < target->bar_count; ++i)
    if (const ptrdiff_t k = slot(target->bars[i].day); k >= 0) held[static_cast<size_t>(k)] = 1;
  int32_t kept = 0;
  for (int32_t i = 0; i < scratch->bar_count; ++i) {
    const ptrdiff_t k = slot(scratch->bars[i].day);
    if (k >= 0 && held[static_cast<size_t>(k)]) continue;
    scratch->bars[kept++] = scratch->bars[i];
  }
  scratch->bar_count = kept;
}

void fetchWorker(void* p, HttpClient* client) {
  auto* job = static_cast<FetchJob*>(p);
  Run* run = job->run;
  StockRecord* s = job->scratch;
  emptyScratch(s);
  s->code = job->code;  // a page without a code position keeps it
  WindowResult w;
  fetchPriceHistoryWindows(client, run->host, job->from, job->to, run->store, s, job->code,
                           run->attempts, run->retryPauseMs, &w);
  if (w.read > 0 && job->index >= 0) dropKnownDays(run->store, &run->store->stocks[job->index], s);
  std::lock_guard<std::mutex> lock(run->lock);
  if (w.read == 0) {
    emptyScratch(s);
    if (w.failed > 0) {
      run->failed++;
      run->failedInARow++;
      addMissed(run->missed, job->code, job->from, job->to);
    } else {
      run->noStock++;  // the site does not list the code
      run->failedInARow = 0;
    }
    return;
  }
  run->failedInARow = 0;
  if (w.failed > 0) {
    // The windows read stay; the days of the others are fetched by a later load.
    run->incomplete++;
    addMissed(run->missed, job->code, w.missedFirst, w.missedLast);
  }
  StockRecord* target;
  if (job->index >= 0) {
    target = &run->store->stocks[job->index];
  } else {
    if (run->request->stockCount >= run->newLimit) {
      emptyScratch(s);
      run->dropped++;
      return;
    }
    target = &run->store->stocks[run->request->stockCount];
    freeSplitEntries(target);
    target->bar_count = 0;
    target->raw_bars = nullptr;
  }
  mergeInto(target, s, run->store->dayCapacity);
  if (job->index < 0) {
    // The entry is complete before the count makes it visible.
    run->request->stockCount++;
    run->added++;
  }
  if (target->splits.count > 0) addSplitStock(run->store, target);
  run->stored++;
}

std::u16string searchText(int32_t code, const char16_t* name) {
  char buf[64];
  if (!name) {
    std::snprintf(buf, sizeof buf, "インタネット検索中 %i", code);
    return fromUtf8(buf);
  }
  std::snprintf(buf, sizeof buf, "インタネット検索中 %i:", code);
  return fromUtf8(buf) + std::u16string(name);
}

// The codes of a scan: 1300-9999, then the index codes.
int32_t scanCode(int k) {
  const int stocks = kLastScanCode - kFirstScanCode + 1;
  if (k < stocks) return kFirstScanCode + k;
  k -= stocks;
  return k < kIndexCodeCount ? kIndexCodes[k] : 0;
}

}  // namespace

int downloadPrices(DownloadRequest* request, PriceStore* store, const int32_t* codes,
                   DownloaderEnv& env) {
  NullProgress nullProgress;
  Progress* progress = env.progress ? env.progress : &nullProgress;
  const bool refresh = request->refresh != 0;
  env.statistics.clear();
  env.handedOut = env.stored = env.failed = env.incomplete = env.noStock = env.added = env.dropped = 0;

  // Scratch records sit after every stock the table may hold in this run and
  // inside its capacity, whatever the caller's expected count says.
  int threads = validThreadCount(env.threads);
  const int32_t cap = store->stockCapacity;
  int32_t scratchBase = std::min(request->expected, cap - threads);
  scratchBase = std::max(scratchBase, request->stockCount);
  while (threads > 1 && scratchBase + threads > cap) threads /= 2;
  if (!store->stocks || scratchBase + threads > cap) {
    store->stockCount = request->stockCount;
    return request->stockCount;  // no room for a scratch record: nothing can be fetched
  }

  Run run;
  run.store = store;
  run.request = request;
  run.host = env.priceHost;
  run.newLimit = std::min<int32_t>(kFullMarketStocks, scratchBase);
  run.attempts = env.attempts;
  run.retryPauseMs = env.retryPauseMs;
  run.missed = &env.missed;

  const int refreshCount = request->stockCount;
  int listLength = 0;
  if (codes)
    while (codes[listLength]) ++listLength;
  const int items = refresh ? refreshCount
                    : codes ? listLength
                            : (kLastScanCode - kFirstScanCode + 1) + kIndexCodeCount;

  progress->setSubText(u"");
  progress->enableCancel(true);
  progress->setTotal(refresh ? refreshCount : codes ? request->expected : kScanProgressTotal);

  WorkerPool pool;
  if (!openWorkerPool(&pool, threads, fetchWorker, env.useTimeouts ? &env.timeouts : nullptr,
                      env.clock)) {
    progress->enableCancel(false);
    store->stockCount = request->stockCount;
    return request->stockCount;
  }
  // Every transfer watches the cancel flag, so a cancel does not wait for
  // the slowest page of the running jobs.
  for (int i = 0; i < pool.slotCount; ++i) setHttpCancel(pool.slots[i].client, progress);
  FetchJob jobs[kMaxWorkerSlots];
  // A code listed twice is fetched once: two jobs on one record would race
  // and a new code would be appended twice.
  std::vector<uint8_t> handed(kCodeSlots, 0);
  bool cancelled = false;
  int stoppedAt = items;  // the first item not handed out after giving up

  for (int k = 0; k < items; ++k) {
    progress->pump();
    if (progress->cancelled()) {
      cancelled = true;
      break;
    }
    {
      std::lock_guard<std::mutex> lock(run.lock);
      if (run.failedInARow >= kGiveUpAfterFailedStocks) {
        stoppedAt = k;
        break;
      }
    }
    int32_t code;
    int32_t index;
    std::u16string text;
    {
      std::lock_guard<std::mutex> lock(run.lock);
      if (refresh) {
        index = k;
        code = store->stocks[k].code;
      } else {
        code = codes ? codes[k] : scanCode(k);
        index = -1;
        for (int32_t i = 0; i < request->stockCount; ++i)
          if (store->stocks[i].code == code) {
            index = i;
            break;
          }
      }
      text = searchText(code, index >= 0 ? store->stocks[index].name : nullptr);
    }
    const int slotOfCode = codeSlot(code);
    if (code <= 0 || (slotOfCode >= 0 && handed[slotOfCode])) {
      progress->step();
      continue;
    }
    if (slotOfCode >= 0) handed[slotOfCode] = 1;
    progress->setText(text);

    WorkerSlot* slot = acquireSlot(&pool, progress);
    if (!slot) {
      cancelled = true;
      break;
    }
    FetchJob* job = &jobs[slot->index];
    *job = FetchJob{&run, code, request->from, request->to,
                    &store->stocks[scratchBase + slot->index], index};
    startJob(&pool, slot, job);
    env.handedOut++;
    progress->step();

    const PoolTotals t = poolTotals(&pool);
    env.statistics = statisticsLine(
        threads, refresh,
        throughputFigures(refresh ? t.finished : env.handedOut, t.busyMs, pool.clock() - pool.startMs));
    progress->setSubText(env.statistics);
  }

  drainPool(&pool, progress);
  // The stocks not asked for after giving up lack the whole range too. A
  // scan's remaining codes are not known to be stocks at all.
  if (refresh || codes)
    for (int k = stoppedAt; k < items; ++k) {
      const int32_t code = refresh ? store->stocks[k].code : codes[k];
      const int slotOfCode = codeSlot(code);
      if (code <= 0 || (slotOfCode >= 0 && handed[slotOfCode])) continue;
      if (slotOfCode >= 0) handed[slotOfCode] = 1;
      addMissed(&env.missed, code, request->from, request->to);
      run.failed++;
    }
  const PoolTotals t = poolTotals(&pool);
  env.statistics = statisticsLine(
      threads, refresh,
      throughputFigures(refresh ? t.finished : env.handedOut, t.busyMs, pool.clock() - pool.startMs));
  closeWorkerPool(&pool);
  progress->enableCancel(false);

  env.stored = run.stored;
  env.failed = run.failed;
  env.incomplete = run.incomplete;
  env.noStock = run.noStock;
  env.added = run.added;
  env.dropped = run.dropped;
  store->stockCount = request->stockCount;
  if (cancelled || progress->cancelled()) {
    store->unsaved = 0;
    return kDownloadCancelled;
  }
  progress->setSubText(env.statistics);
  // A site that answers nothing must not look like one with nothing new.
  if (run.stored == 0 && run.failed > 0) return kDownloadNothingUpdated;
  return request->stockCount;
}

std::u16string incompleteStocksText(const std::vector<MissedRange>& missed) {
  if (missed.empty()) return {};
  char head[160];
  std::snprintf(head, sizeof head,
                "%zu銘柄の株価を最新にできませんでした。足りない日は次回の読み込みで取得します。\n",
                missed.size());
  std::string text = head;
  for (size_t i = 0; i < missed.size(); ++i) {
    text += i ? " " : "";
    text += std::to_string(missed[i].code);
  }
  return fromUtf8(text);
}

DownloadFn makeDownloadFn(DownloaderEnv& env) {
  return [&env](PriceStore* store, DownloadRequest* request, const int32_t* codes) {
    return downloadPrices(request, store, codes, env);
  };
}

}  // namespace candora
