#include "analysis/day_change.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/store_fixture.h"
#include "store/prepare.h"

namespace candora {
namespace {

using testing::TestStore;

TEST(DayChange, HolidaysKeepTheChangeMissedMarketDaysDropIt) {
  TestStore t{14};
  ASSERT_TRUE(t.ok());
  StockRecord* market = t.addStock(1301);
  StockRecord* s = t.addStock(1302);
  // Friday the 5th (day 4) is a market holiday; the market trades on day 8
  // but s does not.
  for (int d : {0, 1, 2, 3, 7, 8, 9}) t.addBar(market, d, 100);
  const int days[] = {0, 1, 3, 7, 9};
  const int32_t adjusted[] = {100, 110, 99, 0, 50};
  for (int i = 0; i < 5; ++i) t.addBar(s, days[i], {1, 1, 1, 1}, 1, adjusted[i]);
  prepareStocks(&t.store);
  dayChange(s, seriesFrame(&t.store));

  EXPECT_EQ(s->bars[0].change, kNoChange);
  EXPECT_DOUBLE_EQ(s->bars[1].change, (110.0 / 100.0 - 1) * 100);
  EXPECT_EQ(s->bars[2].change, kNoChange) << "the stock missed day 2";
  EXPECT_DOUBLE_EQ(s->bars[3].change, (0.0 / 99.0 - 1) * 100) << "across the holiday";
  // After day 7 the market traded on day 8 without s; and day 7's adjusted
  // is 0 anyway: never an infinity or NaN.
  EXPECT_EQ(s->bars[4].change, kNoChange);
}

TEST(DayChange, PreviousAdjustedZeroGivesTheMarker) {
  TestStore t{7};
  StockRecord* s = t.addStock(1301);
  t.addBar(s, 0, {1, 1, 1, 1}, 1, 0);
  t.addBar(s, 1, {1, 1, 1, 1}, 1, 100);
  prepareStocks(&t.store);
  dayChange(s, seriesFrame(&t.store));
  EXPECT_EQ(s->bars[1].change, kNoChange);
  EXPECT_FALSE(std::isnan(s->bars[1].change));
}

}  // namespace
}  // namespace candora
