// The price-history page parser on any bytes. Beyond "no crash": the page
// read whole and the page read in pieces of any size give the same result,
// and no bar lands outside the stock's slice or the calendar.
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "net/page_reader.h"
#include "net/price_history.h"
#include "store/price_store.h"
#include "store/ptr_list.h"

using namespace candora;

namespace {

// Built once on the first call and shared by every input, with two stock slots: one for the whole
// read and one for the piecewise read.
PriceStore* theStore() {
  static PriceStore* store = [] {
    auto* s = new PriceStore{};
    // A short calendar, so that pages easily run past the day capacity.
    const StoreTime a = makeStoreTime(2008, 1, 1), b = makeStoreTime(2008, 3, 31);
    // Adding 1 makes the range inclusive: 2008 is a leap year, so January to March gives 31 + 29 +
    // 31 = 91 days.
    if (!allocateStore(s, static_cast<int32_t>(dayNumber(b) - dayNumber(a) + 1), 2) || !buildCalendar(s, a, b))
      std::abort();
    return s;
  }();
  return store;
}

int parse(const uint8_t* data, size_t size, int step, StockRecord* target) {
  // Resetting and setting the code on every call means both reads of an input start from the same
  // record, whatever the previous input left behind.
  resetStockRecord(target);
  target->code = 7203;
  MemorySource src{reinterpret_cast<const char*>(data), static_cast<int64_t>(size), 0, step};
  PageReader r;
  if (!initPageReader(&r, readMemorySource, &src)) std::abort();
  const int rc = parsePriceHistory(&r, theStore(), target);
  destroyPageReader(&r);
  return rc;
}

// Bar counts are compared first, so the loop below indexes both bar arrays within range; each bar
// must also point into the calendar.
void checkSame(const PriceStore* store, const StockRecord* a, const StockRecord* b) {
  FUZZ_CHECK(a->bar_count == b->bar_count);
  FUZZ_CHECK(a->bar_count >= 0 && a->bar_count <= store->dayCapacity);
  for (int i = 0; i < a->bar_count; ++i) {
    const DailyBar &x = a->bars[i], &y = b->bars[i];
    FUZZ_CHECK(x.day == y.day);
    FUZZ_CHECK(x.day >= store->calendar.days && x.day < store->calendar.days + store->calendar.count);
    FUZZ_CHECK(x.open == y.open && x.high == y.high && x.low == y.low && x.close == y.close &&
               x.volume == y.volume && x.adjusted == y.adjusted);
  }
  FUZZ_CHECK(a->code == b->code);
  FUZZ_CHECK(a->market == b->market);
  FUZZ_CHECK(std::u16string_view(a->name) == std::u16string_view(b->name));
  // The split counts must match, so walking both lists in lockstep covers every entry of each.
  FUZZ_CHECK(a->splits.count == b->splits.count);
  const PtrNode *p = a->splits.head, *q = b->splits.head;
  for (; p && q; p = p->next, q = q->next) {
    const auto* e = static_cast<const SplitEntry*>(p->data);
    const auto* f = static_cast<const SplitEntry*>(q->data);
    FUZZ_CHECK(e->day == f->day && e->before == f->before && e->after == f->after);
    FUZZ_CHECK(e->before > 0 && e->after > 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PriceStore* store = theStore();
  StockRecord* whole = &store->stocks[0];
  StockRecord* pieces = &store->stocks[1];
  // The step comes from the last byte and ranges over 1 to 97; for example, a last byte of 200
  // gives 1 + 200 % 97 = 7. An empty input uses step 1.
  const int step = size ? 1 + data[size - 1] % 97 : 1;
  const int rcWhole = parse(data, size, 0, whole);
  const int rcPieces = parse(data, size, step, pieces);
  FUZZ_CHECK(rcWhole == rcPieces);
  checkSame(store, whole, pieces);
  // The stock slots are reused by the next input, so their split entries are released here.
  freeSplitEntries(whole);
  freeSplitEntries(pieces);
  return 0;
}
