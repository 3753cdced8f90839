// Builds small stores in memory for tests and benchmarks: weekday trading,
// deterministic prices.
#pragma once

#include <cstdint>
#include <string>

#include "store/market_names.h"
#include "store/price_store.h"

namespace candora::testing {

struct BuiltStock {
  int32_t code;
  std::u16string name;
  std::u16string market;
};

// Allocates store for [first, last] and expected stocks and builds the calendar.
inline bool makeEmptyStore(PriceStore* store, CivilDate first, CivilDate last, int expected) {
  const StoreTime f = makeStoreTime(first.year, first.month, first.day);
  const StoreTime l = makeStoreTime(last.year, last.month, last.day);
  const int32_t days = static_cast<int32_t>(dayNumber(l) - dayNumber(f) + 1);
  return allocateStore(store, days, expected) && buildCalendar(store, f, l);
}

// Appends a stock with a bar on every weekday of the calendar up to the last
// date (skipping every skipEvery-th weekday when given), prices from seed.
inline StockRecord* addWeekdayStock(PriceStore* store, const BuiltStock& spec, int seed,
                                    int skipEvery = 0) {
  StockRecord* s = &store->stocks[store->stockCount++];
  resetStockRecord(s);
  s->code = spec.code;
  setStockName(s, spec.name);
  s->market = internMarketName(spec.market);
  uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + 12345u;
  int price = 500 + seed % 2000;
  int weekdayIndex = 0;
  for (int k = 0; k + 1 < store->calendar.count && s->bar_count < store->dayCapacity; ++k) {
    CalendarDay* d = &store->calendar.days[k];
    const int wd = weekday(d->time);
    if (wd == 0 || wd == 6) continue;
    ++weekdayIndex;
    if (skipEvery > 0 && weekdayIndex % skipEvery == 0) continue;
    x = x * 1103515245u + 12345u;
    const int move = static_cast<int>((x >> 16) % 21) - 10;
    price = price + move > 10 ? price + move : 10;
    DailyBar* b = &s->bars[s->bar_count++];
    b->day = d;
    b->open = price - move / 2;
    b->close = price;
    b->high = (b->open > b->close ? b->open : b->close) + static_cast<int>((x >> 8) % 7);
    b->low = (b->open < b->close ? b->open : b->close) - static_cast<int>((x >> 4) % 7);
    b->volume = 1000 + static_cast<int>((x >> 3) % 100000);
    b->adjusted = price;
    b->change = kNoChange;
  }
  return s;
}

}  // namespace candora::testing
