#include "analysis/averages.h"

#include <gtest/gtest.h>

#include "analysis/aligned_series.h"
#include "analysis/store_fixture.h"
#include "store/prepare.h"

namespace candora {
namespace {

using testing::TestStore;

// A stock trading on each of the first `days` weekdays: adjusted 100 + j,
// volume 1000 + 10 j on aligned day j.
struct Series {
  explicit Series(int days) : t(days * 7 / 5 + 7, 2) {
    s = t.addStock(1301);
    const std::vector<int> wd = t.weekdays(t.store.calendarDays);
    for (int j = 0; j < days; ++j) t.addBar(s, wd[j], {1, 1, 1, 1}, 1000 + 10 * j, 100 + j);
    prepareStocks(&t.store);
    unpackSeries(s, seriesFrame(&t.store));
  }
  TestStore t;
  StockRecord* s;
};

TEST(Averages, NoValueBoundaries) {
  for (int n : {5, 25, 75}) {
    for (int days : {4, 5, 30, 80}) {
      SCOPED_TRACE(::testing::Message() << "n=" << n << " days=" << days);
      Series x(days);
      ASSERT_EQ(x.s->aligned_count, days);
      std::vector<float> ma(days + 1, 123.0f), vma(days + 1, 123.0f);
      priceAverage(x.s, n, ma.data());
      volumeAverage(x.s, n, vma.data());
      for (int j = 0; j < days; ++j) {
        // Price: n entries without value, the first value averages 1..n.
        if (j < n) {
          EXPECT_EQ(ma[j], -1.0f) << j;
        } else {
          EXPECT_FLOAT_EQ(ma[j], 100 + j - (n - 1) / 2.0f) << j;
        }
        // Volume: the first value is at n - 1.
        if (j < n - 1) {
          EXPECT_EQ(vma[j], -1.0f) << j;
        } else {
          EXPECT_FLOAT_EQ(vma[j], 1000 + 10 * (j - (n - 1) / 2.0f)) << j;
        }
      }
      EXPECT_EQ(ma[days], 123.0f) << "nothing written past aligned_count";
      EXPECT_EQ(vma[days], 123.0f);
    }
  }
}

TEST(Averages, PriceAverageFollowsCarriedBars) {
  TestStore t{21};
  StockRecord* a = t.addStock(1301);
  StockRecord* b = t.addStock(1302);
  for (int d : t.weekdays(21)) t.addBar(a, d, 100);
  for (int d : {0, 1, 2, 4, 7, 8}) t.addBar(b, d, {1, 1, 1, 1}, 100, 10 * d);
  prepareStocks(&t.store);
  unpackSeries(b, seriesFrame(&t.store));
  ASSERT_EQ(b->aligned_count, 15);  // days 0..18 minus weekends
  float ma[15];
  priceAverage(b, 5, ma);
  // Aligned prices: 0 10 20 20 40 70 80 80 80 ... (day 3 and 9.. carried).
  EXPECT_EQ(ma[4], -1.0f);
  EXPECT_FLOAT_EQ(ma[5], (10 + 20 + 20 + 40 + 70) / 5.0f);
  EXPECT_FLOAT_EQ(ma[6], (20 + 20 + 40 + 70 + 80) / 5.0f);
}

TEST(Averages, RepeatedDaysCountTheirVolumeOnce) {
  TestStore t{14};
  StockRecord* a = t.addStock(1301);
  StockRecord* b = t.addStock(1302);
  for (int d : t.weekdays(14)) t.addBar(a, d, 100);
  // b trades on days 0,1,3,4,7 with volumes 100,200,400,500,800: misses day 2
  // and days 8-11 (the series carries day 7's bar to day 11).
  for (int d : {0, 1, 3, 4, 7}) t.addBar(b, d, {1, 1, 1, 1}, 100 * (d + 1), 1);
  prepareStocks(&t.store);
  unpackSeries(b, seriesFrame(&t.store));
  ASSERT_EQ(b->aligned_count, 10);
  float vma[10];
  volumeAverage(b, 5, vma);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(vma[j], -1.0f) << j;
  // Aligned days 0 1 2 3 4 7 8 9 10 11 carry bars 0 1 1 3 4 7 7 7 7 7.
  EXPECT_FLOAT_EQ(vma[4], (100 + 200 + 400 + 500) / 5.0f);
  EXPECT_FLOAT_EQ(vma[5], (200 + 400 + 500 + 800) / 5.0f);
  EXPECT_FLOAT_EQ(vma[9], 800 / 5.0f);
}

}  // namespace
}  // namespace candora
