// The rows of every list kind as the windows and the companion show them.
#include "lists/list_rows.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "analysis/candles.h"
#include "lists/list_fixture.h"
#include "platform/codepage.h"

namespace candora {
namespace {

using testing::FakePluginHost;
using testing::ListMarket;

// Cells are UTF-16, so they are converted before comparing with UTF-8 literals.
std::string u8(const std::u16string& s) { return toUtf8(s); }

// Formats one value the way the list cells are expected to read, e.g. "%.1f" of 12.345 gives
// "12.3".
std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

struct StockListTest : ::testing::Test {
  ListMarket m;
  FakePluginHost plugins;
  ListTable table;
  // Columns go in before rows, since the table refuses a column once it has rows. A null stock
  // list fills one row per stock of the store, five here. The market's own statements are used
  // unless a store is passed in.
  void fill(const std::vector<int>* stocks = nullptr, const StatementStore* st = nullptr) {
    setListColumns(&table, kListAll, defaultLayouts().widths[kListAll], &plugins.host);
    fillStockList(&table, ListSource{&m.t.store, st ? st : &m.statements, &plugins.host}, m.listDate(), stocks);
  }
  const StockRecord* stock(int i) { return &m.t.store.stocks[i]; }
  // Gives the stock's position for the list date in its aligned series, or -1 when the stock
  // starts later.
  int seriesIndex(int i) { return TradingDays(&m.t.store).seriesIndex(stock(i), m.listDate()); }
};

// The fake host adds two plug-in lines after the 18 built-in columns. Built-in columns carry
// plug-in line -1.
TEST_F(StockListTest, ColumnsAreTheEighteenThenThePluginLines) {
  fill();
  ASSERT_EQ(table.columnCount(), 20);
  const char* headers[] = {"code", "銘柄", "上場", "株価", "出来高", "1足", "2足", "5日平均", "25日平均",
                           "75日平均", "5日平均", "25日平均", "75日平均", "前日比", "サイコロジカル", "RSI",
                           "PBR", "PER", "雲A", "雲B"};
  for (int c = 0; c < 20; ++c) EXPECT_EQ(u8(table.column(c).header), headers[c]) << c;
  EXPECT_EQ(table.column(17).pluginLine, -1);
  EXPECT_EQ(table.column(18).pluginLine, 0);
  EXPECT_EQ(table.column(19).pluginLine, 1);
  // Plug-in columns are right-aligned; the name column is not.
  EXPECT_TRUE(table.column(19).rightAligned);
  EXPECT_FALSE(table.column(1).rightAligned);
}

// Row 1 belongs to the stock whose series begins after the list date, so it has no series index
// for that day.
TEST_F(StockListTest, StockStartingAfterTheListDateShowsCodeNameAndMarketOnly) {
  fill();
  ASSERT_EQ(table.rowCount(), 5);
  EXPECT_EQ(u8(table.cell(1, 0)), "1302");
  EXPECT_EQ(u8(table.cell(1, 1)), "後発商事");
  EXPECT_EQ(u8(table.cell(1, 2)), "東証2部");
  for (int c = 3; c < table.columnCount(); ++c) EXPECT_TRUE(table.cell(1, c).empty()) << c;
  // Its plug-in cells were not even asked for.
  EXPECT_EQ(plugins.plugin.fillCalls, 4);
}

// The stock made no trade on the list day. Its bar-based cells (price, volume, candles, change,
// ratios) stay empty, but averages at the carried index still show.
TEST_F(StockListTest, StockThatDidNotTradeKeepsItsAveragesButNoPriceCells) {
  fill();
  const StockRecord* s = stock(2);
  const int a = seriesIndex(2);
  ASSERT_GE(a, 0);
  // The carried day: the aligned bar is the day before's.
  EXPECT_NE(s->aligned_bars[a]->day, &m.t.store.calendar.days[m.listDay]);
  for (int c : {3, 4, 5, 6, 13, 16, 17}) EXPECT_TRUE(table.cell(2, c).empty()) << c;
  // These are in the order of columns 7 to 12: three price averages, then three volume averages.
  const float* series[] = {s->ma5, s->ma25, s->ma75, s->vma5, s->vma25, s->vma75};
  for (int k = 0; k < 6; ++k) {
    // kNoValue marks an average without enough history; its cell stays empty rather than showing a
    // number.
    if (series[k][a] == kNoValue) {
      EXPECT_TRUE(table.cell(2, 7 + k).empty()) << k;
    } else {
      EXPECT_EQ(u8(table.cell(2, 7 + k)), fmt("%.1f", series[k][a])) << k;
    }
  }
  EXPECT_FALSE(table.cell(2, 7).empty());  // five days of history exist
  // The psychological line uses two decimals, and is empty when it has no value.
  EXPECT_EQ(u8(table.cell(2, 14)), s->psy12[a] == kNoValue ? "" : fmt("%.2f", s->psy12[a]));
  // The fake plug-in's first line writes 1303 plus the series index. Matching a shows that the
  // plug-in was handed the carried index too.
  EXPECT_EQ(u8(table.cell(2, 18)), std::to_string(1303 + a));  // plug-in cells on the same day
}

// Stock 3 traded on the list day, so its bar at kListWeekday is that day's.
TEST_F(StockListTest, TradedStockShowsTheBarOfTheDayAndItsRatios) {
  fill();
  const StockRecord* s = stock(3);
  const DailyBar* bar = &s->bars[ListMarket::kListWeekday];
  ASSERT_EQ(bar->day, &m.t.store.calendar.days[m.listDay]);
  EXPECT_EQ(u8(table.cell(3, 3)), std::to_string(bar->close));
  EXPECT_EQ(u8(table.cell(3, 4)), std::to_string(bar->volume));
  // The candle names are compared as stored, in UTF-16, without conversion.
  EXPECT_EQ(table.cell(3, 5), kOneCandleNames[oneCandleClass(*bar)]);
  EXPECT_EQ(table.cell(3, 6), kMultiCandleNames[multiCandleClass(&m.t.store, s, m.listDate())]);
  EXPECT_EQ(u8(table.cell(3, 13)), fmt("%.2f", bar->change));
  // Both ratios divide the adjusted price by a statement figure, 400 and 25 in this fixture. An
  // adjusted price of 1000 would show 2.50 and 40.00.
  EXPECT_EQ(u8(table.cell(3, 16)), fmt("%.2f", bar->adjusted / 400.0));
  EXPECT_EQ(u8(table.cell(3, 17)), fmt("%.2f", bar->adjusted / 25.0));
  // Without statements the ratios stay empty.
  EXPECT_TRUE(table.cell(0, 16).empty());
  EXPECT_TRUE(table.cell(0, 17).empty());
}

// The changes go to a copy, so the fixture's statements stay as they were. A zero divisor leaves
// the cell empty instead of dividing.
TEST_F(StockListTest, ZeroBookValueOrEarningsLeaveTheRatioEmpty) {
  StatementStore st = m.statements;
  stockPeriods(&st, 3)[0].bps = 0;
  stockPeriods(&st, 3)[0].eps = 0;
  fill(nullptr, &st);
  EXPECT_TRUE(table.cell(3, 16).empty());
  EXPECT_TRUE(table.cell(3, 17).empty());
}

// Rows follow the given indices in their order. param keeps the stock's index in the store, not
// the row number.
TEST_F(StockListTest, ExtractListHoldsTheGivenStocksInTheirOrder) {
  const std::vector<int> hits = {0, 3};
  fill(&hits);
  ASSERT_EQ(table.rowCount(), 2);
  EXPECT_EQ(u8(table.cell(1, 0)), "1304");
  EXPECT_EQ(table.param(1), 3);
  // Plug-ins fill the row they were handed, not the stock's table index.
  EXPECT_EQ(u8(table.cell(1, 19)), std::to_string(1304 * 2 + seriesIndex(3)));
}

// Stock 0 has a bar on every trading day up to the list date, so its index equals the list
// weekday. Stock 1 starts later and gets -1.
TEST_F(StockListTest, SeriesIndexCountsTradingDaysFromTheFirstBar) {
  TradingDays trading(&m.t.store);
  EXPECT_EQ(trading.seriesIndex(stock(0), m.listDate()), ListMarket::kListWeekday);
  EXPECT_EQ(trading.seriesIndex(stock(1), m.listDate()), -1);
  // A weekend day counts the Friday's trading days; past the end, the last.
  const StoreTime saturday = m.t.store.calendar.days[m.days[4] + 1].time;
  EXPECT_EQ(trading.seriesIndex(stock(0), saturday), 4);
  EXPECT_EQ(trading.seriesIndex(stock(0), m.t.store.lastDate + 30 * kSecondsPerDay), stock(0)->aligned_count - 1);
  EXPECT_EQ(trading.seriesIndex(stock(0), m.t.store.firstDate - kSecondsPerDay), -1);
}

// There is one row per aligned day, newest first, and param holds the series index.
TEST(SeriesListTest, NewestDayFirstWithCarriedDaysShowingOnlyWhatCarries) {
  ListMarket m;
  FakePluginHost plugins;
  ListTable table;
  setListColumns(&table, kListSeries, defaultLayouts().widths[kListSeries], &plugins.host);
  // 17 built-in columns plus the two plug-in lines.
  ASSERT_EQ(table.columnCount(), 19);
  EXPECT_EQ(u8(table.column(7).header), "出来");
  // The series list needs no statements. The last argument is the stock's index in the store.
  fillSeriesList(&table, ListSource{&m.t.store, nullptr, &plugins.host}, 2);
  const StockRecord* s = &m.t.store.stocks[2];
  ASSERT_EQ(table.rowCount(), s->aligned_count);
  const CalendarDay& last = *s->aligned_days[s->aligned_count - 1];
  EXPECT_EQ(u8(table.cell(0, 0)), std::to_string(last.year) + "/" + std::to_string(last.month) + "/" +
                                      std::to_string(last.day));
  EXPECT_EQ(table.param(0), s->aligned_count - 1);
  // The carried list date.
  const int row = s->aligned_count - 1 - ListMarket::kListWeekday;
  const DailyBar* carried = s->aligned_bars[ListMarket::kListWeekday];
  // On the carried day the bar's own cells and the change stay empty. Adjusted price, volume and
  // the average still show.
  for (int c = 1; c <= 5; ++c) EXPECT_TRUE(table.cell(row, c).empty()) << c;
  EXPECT_TRUE(table.cell(row, 14).empty());
  EXPECT_EQ(u8(table.cell(row, 6)), std::to_string(carried->adjusted));
  EXPECT_EQ(u8(table.cell(row, 7)), std::to_string(carried->volume));
  EXPECT_EQ(u8(table.cell(row, 8)), fmt("%.1f", s->ma5[ListMarket::kListWeekday]));
  // A traded day: prices and the change with one decimal.
  const DailyBar* b = s->aligned_bars[s->aligned_count - 1];
  EXPECT_EQ(u8(table.cell(0, 4)), std::to_string(b->close));
  EXPECT_EQ(u8(table.cell(0, 14)), fmt("%.1f", b->change));
  // This is the same plug-in rule as in the stock list, on the newest index.
  EXPECT_EQ(u8(table.cell(0, 17)), std::to_string(1303 + s->aligned_count - 1));
}

// Without a plug-in host only the 12 built-in columns exist.
struct StatementsListTest : ::testing::Test {
  ListMarket m;
  ListTable table;
  void fill() {
    setListColumns(&table, kListStatements, defaultLayouts().widths[kListStatements], nullptr);
    fillStatementsList(&table, ListSource{&m.t.store, &m.statements, nullptr}, m.listDate());
  }
};

// Stock 3 has three periods, enough for growth rates and both returns. The valuation uses the
// adjusted price of its list-day bar.
TEST_F(StatementsListTest, ThreePeriodsGiveGrowthReturnsAndValuation) {
  fill();
  ASSERT_EQ(table.columnCount(), 12);
  EXPECT_EQ(u8(table.column(6).header), "当期/前期増加率");
  const std::vector<std::string> want = {"1304", "下落建設", "2023/3", "2023/5/15", "0.50", "1.00", "-0.50",
                                         "10.00", "10.00"};
  for (size_t c = 0; c < want.size(); ++c) EXPECT_EQ(u8(table.cell(3, static_cast<int>(c))), want[c]) << c;
  const int adjusted = m.t.store.stocks[3].bars[ListMarket::kListWeekday].adjusted;
  EXPECT_EQ(u8(table.cell(3, 9)), fmt("%.2f", adjusted / 400.0));
  EXPECT_EQ(u8(table.cell(3, 10)), fmt("%.2f", adjusted / 25.0));
  EXPECT_EQ(u8(table.cell(3, 11)), "41.26");
  // Stocks without statements: code and name only.
  EXPECT_EQ(u8(table.cell(0, 1)), "東洋製作");
  for (int c = 2; c < 12; ++c) EXPECT_TRUE(table.cell(0, c).empty()) << c;
}

// Stock 4 has a single period: growth columns and the previous return stay empty, and the current
// return still shows.
TEST_F(StatementsListTest, OnePeriodHasNoGrowthAndNoPreviousReturn) {
  fill();
  for (int c : {4, 5, 6, 8}) EXPECT_TRUE(table.cell(4, c).empty()) << c;
  EXPECT_EQ(u8(table.cell(4, 7)), "10.00");
}

// A previous profit of zero empties columns 4 and 6, while column 5 still shows.
TEST_F(StatementsListTest, PreviousOrdinaryProfitOfZeroLeavesTheGrowthEmpty) {
  stockPeriods(&m.statements, 3)[1].ordinaryProfit = 0;
  fill();
  EXPECT_TRUE(table.cell(3, 4).empty());
  EXPECT_EQ(u8(table.cell(3, 5)), "-1.00");
  EXPECT_TRUE(table.cell(3, 6).empty());
}

// Stock 1 is given one period copied from stock 3. Its statement cells fill, but it has no series
// on the list date, so the valuation columns stay empty.
TEST_F(StatementsListTest, StockWithoutASeriesOnTheDateEndsBeforeTheValuation) {
  m.statements.counts[1] = 1;
  *stockPeriods(&m.statements, 1) = *stockPeriods(&m.statements, 3);
  fill();
  EXPECT_EQ(u8(table.cell(1, 7)), "10.00");
  for (int c : {9, 10, 11}) EXPECT_TRUE(table.cell(1, c).empty()) << c;
}

// There is one row per period, newest first, so p[1] shows in row 1. An empty announcement date
// gives an empty cell. -2500000 cuts to -2 millions rather than rounding. 41.26 shows as 41.3, and
// -1234.4 as -1234 without grouping.
TEST(StatementDetailTest, EveryPeriodWithMoneyAndRatioFormats) {
  ListMarket m;
  StatementPeriod* p = stockPeriods(&m.statements, 3);
  p[1].announced = BrokenDate{};  // no announcement day
  p[1].netProfit = -2500000;
  p[1].unrealisedGains = -1234.4;
  p[1].equityRatio = 41.26;
  ListTable table;
  setListColumns(&table, kListStatementDetail, defaultLayouts().widths[kListStatementDetail], nullptr);
  fillStatementDetail(&table, ListSource{&m.t.store, &m.statements, nullptr}, 3);
  ASSERT_EQ(table.columnCount(), 19);
  ASSERT_EQ(table.rowCount(), 3);
  EXPECT_EQ(u8(table.cell(0, 0)), "2023/3");
  EXPECT_EQ(u8(table.cell(0, 2)), "12");
  EXPECT_EQ(u8(table.cell(0, 3)), "1,234百万");
  EXPECT_EQ(u8(table.cell(0, 5)), "300");
  EXPECT_EQ(u8(table.cell(0, 7)), "25.00");
  EXPECT_EQ(u8(table.cell(1, 0)), "2022/3");
  EXPECT_TRUE(table.cell(1, 1).empty());
  EXPECT_EQ(u8(table.cell(1, 6)), "-2百万");
  EXPECT_EQ(u8(table.cell(1, 14)), "41.3");
  EXPECT_EQ(u8(table.cell(1, 15)), "-1234");
  // A stock without statements, or outside the table, has no rows.
  fillStatementDetail(&table, ListSource{&m.t.store, &m.statements, nullptr}, 0);
  EXPECT_EQ(table.rowCount(), 0);
  fillStatementDetail(&table, ListSource{&m.t.store, &m.statements, nullptr}, 99);
  EXPECT_EQ(table.rowCount(), 0);
}

// Below a million, the whole part gets comma groups (999999.9 gives 999,999). From a million up,
// whole millions get groups and the suffix. Negatives cut toward zero: -2500000 gives -2.
TEST(MoneyTextTest, GroupsBelowAMillionAndMillionsAbove) {
  const struct {
    double amount;
    const char* text;
  } cases[] = {
      {0, "0"},           {999, "999"},           {1000, "1,000"},         {999999.9, "999,999"},
      {1000000, "1百万"}, {1234000000, "1,234百万"}, {-5000, "-5,000"},     {-2500000, "-2百万"},
      {-999999, "-999,999"},
  };
  for (const auto& c : cases) EXPECT_EQ(u8(moneyText(c.amount)), c.text) << c.amount;
}

// A date of 0 leaves the date out of the title. parseRowDate needs all three numeric
// year/month/day fields, with the month in range.
TEST(ListTitleTest, TitlesCarryTheirDatesAndStocks) {
  ListMarket m;
  EXPECT_EQ(u8(allListTitle(makeStoreTime(2024, 1, 29))), "全銘柄一覧 2024/1/29");
  EXPECT_EQ(u8(allListTitle(0)), "全銘柄一覧");
  EXPECT_EQ(u8(extractListTitle(u"買い1", makeStoreTime(2024, 2, 5))), "買い1抽出銘柄一覧 2024/2/5");
  EXPECT_EQ(u8(seriesListTitle(&m.t.store.stocks[0])), "東洋製作,1301,東証1部 - 時系列");
  EXPECT_EQ(u8(statementDetailTitle(&m.t.store.stocks[3])), "連結決算詳細(下落建設)");
  CivilDate d;
  ASSERT_TRUE(parseRowDate(u"2024/2/5", &d));
  // Packs the date as yyyymmdd for one comparison: 2024*10000 + 2*100 + 5 = 20240205.
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20240205);
  for (const char16_t* bad : {u"", u"2024/2", u"2024/13/1", u"a/1/1", u"2024//5"})
    EXPECT_FALSE(parseRowDate(bad, &d)) << toUtf8(bad);
}

}  // namespace
}  // namespace candora
