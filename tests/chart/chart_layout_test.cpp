// The horizontal layout, the visible range against a calendar with holidays,
// day positions and their inverse, the lead area, the division into panes
// and scrolling.
#include "chart/chart_layout.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"

namespace candora {
namespace {

using testing::at;

// January 2024 from Monday the 1st; the 3rd and the 8th are market holidays.
// 1301 trades every market day, 7203 misses the 10th, 9984 starts on the 15th.
class ChartLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(market.ok());
    market.add(1301, 1);
    market.add(7203, 2, {{2024, 1, 10}});
    market.add(9984, 3, {}, {2024, 1, 15});
    market.finish();
  }
  ChartLayout layoutFor(int stock, StoreTime end, int slots, int lead = 0) {
    ChartLayout l;
    setLayoutStock(&l, &market.store.stocks[stock], &market.store.calendar);
    l.plotLeft = 62;
    l.visibleSlots = slots;
    l.plotRight = l.plotLeft + 8 * (slots + 2);
    l.leadDays = lead;
    l.end = end;
    computeVisibleRange(&l);
    return l;
  }
  static CivilDate civil(StoreTime t) { return breakDown(t); }
  // Ends on Sunday the 31st: the last trading day is Friday the 29th.
  testing::ChartMarket market{{2024, 1, 1}, {2024, 3, 31}, {{2024, 1, 3}, {2024, 1, 8}}};
};

TEST_F(ChartLayoutTest, HorizontalLayoutOnTheScreen) {
  ChartLayout l;
  setLayoutStock(&l, &market.store.stocks[0], &market.store.calendar);
  l.end = at(2024, 3, 29);
  layoutHorizontal(&l, 800, true);
  EXPECT_EQ(l.plotLeft, 62);
  EXPECT_EQ(l.visibleSlots, 70);  // (800 - 156 - 62 - 2) / 8 = 72 slots
  EXPECT_EQ(l.daysShown, 70);
  EXPECT_EQ(l.plotWidth, 576);
  EXPECT_EQ(l.plotRight, 638);
  EXPECT_EQ(l.legendX, 656);
  EXPECT_EQ(l.panes[0].labelHeight, 13);

  layoutHorizontal(&l, 800, false);  // the plot reaches 24 pixels from the edge
  EXPECT_EQ(l.visibleSlots, 87);
  EXPECT_EQ(l.plotRight, 774);

  layoutHorizontal(&l, 40, true);  // narrower than the margins
  EXPECT_EQ(l.visibleSlots, 0);
  EXPECT_GE(l.plotWidth, 0);
}

TEST_F(ChartLayoutTest, TradingDaysSkipHolidaysAndWeekends) {
  const MarketCalendar* c = &market.store.calendar;
  EXPECT_EQ(tradingDaysBetween(c, at(2024, 1, 1), at(2024, 1, 5)), 4);
  EXPECT_EQ(tradingDaysBetween(c, at(2024, 1, 1), at(2024, 1, 19)), 13);
  EXPECT_EQ(tradingDaysBetween(c, at(2024, 1, 6), at(2024, 1, 8)), 0);  // weekend and holiday
  EXPECT_EQ(tradingDaysBetween(c, at(2024, 1, 19), at(2024, 1, 1)), 0);
  EXPECT_EQ(moveByTradingDays(c, at(2024, 1, 9), -1), at(2024, 1, 5));
  EXPECT_EQ(moveByTradingDays(c, at(2024, 1, 5), 1), at(2024, 1, 9));
  EXPECT_EQ(moveByTradingDays(c, at(2024, 1, 2), -5), at(2024, 1, 1));  // stays at the first
  // Past the last trading day: the calendar's last entry (the day after the last date).
  EXPECT_EQ(moveByTradingDays(c, at(2024, 3, 29), 3), at(2024, 4, 1));
}

TEST_F(ChartLayoutTest, VisibleRangeStepsBackOverHolidays) {
  struct Case {
    const char* what;
    int stock;
    StoreTime end;
    int slots;
    CivilDate start, endAfter;
    int firstBar, lastBar, firstSeries, lastSeries;
  };
  const Case cases[] = {
      {"nine days back from the 19th pass the holiday of the 8th", 0, at(2024, 1, 19), 9,
       {2024, 1, 5}, {2024, 1, 19}, 3, 12, 3, 12},
      {"a stock missing the 10th has one bar less but the same series", 1, at(2024, 1, 19), 9,
       {2024, 1, 5}, {2024, 1, 19}, 3, 11, 3, 12},
      {"a start before the first bar becomes the first bar's date", 2, at(2024, 1, 19), 9,
       {2024, 1, 15}, {2024, 1, 19}, 0, 4, 0, 4},
      {"reaching the calendar's first entry moves the end forward", 0, at(2024, 1, 5), 9,
       {2024, 1, 1}, {2024, 1, 16}, 0, 9, 0, 9},
      {"no earlier trading day at all: from the first bar to the last day", 0, at(2024, 1, 1), 3,
       {2024, 1, 1}, {2024, 3, 29}, 0, 62, 0, 62},
      {"no days shown: start is the end", 0, at(2024, 1, 19), 0,
       {2024, 1, 19}, {2024, 1, 19}, 12, 12, 12, 12},
  };
  for (const Case& c : cases) {
    const ChartLayout l = layoutFor(c.stock, c.end, c.slots);
    const CivilDate s = civil(l.start), e = civil(l.end);
    EXPECT_EQ(dateKey(s.year, s.month, s.day), dateKey(c.start.year, c.start.month, c.start.day)) << c.what;
    EXPECT_EQ(dateKey(e.year, e.month, e.day), dateKey(c.endAfter.year, c.endAfter.month, c.endAfter.day)) << c.what;
    EXPECT_EQ(l.firstBar, c.firstBar) << c.what;
    EXPECT_EQ(l.lastBar, c.lastBar) << c.what;
    EXPECT_EQ(l.firstSeries, c.firstSeries) << c.what;
    EXPECT_EQ(l.lastSeries, c.lastSeries) << c.what;
  }
}

TEST_F(ChartLayoutTest, EndBeforeTheFirstBarShowsNoBars) {
  const ChartLayout l = layoutFor(2, at(2024, 1, 10), 5);
  EXPECT_EQ(l.firstBar, -1);
  EXPECT_EQ(l.lastBar, -1);
}

TEST_F(ChartLayoutTest, DayPositionsAndTheirInverse) {
  const ChartLayout l = layoutFor(1, at(2024, 1, 19), 9);
  const int L = 62, B = 8;
  EXPECT_EQ(dayX(l, l.start), L + 2 * B);
  EXPECT_EQ(dayX(l, at(2024, 1, 9)), L + 3 * B);  // the holiday takes no slot
  // 7203 did not trade on the 10th: its slot stays empty and the 11th keeps its place.
  const StockRecord* s = l.stock;
  EXPECT_EQ(dayX(l, s->bars[4].day->time), L + 3 * B);  // the 9th
  EXPECT_EQ(dayX(l, s->bars[5].day->time), L + 5 * B);  // the 11th
  for (int i = l.firstSeries; i <= l.lastSeries; ++i) {
    EXPECT_EQ(seriesX(l, i), dayX(l, s->aligned_days[i]->time)) << i;
    EXPECT_EQ(seriesAtX(l, seriesX(l, i)), i) << i;
    EXPECT_EQ(seriesAtX(l, seriesX(l, i) - B / 2), i) << i;
  }
  EXPECT_EQ(slotAtX(l, L), 0);
  EXPECT_EQ(slotAtX(l, L - 1), -1);
  EXPECT_EQ(slotAtX(l, l.plotRight + 1), -1);
}

TEST_F(ChartLayoutTest, LeadDaysLeaveRoomRightOfTheLastDay) {
  // The end three days before the stock's last date, ten lead days: seven fewer days.
  ChartLayout l = layoutFor(0, at(2024, 3, 26), 40, 10);
  EXPECT_EQ(l.daysShown, 33);
  EXPECT_EQ(leadAdjustedDays(l), 33);
  l = layoutFor(0, at(2024, 3, 26), 40, 3);  // room enough already
  EXPECT_EQ(l.daysShown, 40);
  l = layoutFor(0, at(2024, 3, 29), 5, 50);  // never below 0
  EXPECT_EQ(l.daysShown, 0);
}

TEST_F(ChartLayoutTest, PanesShareTheHeightByWeight) {
  ChartLayout l;
  const int w3211[4] = {3, 2, 1, 1};
  const bool all[4] = {true, true, true, true};
  dividePanes(&l, w3211, all, 0, 700);
  EXPECT_EQ(l.panes[0].bottom, 300);  // 3/7
  EXPECT_EQ(l.panes[1].bottom, 500);
  EXPECT_EQ(l.panes[2].bottom, 600);
  EXPECT_EQ(l.panes[3].bottom, 700);
  EXPECT_EQ(paneAtY(l, 0), 0);
  EXPECT_EQ(paneAtY(l, 450), 1);
  EXPECT_EQ(paneAtY(l, 650), 3);

  const bool noVolume[4] = {true, false, true, true};
  dividePanes(&l, w3211, noVolume, 0, 700);
  EXPECT_EQ(l.panes[0].bottom, 420);  // 3/5: the volume pane's share goes to the others
  EXPECT_EQ(l.paneTop[2], 420);
  EXPECT_EQ(l.panes[2].bottom, 560);
  EXPECT_EQ(l.panes[3].bottom, 700);
  EXPECT_EQ(paneAtY(l, 500), 2);
  EXPECT_FALSE(l.paneShown[1]);

  const int zero[4] = {0, 0, 0, 0};
  dividePanes(&l, zero, all, 0, 700);  // no weight at all: no division by zero
  EXPECT_EQ(l.panes[3].bottom, 0);
}

TEST_F(ChartLayoutTest, ScrollingMovesTheEndByTradingDays) {
  ChartLayout l = layoutFor(0, at(2024, 3, 29), 9);
  ScrollSetting s = scrollSetting(l);
  EXPECT_EQ(s.rangeMax, 62);  // 63 trading days
  EXPECT_EQ(s.page, 9);
  EXPECT_EQ(s.position, s.maxPosition());  // at the last calendar day

  // Past the end: the scroll bar keeps the position and the end stays.
  EXPECT_EQ(scrollTo(&l, s.position + 5), s.position);
  EXPECT_EQ(l.end, at(2024, 3, 29));

  EXPECT_EQ(scrollTo(&l, s.position - 1), s.position - 1);
  EXPECT_EQ(l.end, at(2024, 3, 28));
  EXPECT_EQ(scrollTo(&l, s.position - 3), s.position - 3);  // two more back over the weekend
  EXPECT_EQ(l.end, at(2024, 3, 26));
  EXPECT_EQ(scrollSetting(l).position, s.position - 3);

  EXPECT_EQ(scrollTo(&l, 0), 0);
  const StoreTime atZero = l.end;
  EXPECT_EQ(scrollTo(&l, -1), 0);  // left at position 0 leaves the end
  EXPECT_EQ(l.end, atZero);
}

}  // namespace
}  // namespace candora
