#include "store/prepare.h"

#include "platform/event.h"
#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace candora {

namespace {

int barKey(const DailyBar& b) { return dateKey(b.day->year, b.day->month, b.day->day); }

// Split entries without a day sort as the oldest: they can never match a bar.
int splitKey(const SplitEntry* e) {
  return e && e->day ? dateKey(e->day->year, e->day->month, e->day->day) : -1;
}

// Insertion sort of the list's data pointers, newest first. The lists hold a
// handful of entries; equal days keep their order so that the de-duplication
// of the pass drops the later one.
void sortSplitsNewestFirst(PtrList* list) {
  if (!list->head) return;
  for (PtrNode* n = list->head->next; n; n = n->next) {
    void* data = n->data;
    const int key = splitKey(static_cast<SplitEntry*>(data));
    PtrNode* m = n;
    while (m->prev && splitKey(static_cast<SplitEntry*>(m->prev->data)) < key) {
      m->data = m->prev->data;
      m = m->prev;
    }
    m->data = data;
  }
}

}  // namespace


int prepareStock(PriceStore* store, StockRecord* s) {
  int dropped = 0;
  if (s->bar_count < 0) s->bar_count = 0;
  // A slice holds dayCapacity bars; a working copy holds exactly bar_count.
  if (!s->raw_bars && s->bar_count > store->dayCapacity) {
    dropped += s->bar_count - store->dayCapacity;
    s->bar_count = store->dayCapacity;
  }
  // One pass over the bars (a full store does not fit in the caches): drop a
  // bar whose day is not a calendar entry (every later step follows bar.day
  // into the calendar), see whether the dates are already in order, add up
  // the bodies and mark the trading days; none of these depend on the order.
  int kept = 0;
  int prevKey = -1;
  bool sorted = true;
  double bodySum = 0;
  for (int i = 0; i < s->bar_count; ++i) {
    const DailyBar& b = s->bars[i];
    if (!inCalendar(store->calendar, b.day)) continue;
    const int key = barKey(b);
    if (key < prevKey) sorted = false;
    prevKey = key;
    const int64_t body = static_cast<int64_t>(b.open) - b.close;
    bodySum += static_cast<double>(body < 0 ? -body : body);
    std::atomic_ref<int32_t>(b.day->trading).store(1, std::memory_order_relaxed);
    if (kept != i) s->bars[kept] = b;
    ++kept;
  }
  dropped += s->bar_count - kept;
  s->bar_count = kept;
  if (!sorted) {
    const auto byKey = [](const DailyBar& a, const DailyBar& b) { return barKey(a) < barKey(b); };
    std::stable_sort(s->bars, s->bars + s->bar_count, byKey);
  }
  sortSplitsNewestFirst(&s->splits);
  // The mean of abs(open - close), accumulated in double and truncated.
  s->mean_body = kept > 0 ? static_cast<int32_t>(bodySum / kept) : 0;
  return dropped;
}

void prepareStocks(PriceStore* store) {
  if (!store->stocks) return;
  const int count = std::min(store->stockCount, store->stockCapacity);
  // Stocks are independent, so a full market is shared out over the
  // processors in contiguous ranges; the only shared writes are the trading
  // flags, which are set (never cleared) atomically.
  const int n = count >= 256 ? std::min(processorCount(), count / 128) : 1;
  runOnThreads(n, [store, count, n](int t) {
    int first, last;
    passRange(count, n, t, &first, &last);
    for (int i = first; i <= last; ++i) prepareStock(store, &store->stocks[i]);
  });
}

}  // namespace candora
