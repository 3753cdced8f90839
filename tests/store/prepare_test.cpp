/*
 * Checks prepareStocks and prepareStock. They sort each stock's bars by calendar day, keeping the
 * read order within a day, and drop bars with no day or beyond the stock's slice. They also sort
 * splits newest first, mark calendar days that have bars as trading, and set mean_body. The last
 * test checks that the threaded whole-store pass gives the same result as stock-by-stock calls.
 */
#include "store/prepare.h"

#include <gtest/gtest.h>

#include "analysis/store_fixture.h"
#include "common/store_builder.h"

namespace candora {
namespace {

using testing::TestStore;

TEST(Prepare, SortsBarsStablyAndMarksTradingDays) {
  TestStore t{14};
  ASSERT_TRUE(t.ok());
  StockRecord* s = t.addStock(1301);
  t.addBar(s, 3, 103);
  // The two bars for day 1 are told apart by their last arguments; the volume checks below show
  // that the one added first stays first.
  t.addBar(s, 1, {100, 100, 100, 101}, 1, 1);  // two bars of day 1, first read first
  t.addBar(s, 2, 102);
  t.addBar(s, 1, {100, 100, 100, 111}, 2, 2);
  prepareStocks(&t.store);
  ASSERT_EQ(s->bar_count, 4);
  const int wantDays[] = {1, 1, 2, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s->bars[i].day, t.day(wantDays[i])) << i;
  EXPECT_EQ(s->bars[0].volume, 1);
  EXPECT_EQ(s->bars[1].volume, 2);
  // Only days 1 to 3 have bars, so only they are marked as trading.
  for (int k = 0; k < t.store.calendar.count; ++k)
    EXPECT_EQ(t.day(k)->trading, k >= 1 && k <= 3 ? 1 : 0) << k;
}

TEST(Prepare, SortsSplitsNewestFirstKeepingSameDayOrder) {
  TestStore t{14};
  StockRecord* s = t.addStock(1301);
  t.addBar(s, 0, 100);
  SplitEntry* a = t.addSplit(s, 2, 1, 2);
  SplitEntry* b = t.addSplit(s, 5, 1, 3);
  SplitEntry* c = t.addSplit(s, 2, 1, 4);
  SplitEntry* d = t.addSplit(s, 9, 1, 5);
  prepareStocks(&t.store);
  // The split on day 9 comes first, then day 5; a and c, both on day 2, keep the order they were
  // added in.
  SplitEntry* want[] = {d, b, a, c};
  int i = 0;
  for (PtrNode* n = s->splits.head; n; n = n->next, ++i) EXPECT_EQ(n->data, want[i]) << i;
  EXPECT_EQ(i, 4);
  EXPECT_EQ(s->splits.tail->data, c);
}

TEST(Prepare, MeanBody) {
  TestStore t{14};
  StockRecord* s = t.addStock(1301);
  StockRecord* none = t.addStock(1302);
  t.addBar(s, 0, {100, 110, 90, 105}, 1, 1);  // 5
  t.addBar(s, 1, {100, 110, 90, 92}, 1, 1);   // 8
  // The bodies are |close - open|: 5, 8 and 0, so 13 / 3 = 4.33, truncated to 4; a stock with no
  // bars gets 0 even if it was preset.
  t.addBar(s, 2, {100, 110, 90, 100}, 1, 1);  // 0 -> mean 13 / 3 = 4.33
  none->mean_body = 77;
  prepareStocks(&t.store);
  EXPECT_EQ(s->mean_body, 4);
  EXPECT_EQ(none->mean_body, 0);
}

TEST(Prepare, DropsBarsItCannotPlace) {
  TestStore t{7, 2};
  ASSERT_EQ(t.store.dayCapacity, 5);
  StockRecord* s = t.addStock(1301);
  t.addBar(s, 2, 100);
  t.addBar(s, 1, 100);
  s->bars[1].day = nullptr;
  // The result is the number of dropped bars: the bar with a null day goes, and one bar is left.
  EXPECT_EQ(prepareStock(&t.store, s), 1);
  EXPECT_EQ(s->bar_count, 1);
  EXPECT_EQ(s->bars[0].day, t.day(2));

  // A count beyond the slice (a reader's fault) is cut to the slice.
  s->bar_count = 9;
  // The slots inside the slice are filled with a valid bar, so cutting the count from 9 to 5 drops
  // 4.
  for (int i = 1; i < 5; ++i) s->bars[i] = s->bars[0];
  EXPECT_EQ(prepareStock(&t.store, s), 4);
  EXPECT_EQ(s->bar_count, 5);
}

}  // namespace
}  // namespace candora

namespace candora {
namespace {

// A full market is prepared on several threads; the result must be what the
// stock-by-stock preparation gives.
TEST(Prepare, ManyStocksOnThreadsMatchOneByOne) {
  PriceStore a{}, b{};
  for (PriceStore* st : {&a, &b}) {
    ASSERT_TRUE(testing::makeEmptyStore(st, {2008, 1, 1}, {2008, 3, 31}, 400));
    for (int i = 0; i < 400; ++i) {
      StockRecord* s = testing::addWeekdayStock(st, {1000 + i, u"s", u"m"}, i, i % 7 + 2);
      // Every third stock with more than four bars has bars 1 and 3 swapped, so sorting is
      // actually needed.
      if (i % 3 == 0 && s->bar_count > 4) std::swap(s->bars[1], s->bars[3]);  // out of order
    }
  }
  prepareStocks(&a);
  for (int i = 0; i < b.stockCount; ++i) prepareStock(&b, &b.stocks[i]);
  for (int i = 0; i < a.stockCount; ++i) {
    const StockRecord& x = a.stocks[i];
    const StockRecord& y = b.stocks[i];
    ASSERT_EQ(x.bar_count, y.bar_count);
    EXPECT_EQ(x.mean_body, y.mean_body);
    // The stores have separate calendars, so days are compared by their offset into each calendar.
    for (int j = 0; j < x.bar_count; ++j) EXPECT_EQ(x.bars[j].day - a.calendar.days, y.bars[j].day - b.calendar.days);
  }
  for (int k = 0; k < a.calendar.count; ++k) EXPECT_EQ(a.calendar.days[k].trading, b.calendar.days[k].trading) << k;
  clearStore(&a);
  clearStore(&b);
}

}  // namespace
}  // namespace candora
