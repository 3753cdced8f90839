#include "analysis/aligned_series.h"

#include <gtest/gtest.h>

#include "analysis/store_fixture.h"
#include "store/prepare.h"

namespace candora {
namespace {

using testing::TestStore;

// Calendar from Monday 2024-01-01, 14 days (last date 01-14), so day 13 is a
// Sunday and entry 14 is the day after the last date.
struct Aligned : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(t.ok()); }
  int dayIndex(const CalendarDay* d) { return static_cast<int>(d - t.day(0)); }
  int barIndex(const StockRecord* s, int j) { return static_cast<int>(s->aligned_bars[j] - s->bars); }
  TestStore t{14};
};

TEST_F(Aligned, StockTradingEveryDayIsItsOwnBars) {
  StockRecord* s = t.addStock(1301);
  for (int d : t.weekdays(14)) t.addBar(s, d, 100 + d);
  prepareStocks(&t.store);
  unpackSeries(s, seriesFrame(&t.store));
  ASSERT_EQ(s->aligned_count, s->bar_count);
  for (int j = 0; j < s->aligned_count; ++j) {
    EXPECT_EQ(s->aligned_bars[j], &s->bars[j]);
    EXPECT_EQ(s->aligned_days[j], s->bars[j].day);
  }
}

TEST_F(Aligned, MissedTradingDayRepeatsThePreviousBarButHolidaysAreSkipped) {
  StockRecord* full = t.addStock(1301);
  StockRecord* gap = t.addStock(1302);
  // Weekdays 0-4 and 7-11; nobody trades on Friday the 5th (day 4) -> holiday.
  for (int d : {0, 1, 2, 3, 7, 8, 9, 10, 11}) t.addBar(full, d, 100 + d);
  for (int d : {1, 3, 7, 9, 10, 11}) t.addBar(gap, d, 200 + d);  // misses 2 and 8
  prepareStocks(&t.store);
  const SeriesFrame f = seriesFrame(&t.store);
  unpackSeries(gap, f);
  const int wantDays[] = {1, 2, 3, 7, 8, 9, 10, 11};
  const int wantBars[] = {0, 0, 1, 2, 2, 3, 4, 5};
  ASSERT_EQ(gap->aligned_count, 8);
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(dayIndex(gap->aligned_days[j]), wantDays[j]) << j;
    EXPECT_EQ(barIndex(gap, j), wantBars[j]) << j;
  }
}

TEST_F(Aligned, CarriesTheLastBarToTheStoresLastTradingDay) {
  StockRecord* a = t.addStock(1301);
  StockRecord* b = t.addStock(1302);
  for (int d : {0, 1, 2, 3, 4, 7, 8}) t.addBar(a, d, 100);
  for (int d : {0, 1}) t.addBar(b, d, 100);
  prepareStocks(&t.store);
  unpackSeries(b, seriesFrame(&t.store));
  ASSERT_EQ(b->aligned_count, 7);
  EXPECT_EQ(barIndex(b, 6), 1);
  EXPECT_EQ(dayIndex(b->aligned_days[6]), 8);
}

TEST_F(Aligned, StocksThatMustNotTouchTheirSlices) {
  StockRecord* none = t.addStock(1301);
  StockRecord* outside = t.addStock(1302);
  t.addBar(outside, 0, 100);
  outside->bars[0].day = nullptr;  // a bar that names no calendar day
  StockRecord* afterLast = t.addStock(1303);
  t.addBar(afterLast, 14, 100);    // the entry after the last date
  for (StockRecord* s : {none, outside, afterLast}) {
    s->aligned_count = 99;
    s->aligned_bars[0] = nullptr;
    unpackSeries(s, seriesFrame(&t.store));
    EXPECT_EQ(s->aligned_count, 0) << s->code;
    EXPECT_EQ(s->aligned_bars[0], nullptr) << s->code;
  }
}

TEST(AlignedCapacity, MoreTradingDaysThanTheSliceHolds) {
  // Seven calendar days give slices of 5 entries; trading on all seven days
  // (weekend bars) must stop at the slice's end.
  TestStore t{7, 2};
  ASSERT_TRUE(t.ok());
  ASSERT_EQ(t.store.dayCapacity, 5);
  StockRecord* s = t.addStock(1301);
  for (int d = 0; d < 5; ++d) t.addBar(s, d, 100 + d);
  StockRecord* other = t.addStock(1302);
  t.addBar(other, 6, 100);  // marks the seventh day as trading
  prepareStocks(&t.store);
  const SeriesFrame f = seriesFrame(&t.store);
  EXPECT_EQ(f.maxAligned, 5);
  unpackSeries(s, f);
  EXPECT_EQ(s->aligned_count, 5);
  EXPECT_EQ(other->aligned_bars[0], nullptr) << "the next stock's slice is untouched";
}

TEST(AlignedCapacity, TwoBarsOnOneDayStillGiveTheLatestBar) {
  TestStore t{14};
  ASSERT_TRUE(t.ok());
  StockRecord* s = t.addStock(1301);
  for (int d : {0, 1, 1, 2, 3}) t.addBar(s, d, 100);
  prepareStocks(&t.store);
  unpackSeries(s, seriesFrame(&t.store));
  ASSERT_EQ(s->aligned_count, 4);
  EXPECT_EQ(s->aligned_bars[1], &s->bars[2]);
  EXPECT_EQ(s->aligned_bars[2], &s->bars[3]);
  EXPECT_EQ(s->aligned_bars[3], &s->bars[4]);
}

}  // namespace
}  // namespace candora
