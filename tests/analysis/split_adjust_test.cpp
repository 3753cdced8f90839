/*
 * Checks the split adjustment of a stock's daily bars. It covers the rounding of adjusted values,
 * the working copy that prepareWorkingCopy sets up beside the bars as read, the removal of
 * same-day split entries, and splitAdjust, which scales the prices and volumes of bars dated
 * before each applied split. Each adjusting test calls prepareWorkingCopy first. After that,
 * s->bars is the copy and raw_bars keeps the bars as read.
 */
#include "analysis/split_adjust.h"

#include <gtest/gtest.h>

#include "analysis/store_fixture.h"
#include "store/prepare.h"

namespace candora {
namespace {

using testing::TestStore;

// Fractions below .95 are dropped and .95 or more round up: 499.94 gives 499 but 499.95 gives 500.
// 1e12 ends at INT32_MAX instead of overflowing.
TEST(RoundAdjusted, RoundsUpOnlyFromNinetyFiveHundredths) {
  struct Case {
    double v;
    int32_t want;
  } cases[] = {
      {500.5, 500}, {499.5, 499}, {499.94, 499}, {499.95, 500}, {1000.0, 1000},
      {0.04, 0},    {2000.0, 2000}, {1e12, INT32_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(roundAdjusted(c.v), c.want) << c.v;
}

// Bars on days 0..4 (closes 1001, 999, 1000, 1010, 1020), a 1:2 split on day 2.
struct SplitStock : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(t.ok());
    s = t.addStock(1301);
    const int32_t closes[] = {1001, 999, 1000, 1010, 1020};
    // High and low sit 9 either side of the close, volume is 1000 and adjusted is 7, so the tests
    // can tell a rewritten adjusted field from one left as read.
    for (int d = 0; d < 5; ++d) t.addBar(s, d, {closes[d], closes[d] + 9, closes[d] - 9, closes[d]}, 1000, 7);
  }
  TestStore t{14};
  StockRecord* s = nullptr;
};

// Bars before the day-2 split are divided by after/before = 2 and their volume is doubled: close
// 1001 gives 500.5, which rounds down to 500. Bars from the split day on keep their prices, and
// their adjusted value is reset to the close.
TEST_F(SplitStock, OneToTwoHalvesOlderPricesAndDoublesVolume) {
  SplitEntry* e = t.addSplit(s, 2, 1, 2);
  DailyBar* read = s->bars;
  ASSERT_EQ(prepareWorkingCopy(s), WorkingCopy::kReady);
  EXPECT_EQ(s->raw_bars, read);
  EXPECT_NE(s->bars, read);
  EXPECT_EQ(splitAdjust(s), 1);
  EXPECT_EQ(e->applied, 1);

  EXPECT_EQ(s->bars[0].close, 500);  // R(500.5)
  EXPECT_EQ(s->bars[0].high, 505);   // R(505)
  EXPECT_EQ(s->bars[0].volume, 2000);
  EXPECT_EQ(s->bars[0].adjusted, 500);
  EXPECT_EQ(s->bars[1].close, 499);  // R(499.5)
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(s->bars[i].close, read[i].close);
    EXPECT_EQ(s->bars[i].volume, 1000);
    EXPECT_EQ(s->bars[i].adjusted, read[i].close) << "adjusted restarts from close";
  }
  // The bars as read are untouched.
  EXPECT_EQ(read[0].close, 1001);
  EXPECT_EQ(read[0].adjusted, 7);
}

// Of two entries on day 2, only the first one added survives. removeDuplicateSplits returns the
// number it removed and frees the later entry, so `later` must not be read afterwards.
TEST_F(SplitStock, TwoEntriesOnOneDayApplyOnlyTheFirst) {
  t.addSplit(s, 2, 1, 2);
  SplitEntry* later = t.addSplit(s, 2, 1, 5);
  (void)later;  // freed by the de-duplication
  EXPECT_EQ(removeDuplicateSplits(s), 1);
  ASSERT_EQ(s->splits.count, 1);
  EXPECT_EQ(static_cast<SplitEntry*>(s->splits.head->data)->after, 2);
  EXPECT_EQ(s->splits.head, s->splits.tail);
  ASSERT_EQ(prepareWorkingCopy(s), WorkingCopy::kReady);
  EXPECT_EQ(splitAdjust(s), 1);
  EXPECT_EQ(s->bars[0].close, 500);
}

// The newer split (day 3) is first in the list. Bar 0 lies before both splits and is halved twice:
// 1001 / 4 = 250.25, giving 250. Bar 1 is on the older split's day and is halved once.
TEST_F(SplitStock, CumulatesAndStopsAtAnEntryWithoutBar) {
  SplitEntry* newest = t.addSplit(s, 3, 1, 2);
  SplitEntry* older = t.addSplit(s, 1, 1, 2);
  ASSERT_EQ(prepareWorkingCopy(s), WorkingCopy::kReady);
  EXPECT_EQ(splitAdjust(s), 2);
  EXPECT_EQ(newest->applied + older->applied, 2);
  EXPECT_EQ(s->bars[0].close, 250);   // 1001 / 4 = 250.25
  EXPECT_EQ(s->bars[0].volume, 4000);
  EXPECT_EQ(s->bars[1].close, 499);   // on the older split's day: only the newer one
  EXPECT_EQ(s->bars[2].close, 500);

  // An entry dated on a day without a bar blocks everything behind it.
  TestStore t2{14};
  StockRecord* g = t2.addStock(1302);
  for (int d : {0, 1, 3, 4}) t2.addBar(g, d, 1000);
  SplitEntry* gap = t2.addSplit(g, 2, 1, 2);
  SplitEntry* behind = t2.addSplit(g, 1, 1, 2);
  ASSERT_EQ(prepareWorkingCopy(g), WorkingCopy::kReady);
  EXPECT_EQ(splitAdjust(g), 0);
  EXPECT_EQ(gap->applied, 0);
  EXPECT_EQ(behind->applied, 0);
  EXPECT_EQ(g->bars[0].close, 1000);
}

// The second prepareWorkingCopy returns the same copy, and splitAdjust starts again from raw_bars,
// so bar 0 stays at 500 instead of halving to 250.
TEST_F(SplitStock, RunningTwiceDoesNotCompound) {
  t.addSplit(s, 2, 1, 2);
  ASSERT_EQ(prepareWorkingCopy(s), WorkingCopy::kReady);
  splitAdjust(s);
  DailyBar* copy = s->bars;
  ASSERT_EQ(prepareWorkingCopy(s), WorkingCopy::kReady);
  EXPECT_EQ(s->bars, copy) << "the working copy is reused";
  splitAdjust(s);
  EXPECT_EQ(s->bars[0].close, 500);
  EXPECT_EQ(s->bars[0].volume, 2000);
}

// A before of 0 gives no usable ratio. That entry is skipped without blocking the valid entry
// behind it, unlike an entry dated on a day with no bar.
TEST_F(SplitStock, UnusableRatioIsPassedOver) {
  SplitEntry* zero = t.addSplit(s, 3, 0, 2);
  SplitEntry* good = t.addSplit(s, 2, 1, 2);
  ASSERT_EQ(prepareWorkingCopy(s), WorkingCopy::kReady);
  EXPECT_EQ(splitAdjust(s), 1);
  EXPECT_EQ(zero->applied, 0);
  EXPECT_EQ(good->applied, 1);
  EXPECT_EQ(s->bars[0].close, 500);
  EXPECT_EQ(s->bars[0].volume, 2000);
}

// No copy is made when a stock has bars but no split entries, or split entries but no bars, and
// raw_bars stays null in both cases.
TEST(WorkingCopy, OnlyForStocksWithSplitsAndBars) {
  TestStore t{7};
  StockRecord* plain = t.addStock(1301);
  t.addBar(plain, 0, 100);
  EXPECT_EQ(prepareWorkingCopy(plain), WorkingCopy::kNone);
  EXPECT_EQ(plain->raw_bars, nullptr);

  StockRecord* empty = t.addStock(1302);
  t.addSplit(empty, 1, 1, 2);
  EXPECT_EQ(prepareWorkingCopy(empty), WorkingCopy::kNone);
  EXPECT_EQ(empty->raw_bars, nullptr);
}

}  // namespace
}  // namespace candora
