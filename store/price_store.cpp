/*
 * Maps the price store's large zeroed blocks, carves each stock record's bar, series and aligned
 * slices out of them, builds the day-by-day market calendar and offers linear lookups by code,
 * name and date. allocateStore maps every block, prefaults them through populateBlocks, then
 * points record i at offset i * dayCapacity in each block. clearStore undoes this: it gives split
 * stocks their raw bars back, frees working copies, split entries and list nodes, then unmaps
 * through freeBlocks. freeBlocks recomputes each mapping size from stockCapacity and dayCapacity,
 * so those fields must still hold their allocation values when it runs.
 */
#include "store/price_store.h"

#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/event.h"
#include "platform/parallel.h"
#include "store/ptr_list.h"

#include <algorithm>
#include <vector>

namespace candora {

// The names are indexed by step and repeat, so a name alone does not identify a step.
const char* const kIndicatorStepNames[kIndicatorSteps] = {
    "split_adjust", "unpack",       "average",      "average",     "average", "vol_average",
    "vol_average",  "vol_average",  "val1day_per",  "psyco",       "rsi"};

namespace {

// Blocks are mapped zeroed and populated at once: a load learns here, with
// the memory message, that the machine cannot hold the store (rather than
// being killed on first touch under overcommit), and the readers and the
// indicator pass then write to memory that is already there.
void* allocBlock(size_t bytes) {
  // mmap rejects a zero length, so one byte is mapped. freeBlock makes the same substitution so
  // that munmap's length matches.
  if (bytes == 0) bytes = 1;
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  // Huge pages: populating a full store in 4 KiB pages costs more faults
  // than reading it.
  if (bytes >= (2u << 20)) madvise(p, bytes, MADV_HUGEPAGE);
  return p;
}

struct BlockRange {
  char* start;
  size_t bytes;
};

// Backs every block with memory now, on all processors: a load learns here,
// with the memory message, that the machine cannot hold the store (rather
// than being killed on first touch under overcommit), and the kernel's
// zeroing of a few hundred megabytes is shared out like the indicator pass.
bool populateBlocks(const std::vector<BlockRange>& blocks) {
#ifdef MADV_POPULATE_WRITE
  size_t total = 0;
  for (const BlockRange& b : blocks) total += b.bytes;
  constexpr size_t kPage = 4096;
  // Below 16 MiB in total, one thread does all the prefaulting.
  const int n = total >= (size_t{16} << 20) ? processorCount() : 1;
  std::atomic<bool> failed{false};
  // Share t of every block, in whole pages.
  runOnThreads(n, [&](int t) {
    for (const BlockRange& b : blocks) {
      const size_t pages = (b.bytes + kPage - 1) / kPage;
      // Each block is split by page counts. For 10 pages and n = 4, threads get pages 0-2, 2-5,
      // 5-7 and 7-10. The end is clamped to b.bytes so a partial last page is not overrun.
      const size_t from = pages * static_cast<size_t>(t) / static_cast<size_t>(n) * kPage;
      const size_t to = std::min(b.bytes, pages * static_cast<size_t>(t + 1) / static_cast<size_t>(n) * kPage);
      // Only ENOMEM counts as failure. Other errors are ignored, leaving those pages to fault in
      // on first touch.
      if (from < to && madvise(b.start + from, to - from, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM)
        failed = true;
    }
  });
  return !failed;
#else
  (void)blocks;
  // Without MADV_POPULATE_WRITE the pages are backed on first touch instead.
  return true;
#endif
}

void freeBlock(void* p, size_t bytes) {
  if (p) munmap(p, bytes ? bytes : 1);
}

void freeBlocks(PriceStore* store) {
  // The sizes must equal those used at allocation, which is why allocateStore stores the
  // capacities before it maps anything.
  const size_t cap = static_cast<size_t>(store->stockCapacity);
  const size_t slots = cap * static_cast<size_t>(store->dayCapacity);
  freeBlock(store->stocks, sizeof(StockRecord) * cap);
  freeBlock(store->barBlock, sizeof(DailyBar) * slots);
  // freeBlock skips null pointers, so a partly allocated store frees cleanly.
  for (float*& b : store->seriesBlocks) {
    freeBlock(b, sizeof(float) * slots);
    b = nullptr;
  }
  freeBlock(store->alignedBarBlock, sizeof(DailyBar*) * slots);
  freeBlock(store->alignedDayBlock, sizeof(CalendarDay*) * slots);
  store->stocks = nullptr;
  store->barBlock = nullptr;
  store->alignedBarBlock = nullptr;
  store->alignedDayBlock = nullptr;
}

}  // namespace

// Slice pointers (bars, series, aligned) are left alone so the record stays usable in its slot.
void resetStockRecord(StockRecord* s) {
  s->code = 0;
  s->name[0] = 0;
  s->market = nullptr;
  s->raw_bars = nullptr;
  s->bar_count = 0;
  s->aligned_count = 0;
  s->mean_body = 0;
  s->splits = PtrList{};
  s->drawings = PtrList{};
}

bool allocateStore(PriceStore* store, int32_t calendarDays, int32_t expectedStocks) {
  if (calendarDays < 1) calendarDays = 1;
  if (expectedStocks < 0) expectedStocks = 0;
  // For example, 5500 expected stocks give 5564 slots, the extra 64 kept as spare records.
  const int32_t cap = expectedStocks + kSpareStocks;
  // For example, 30 calendar days give 4 * 5 + min(2, 5) = 22 bars per stock.
  const int32_t days = dayCapacityFor(calendarDays);
  const size_t slots = static_cast<size_t>(cap) * static_cast<size_t>(days);
  store->stockCapacity = cap;  // freeBlocks sizes the mappings from these
  store->dayCapacity = days;

  store->stocks = static_cast<StockRecord*>(allocBlock(sizeof(StockRecord) * cap));
  store->barBlock = static_cast<DailyBar*>(allocBlock(sizeof(DailyBar) * slots));
  // Allocation continues after a failure so that freeBlocks can release whichever blocks were
  // mapped.
  bool ok = store->stocks && store->barBlock;
  for (float*& b : store->seriesBlocks) {
    b = static_cast<float*>(allocBlock(sizeof(float) * slots));
    ok = ok && b;
  }
  store->alignedBarBlock = static_cast<DailyBar**>(allocBlock(sizeof(DailyBar*) * slots));
  store->alignedDayBlock = static_cast<CalendarDay**>(allocBlock(sizeof(CalendarDay*) * slots));
  ok = ok && store->alignedBarBlock && store->alignedDayBlock;
  if (ok) {
    std::vector<BlockRange> blocks = {
        {reinterpret_cast<char*>(store->stocks), sizeof(StockRecord) * cap},
        {reinterpret_cast<char*>(store->barBlock), sizeof(DailyBar) * slots},
        {reinterpret_cast<char*>(store->alignedBarBlock), sizeof(DailyBar*) * slots},
        {reinterpret_cast<char*>(store->alignedDayBlock), sizeof(CalendarDay*) * slots}};
    for (float* b : store->seriesBlocks) blocks.push_back({reinterpret_cast<char*>(b), sizeof(float) * slots});
    ok = populateBlocks(blocks);
  }
  // On any failure every mapped block is released and both capacities are zeroed, leaving an empty
  // store.
  if (!ok) {
    freeBlocks(store);
    store->stockCapacity = 0;
    store->dayCapacity = 0;
    return false;
  }
  store->calendarDays = calendarDays;
  store->stockCount = 0;
  for (int32_t i = 0; i < cap; ++i) {
    StockRecord* s = &store->stocks[i];
    // Record i owns elements i * days through i * days + days - 1 in every block, so a stock holds
    // at most dayCapacity bars.
    const size_t base = static_cast<size_t>(i) * days;
    resetStockRecord(s);
    s->bars = store->barBlock + base;
    s->ma5 = store->seriesBlocks[0] + base;
    s->ma25 = store->seriesBlocks[1] + base;
    s->ma75 = store->seriesBlocks[2] + base;
    s->vma5 = store->seriesBlocks[3] + base;
    s->vma25 = store->seriesBlocks[4] + base;
    s->vma75 = store->seriesBlocks[5] + base;
    s->psy12 = store->seriesBlocks[6] + base;
    s->rsi14 = store->seriesBlocks[7] + base;
    s->aligned_bars = store->alignedBarBlock + base;
    s->aligned_days = store->alignedDayBlock + base;
  }
  return true;
}

bool buildCalendar(PriceStore* store, StoreTime first, StoreTime last) {
  // A previous calendar is freed first, so calling this again replaces it.
  freeCalendar(store);
  int64_t span = dayNumber(last) - dayNumber(first);
  if (span < 0) span = 0;
  // Two more entries than the span: for first Jan 1 and last Jan 3, the span is 2 and the entries
  // run Jan 1 to Jan 4.
  const int32_t count = static_cast<int32_t>(span + 2);
  // calloc zeroes the array, and the trading flags are then explicitly set to 0.
  auto* days = static_cast<CalendarDay*>(std::calloc(count, sizeof(CalendarDay)));
  if (!days) return false;
  const CivilDate f = breakDown(first);
  const int64_t base = daysFromCivil(f.year, f.month, f.day);
  for (int32_t k = 0; k < count; ++k) {
    const CivilDate c = civilFromDays(base + k);
    CalendarDay* d = &days[k];
    d->year = static_cast<uint16_t>(c.year);
    d->month = static_cast<uint8_t>(c.month);
    d->day = static_cast<uint8_t>(c.day);
    d->time = makeStoreTime(c.year, c.month, c.day);
    d->trading = 0;
  }
  store->calendar.days = days;
  store->calendar.count = count;
  store->firstDate = first;
  store->lastDate = last;
  return true;
}

void freeCalendar(PriceStore* store) {
  std::free(store->calendar.days);
  store->calendar.days = nullptr;
  store->calendar.count = 0;
}

void freeSplitEntries(StockRecord* s) {
  ptrListClear(&s->splits, [](void* p) { std::free(p); });
}

void clearStore(PriceStore* store) {
  // The hook runs before the records and their drawing lists are torn down.
  if (store->dropDrawings) store->dropDrawings(store);
  // Split stocks first: their working copies were allocated apart from the
  // bar block, and their raw bars must be the bars again.
  for (PtrNode* n = store->splitStocks.head; n; n = n->next) {
    auto* s = static_cast<StockRecord*>(n->data);
    if (s->raw_bars) {
      std::free(s->bars);
      s->bars = s->raw_bars;
      s->raw_bars = nullptr;
    }
  }
  // Only the list nodes are freed; the records themselves stay in the stock block.
  ptrListClear(&store->splitStocks);
  if (store->stocks) {
    for (int32_t i = 0; i < store->stockCapacity; ++i) {
      StockRecord* s = &store->stocks[i];
      if (s->raw_bars) {  // a working copy outside the split list
        std::free(s->bars);
        s->bars = s->raw_bars;
        s->raw_bars = nullptr;
      }
      freeSplitEntries(s);
      ptrListClear(&s->drawings);
    }
  }
  // freeBlocks still needs the capacities, so they are zeroed only after it runs.
  freeBlocks(store);
  freeCalendar(store);
  store->stockCount = 0;
  store->stockCapacity = 0;
  store->dayCapacity = 0;
  store->calendarDays = 0;
  store->stats = StoreStatistics{};
}

CalendarDay* findCalendarDay(const PriceStore* store, int year, int month, int day) {
  if (!store->calendar.days || store->calendar.count <= 0) return nullptr;
  const CalendarDay& first = store->calendar.days[0];
  // The entry index is the day offset from the first entry, so the lookup is direct, not a search.
  const int64_t k =
      daysFromCivil(year, month, day) - daysFromCivil(first.year, first.month, first.day);
  if (k < 0 || k >= store->calendar.count) return nullptr;
  CalendarDay* d = &store->calendar.days[k];
  // A date such as 2008-02-30 lands on another day: it has no entry.
  if (d->year != year || d->month != month || d->day != day) return nullptr;
  return d;
}

int findStockByCode(const PriceStore* store, int32_t code) {
  // Only the first stockCount records are searched; spare slots are never matched.
  for (int i = 0; i < store->stockCount; ++i)
    if (store->stocks[i].code == code) return i;
  return -1;
}

int findStockByName(const PriceStore* store, std::u16string_view text) {
  // This is a substring match, so an empty text matches the first stock.
  for (int i = 0; i < store->stockCount; ++i)
    if (std::u16string_view(store->stocks[i].name).find(text) != std::u16string_view::npos)
      return i;
  return -1;
}

DailyBar* findBar(const StockRecord* s, int year, int month, int day) {
  if (year < 1 || year > 9999) return nullptr;  // no such bar, and the key would overflow
  const int key = dateKey(year, month, day);
  // The search runs from the newest bar, so if a day appears twice, the later array position wins.
  for (int i = s->bar_count - 1; i >= 0; --i) {
    const CalendarDay* d = s->bars[i].day;
    if (d && dateKey(d->year, d->month, d->day) == key) return &s->bars[i];
  }
  return nullptr;
}

// The result is the earliest such bar only when bars are in ascending date order, as prepareStock
// leaves them. Bars with no day are skipped.
int firstBarOnOrAfter(const StockRecord* s, StoreTime date) {
  const DayNumber want = dayNumber(date);
  for (int i = 0; i < s->bar_count; ++i)
    if (s->bars[i].day && dayNumber(s->bars[i].day->time) >= want) return i;
  return -1;
}

int lastBarOnOrBefore(const StockRecord* s, StoreTime date) {
  const DayNumber want = dayNumber(date);
  for (int i = s->bar_count - 1; i >= 0; --i)
    if (s->bars[i].day && dayNumber(s->bars[i].day->time) <= want) return i;
  return -1;
}

void setStockName(StockRecord* s, std::u16string_view text) {
  // The name is cut to 63 units. A 70-unit text keeps 63 units, with the terminator at index 63.
  const size_t n = text.size() < kNameUnits - 1 ? text.size() : kNameUnits - 1;
  std::memcpy(s->name, text.data(), n * sizeof(char16_t));
  s->name[n] = 0;
}

bool addSplitStock(PriceStore* store, StockRecord* s) {
  // A stock already in the list returns true without a second node; the check is a linear scan.
  if (ptrListContains(&store->splitStocks, s)) return true;
  return ptrListAppend(&store->splitStocks, s);
}

}  // namespace candora
