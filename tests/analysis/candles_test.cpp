/*
 * Checks the candlestick classifiers against hand-built bars. oneCandleClass maps one DailyBar's
 * open, high, low and close to a class number from 1 to 16. multiCandleRules maps three bars and a
 * body threshold m to a pattern number, with 0 for none. multiCandleClass takes a store, a stock
 * and a time, picks the three bars on the market's trading days ending at that date, and
 * classifies them with the stock's mean_body.
 */
#include "analysis/candles.h"

#include <gtest/gtest.h>

#include "analysis/store_fixture.h"
#include "store/prepare.h"

namespace candora {
namespace {

using testing::Ohlc;
using testing::TestStore;

// Only the four prices are set; the value-initialised rest (day, volume and so on) stays zero, so
// each case depends on its Ohlc alone.
DailyBar bar(Ohlc p) {
  DailyBar b{};
  b.open = p.o;
  b.high = p.h;
  b.low = p.l;
  b.close = p.c;
  return b;
}

// Each class from 1 to 16 has one case, followed by edge cases. In 100/115/100/105 the upper
// shadow is 10 and the body is 5, exactly twice, and it still lands in class 9 with the
// short-shadow bars.
TEST(OneCandle, EveryClass) {
  struct Case {
    Ohlc p;
    int want;
  } cases[] = {
      {{100, 110, 100, 110}, 1},  {{100, 110, 95, 110}, 2},   {{100, 105, 80, 105}, 3},
      {{100, 110, 90, 100}, 4},   {{110, 110, 100, 100}, 5},  {{110, 110, 100, 105}, 6},
      {{110, 110, 80, 105}, 7},   {{100, 100, 90, 100}, 8},   {{100, 120, 100, 110}, 9},
      {{100, 120, 90, 110}, 10},  {{100, 120, 100, 105}, 11}, {{100, 110, 100, 100}, 12},
      {{105, 110, 100, 100}, 13}, {{105, 110, 90, 100}, 14},  {{105, 130, 100, 100}, 15},
      {{100, 100, 100, 100}, 16},
      // Shadow exactly twice the body stays on the short-shadow side.
      {{100, 115, 100, 105}, 9},  {{110, 110, 95, 105}, 6},
      // Open outside its own range (bad data) still gets a class.
      {{90, 110, 95, 110}, 1},
  };
  // The failure message prints the four prices, because the cases have no index or label.
  for (const Case& c : cases)
    EXPECT_EQ(oneCandleClass(bar(c.p)), c.want)
        << c.p.o << "," << c.p.h << "," << c.p.l << "," << c.p.c;
}

// Arguments go latest first: t is the newest bar, y the one before, z the oldest, as the store
// lookup below shows with z on day 2 and t on day 7.
TEST(MultiCandle, EveryRule) {
  struct Case {
    Ohlc t, y, z;
    int64_t m;
    int want;
  } cases[] = {
      {{120, 125, 105, 110}, {100, 120, 95, 110}, {100, 100, 100, 100}, 10, 1},
      {{90, 101, 89, 100}, {110, 112, 98, 100}, {100, 100, 100, 100}, 10, 2},
      {{102, 105, 101, 104}, {110, 110, 100, 100}, {100, 100, 100, 100}, 10, 3},
      {{99, 115, 98, 115}, {110, 112, 100, 102}, {100, 100, 100, 100}, 10, 4},
      {{105, 116, 104, 114}, {110, 112, 100, 102}, {100, 100, 100, 100}, 10, 5},
      {{95, 116, 94, 115}, {120, 121, 99, 100}, {100, 100, 100, 100}, 10, 6},
      {{95, 105, 94, 105}, {120, 121, 99, 100}, {100, 100, 100, 100}, 10, 7},
      {{98, 105, 97, 105}, {120, 121, 99, 100}, {100, 100, 100, 100}, 10, 8},
      {{120, 122, 105, 110}, {100, 130, 95, 125}, {100, 100, 100, 100}, 10, 9},
      {{115, 116, 90, 92}, {100, 110, 95, 105}, {100, 100, 100, 100}, 10, 10},
      {{106, 108, 96, 98}, {100, 110, 95, 105}, {100, 100, 100, 100}, 10, 11},
      {{95, 112, 94, 110}, {90, 93, 85, 92}, {120, 121, 99, 100}, 10, 12},
      {{122, 122, 105, 106}, {125, 127, 120, 123}, {100, 121, 99, 120}, 10, 13},
      {{115, 131, 114, 130}, {105, 121, 104, 120}, {100, 111, 99, 110}, 10, 14},
      {{115, 116, 99, 100}, {125, 126, 109, 110}, {130, 131, 119, 120}, 10, 15},
      {{120, 125, 118, 119}, {110, 115, 108, 112}, {100, 105, 95, 102}, 10, 16},
      {{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}, 10, 0},
      // The morning star needs a small middle body: with M = 2 it is none.
      {{95, 112, 94, 110}, {90, 93, 85, 92}, {120, 121, 99, 100}, 2, 0},
  };
  // The expected number identifies the failing case, since every case carries a different one.
  for (const Case& c : cases)
    EXPECT_EQ(multiCandleRules(bar(c.t), bar(c.y), bar(c.z), c.m), c.want) << "want " << c.want;
}

// The three days are the market's trading days and not the stock's own bars. Day 4 has no bar from
// any stock, so it is skipped, and for day 7 the days before are 3 and then 2.
TEST(MultiCandle, LooksUpBarsByMarketTradingDay) {
  TestStore t{14};
  ASSERT_TRUE(t.ok());
  StockRecord* market = t.addStock(1301);
  StockRecord* s = t.addStock(1302);
  StockRecord* gap = t.addStock(1303);
  // Day 4 (Friday) is a holiday: Z, Y, T = days 2, 3, 7 for a date of day 7.
  for (int d : {0, 1, 2, 3, 7, 8}) t.addBar(market, d, 100);
  // tt is used because the name t is taken by the TestStore.
  const Ohlc z{100, 111, 99, 110}, y{105, 121, 104, 120}, tt{115, 131, 114, 130};
  // These are the three bars of the rule-14 case above, with volume 1 and adjusted equal to close.
  t.addBar(s, 2, z, 1, z.c);
  t.addBar(s, 3, y, 1, y.c);
  t.addBar(s, 7, tt, 1, tt.c);
  // gap still has three bars before day 8, but its oldest is on day 1, not day 2, so no Z bar is
  // found and the result is 0.
  t.addBar(gap, 1, z, 1, z.c);  // Z one day too early: day 2 is missing
  t.addBar(gap, 3, y, 1, y.c);
  t.addBar(gap, 7, tt, 1, tt.c);
  prepareStocks(&t.store);
  // mean_body acts as the threshold m. Setting it to 10, as in the rule cases, makes s's bars give
  // 14.
  s->mean_body = gap->mean_body = 10;

  EXPECT_EQ(multiCandleClass(&t.store, s, t.day(7)->time), 14);
  EXPECT_EQ(multiCandleClass(&t.store, gap, t.day(7)->time), 0);
  EXPECT_EQ(multiCandleClass(&t.store, s, t.day(8)->time), 0) << "no bar on the date";
  EXPECT_EQ(multiCandleClass(&t.store, s, t.day(1)->time), 0) << "no second earlier day";
  // A date 30 days before the calendar's first day has no trading days before it, so the result is
  // 0.
  EXPECT_EQ(multiCandleClass(&t.store, s, t.day(0)->time - 30 * kSecondsPerDay), 0);
}

// Only entries 1 and 16 of each table are checked; index 0 goes with the "none" result of the
// classifiers.
TEST(CandleNames, TablesAsShown) {
  EXPECT_EQ(std::u16string(kOneCandleNames[1]), u"陽の丸坊主");
  EXPECT_EQ(std::u16string(kOneCandleNames[16]), u"四値同事");
  EXPECT_EQ(std::u16string(kMultiCandleNames[1]), u"出会い線 陽陰");
  EXPECT_EQ(std::u16string(kMultiCandleNames[16]), u"2窓明け上昇");
}

}  // namespace
}  // namespace candora
