// Small in-memory stores for the analysis tests and the pass benchmark. No
// gtest here, so the benchmark can build its market with the same code.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dates.h"
#include "store/price_store.h"
#include "store/ptr_list.h"

namespace candora::testing {

struct Ohlc {
  int32_t o, h, l, c;
};

// A store whose calendar starts on Monday 2024-01-01 and runs for
// calendarDays days. Bars are added by calendar index.
class TestStore {
 public:
  explicit TestStore(int calendarDays, int expectedStocks = 8, int firstYear = 2024) {
    ok_ = allocateStore(&store, calendarDays, expectedStocks);
    const StoreTime first = makeStoreTime(firstYear, 1, 1);
    ok_ = ok_ && buildCalendar(&store, first, first + int64_t(calendarDays - 1) * kSecondsPerDay);
  }
  ~TestStore() { clearStore(&store); }
  TestStore(const TestStore&) = delete;
  TestStore& operator=(const TestStore&) = delete;

  bool ok() const { return ok_; }
  CalendarDay* day(int k) { return &store.calendar.days[k]; }

  StockRecord* addStock(int32_t code) {
    StockRecord* s = &store.stocks[store.stockCount++];
    s->code = code;
    return s;
  }

  // Refuses (nullptr) a bar beyond the stock's slice.
  DailyBar* addBar(StockRecord* s, int dayIndex, Ohlc p, int32_t volume, int32_t adjusted) {
    if (s->bar_count >= store.dayCapacity) return nullptr;
    DailyBar* b = &s->bars[s->bar_count++];
    b->day = day(dayIndex);
    b->open = p.o;
    b->high = p.h;
    b->low = p.l;
    b->close = p.c;
    b->volume = volume;
    b->adjusted = adjusted;
    b->change = 0;
    return b;
  }
  DailyBar* addBar(StockRecord* s, int dayIndex, int32_t close, int32_t volume = 1000) {
    return addBar(s, dayIndex, {close, close, close, close}, volume, close);
  }

  SplitEntry* addSplit(StockRecord* s, int dayIndex, double before, double after) {
    auto* e = static_cast<SplitEntry*>(std::calloc(1, sizeof(SplitEntry)));
    e->day = day(dayIndex);
    e->before = before;
    e->after = after;
    ptrListAppend(&s->splits, e);
    addSplitStock(&store, s);
    return e;
  }

  // Calendar indices of the weekdays among the first `days` entries.
  std::vector<int> weekdays(int days) {
    std::vector<int> out;
    for (int k = 0; k < days && k < store.calendar.count; ++k)
      if (weekday(day(k)->time) != 0 && weekday(day(k)->time) != 6) out.push_back(k);
    return out;
  }

  PriceStore store{};

 private:
  bool ok_ = false;
};

// A deterministic market: `stocks` stocks over the weekdays of calendarDays
// days, with prices from a fixed linear congruential walk. Every seventh
// stock misses some trading days, every eleventh has a 1:2 split (and a
// duplicate entry on the same day), stock 5 starts late and, when
// withBadRecord, stock 3 has code 0.
inline void fillMarket(TestStore* t, int stocks, int calendarDays, bool withBadRecord) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xffff;
  };
  const std::vector<int> days = t->weekdays(calendarDays);
  for (int i = 0; i < stocks; ++i) {
    StockRecord* s = t->addStock(withBadRecord && i == 3 ? 0 : 1301 + i);
    int32_t price = 500 + static_cast<int32_t>(next() % 3000);
    const size_t start = i == 5 ? days.size() / 2 : 0;
    for (size_t d = start; d < days.size(); ++d) {
      if (i % 7 == 6 && next() % 10 == 0) continue;
      const int32_t move = static_cast<int32_t>(next() % 41) - 20;
      price = price + move > 10 ? price + move : price;
      const int32_t o = price - static_cast<int32_t>(next() % 15) + 7;
      const int32_t hi = (o > price ? o : price) + static_cast<int32_t>(next() % 10);
      const int32_t lo = (o < price ? o : price) - static_cast<int32_t>(next() % 10);
      t->addBar(s, days[d], {o, hi, lo, price}, 1000 + static_cast<int32_t>(next() % 50000),
                price);
    }
    if (i % 11 == 10 && s->bar_count > 40) {
      const int at = static_cast<int>(s->bars[s->bar_count / 2].day - t->day(0));
      t->addSplit(s, at, 1, 2);
      t->addSplit(s, at, 1, 3);
    }
  }
}

}  // namespace candora::testing
