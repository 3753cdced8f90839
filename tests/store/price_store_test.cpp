/*
 * Checks the in-memory price store: how many day slots a date range gets, how allocateStore lays
 * out each stock's slices, calendar, stock and bar lookups, index code slots, pooled market names,
 * what clearStore releases, and the PtrList list the store uses. Most cases build a store with
 * makeEmptyStore and addWeekdayStock. Every case that allocates ends with clearStore, so leak
 * checking sees everything freed.
 */
#include "store/price_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "common/store_builder.h"
#include "store/index_codes.h"
#include "store/market_names.h"
#include "store/ptr_list.h"

namespace candora {
namespace {

using testing::addWeekdayStock;
using testing::makeEmptyStore;

// The capacity follows weekdays, not days. 7 days give 5, 8 give 6, 12 give 10, and 365 days (52
// weeks and one day) give 52*5+1 = 261, so a whole week always adds 5.
TEST(PriceStore, DayCapacity) {
  struct Case { int days; int capacity; };
  for (const Case c : {Case{7, 5}, Case{1, 1}, Case{5, 5}, Case{6, 5}, Case{8, 6}, Case{14, 10},
                       Case{12, 10}, Case{365, 261}})
    EXPECT_EQ(dayCapacityFor(c.days), c.capacity) << c.days;
}

// Every start weekday and length up to a few weeks: the bound holds the
// range's weekdays, whichever day it starts on.
TEST(PriceStore, DayCapacityHoldsEveryWeekdayOfTheRange) {
  // Day index 0 to 4 of (start+k)%7 counts as a weekday. For example, start 5 with 3 days covers
  // 5, 6 and 0, which is one weekday.
  for (int start = 0; start < 7; ++start)
    for (int days = 1; days <= 40; ++days) {
      int weekdays = 0;
      for (int k = 0; k < days; ++k) weekdays += (start + k) % 7 < 5;
      EXPECT_GE(dayCapacityFor(days), weekdays) << start << " " << days;
    }
}

// The stock capacity is the requested count plus kSpareStocks, and every record starts empty.
TEST(PriceStore, AllocatesDisjointSlicesAndEmptyRecords) {
  PriceStore store{};
  ASSERT_TRUE(allocateStore(&store, 30, 3));
  EXPECT_EQ(store.stockCapacity, 3 + kSpareStocks);
  EXPECT_EQ(store.dayCapacity, dayCapacityFor(30));
  for (int i = 0; i < store.stockCapacity; ++i) {
    const StockRecord& s = store.stocks[i];
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.bar_count, 0);
    EXPECT_EQ(s.raw_bars, nullptr);
    EXPECT_EQ(s.splits.count, 0);
    if (i > 0) {
      // Each per-stock pointer sits exactly dayCapacity entries after its neighbour's, so the
      // slices of neighbouring stocks in the shared arrays touch but never overlap.
      EXPECT_EQ(s.bars - store.stocks[i - 1].bars, store.dayCapacity);
      EXPECT_EQ(s.rsi14 - store.stocks[i - 1].rsi14, store.dayCapacity);
      EXPECT_EQ(s.aligned_days - store.stocks[i - 1].aligned_days, store.dayCapacity);
    }
  }
  // clearStore also nulls the stocks pointer, so a second clear or a fresh allocate starts from
  // nothing.
  clearStore(&store);
  EXPECT_EQ(store.stocks, nullptr);
}

// 2008 is a leap year: 25 to 29 February is 5 days and 1 to 3 March is 3 more, giving 8. The
// calendar keeps one extra entry for 4 March.
TEST(PriceStore, CalendarCoversFirstToDayAfterLast) {
  PriceStore store{};
  ASSERT_TRUE(makeEmptyStore(&store, {2008, 2, 25}, {2008, 3, 3}, 1));
  EXPECT_EQ(store.calendar.count, 8 + 1);  // 8 days, plus the day after
  const CalendarDay* d = findCalendarDay(&store, 2008, 2, 29);
  ASSERT_NE(d, nullptr);
  // 25 February is index 0, so 29 February lands at 4.
  EXPECT_EQ(d - store.calendar.days, 4);
  // An empty store marks no day as trading until bars set it.
  EXPECT_EQ(d->trading, 0);
  EXPECT_EQ(findCalendarDay(&store, 2008, 3, 4), &store.calendar.days[8]);  // the day after last
  EXPECT_EQ(findCalendarDay(&store, 2008, 3, 5), nullptr);
  // Dates before the first day, past the extra day, or impossible (30 February) all give nullptr.
  EXPECT_EQ(findCalendarDay(&store, 2008, 2, 24), nullptr);
  EXPECT_EQ(findCalendarDay(&store, 2008, 2, 30), nullptr);
  clearStore(&store);
}

// Stock lookups return the stock's index, or -1 when it is absent. A name lookup matches part of
// the name, so the second stock is found by the last two characters of its name.
TEST(PriceStore, Lookups) {
  PriceStore store{};
  ASSERT_TRUE(makeEmptyStore(&store, {2008, 1, 1}, {2008, 1, 31}, 3));
  addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 1);
  addWeekdayStock(&store, {998407, u"日経平均", u"指数"}, 2);
  EXPECT_EQ(findStockByCode(&store, 998407), 1);
  EXPECT_EQ(findStockByCode(&store, 1302), -1);
  EXPECT_EQ(findStockByName(&store, u"平均"), 1);
  EXPECT_EQ(findStockByName(&store, u"無い"), -1);
  const StockRecord* s = &store.stocks[0];
  ASSERT_NE(findBar(s, 2008, 1, 4), nullptr);
  EXPECT_EQ(findBar(s, 2008, 1, 5), nullptr);  // a Saturday
  // 5 January 2008 is a Saturday and the weekday stock has no weekend bars, so searching forward
  // from it lands on Monday's bar. Searching before the first bar or after the last bar gives -1.
  EXPECT_EQ(firstBarOnOrAfter(s, makeStoreTime(2008, 1, 5)), firstBarOnOrAfter(s, makeStoreTime(2008, 1, 7)));
  EXPECT_EQ(lastBarOnOrBefore(s, makeStoreTime(2007, 12, 31)), -1);
  EXPECT_EQ(firstBarOnOrAfter(s, makeStoreTime(2008, 2, 1)), -1);
  clearStore(&store);
}

// Codes below 10000 are their own slot. The listed index codes take fixed slots from 10000 up. Any
// other code gets -1.
TEST(PriceStore, IndexCodeSlots) {
  EXPECT_EQ(codeSlot(998405), 10000);
  EXPECT_EQ(codeSlot(998407), 10001);
  EXPECT_EQ(codeSlot(23337), 10002);
  EXPECT_EQ(codeSlot(5040469), 10004);
  EXPECT_EQ(codeSlot(9999), 9999);
  EXPECT_EQ(codeSlot(12345), -1);
}

// Equal text always comes back as the same pointer, whether it is passed as a literal or as a
// std::u16string, so markets can be compared by pointer. Empty text is the same entry as "ETF &
// REIT".
TEST(PriceStore, MarketNamesArePooledAndEmptyIsEtfReit) {
  const char16_t* a = internMarketName(u"東証1部");
  const char16_t* b = internMarketName(std::u16string(u"東証1部"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::u16string(internMarketName(u"")), u"ETF & REIT");
  EXPECT_EQ(internMarketName(u""), internMarketName(u"ETF & REIT"));
}

// The stock's bars point to a malloc'd copy while raw_bars keeps the slice in the store's shared
// array. clearStore must free the copy and the split entries and leave the slice. Adding the stock
// twice keeps one entry, so its data is not freed twice.
TEST(PriceStore, ClearGivesSplitStocksTheirRawBarsBack) {
  PriceStore store{};
  ASSERT_TRUE(makeEmptyStore(&store, {2008, 1, 1}, {2008, 1, 31}, 2));
  StockRecord* s = addWeekdayStock(&store, {1301, u"a", u"m"}, 1);
  DailyBar* slice = s->bars;
  // A working copy as the indicator pass makes it.
  auto* copy = static_cast<DailyBar*>(std::malloc(sizeof(DailyBar) * s->bar_count));
  std::memcpy(copy, s->bars, sizeof(DailyBar) * s->bar_count);
  s->raw_bars = s->bars;
  s->bars = copy;
  auto* e = static_cast<SplitEntry*>(std::calloc(1, sizeof(SplitEntry)));
  ptrListAppend(&s->splits, e);
  ASSERT_TRUE(addSplitStock(&store, s));
  ASSERT_TRUE(addSplitStock(&store, s));  // no duplicate
  EXPECT_EQ(store.splitStocks.count, 1);
  (void)slice;
  clearStore(&store);  // LeakSanitizer checks that the copy and the entry were freed, once
  EXPECT_EQ(store.stocks, nullptr);
  EXPECT_EQ(store.splitStocks.count, 0);
  EXPECT_EQ(store.stockCount, 0);
}

// Nodes keep append order. Rewind followed by next walks them, and next gives nullptr at the end.
TEST(PtrListTest, AppendIterateRemove) {
  PtrList list{};
  int a = 1, b = 2, c = 3;
  for (int* p : {&a, &b, &c}) ASSERT_TRUE(ptrListAppend(&list, p));
  EXPECT_EQ(list.count, 3);
  ptrListRewind(&list);
  EXPECT_EQ(ptrListNext(&list), &a);
  EXPECT_TRUE(ptrListRemove(&list, &b));  // removing the cursor's node moves it on
  EXPECT_EQ(ptrListNext(&list), &c);
  EXPECT_EQ(ptrListNext(&list), nullptr);
  // Removing a pointer that is no longer listed returns false and changes nothing.
  EXPECT_FALSE(ptrListRemove(&list, &b));
  EXPECT_TRUE(ptrListRemove(&list, &a));
  EXPECT_TRUE(ptrListRemove(&list, &c));
  // Emptying the list by removal resets head, tail and count.
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
  // Clearing an already empty list must be harmless.
  ptrListClear(&list);
}

}  // namespace
}  // namespace candora
