// The pointer's readouts: the day and value under the pointer in the status
// text, the readout panes' lines with their colours and bare names, the
// carried bar of a day the stock did not trade, and clearing once when the
// pointer leaves the plot.
#include "chart/chart_readouts.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "plugin/host/plugin_host.h"
#include "plugins/cloudline/cloudline.h"

namespace candora {
namespace {

using testing::at;

std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class ChartReadoutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(market.ok());
    // 1301 misses Wednesday 2024/3/13, which 7203 trades.
    stock = market.add(1301, 1, {{2024, 3, 13}});
    market.add(7203, 2);
    market.finish();
    options.volume = kPaneOn;
    src.store = &market.store;
    src.stockIndex = 0;
    src.options = &options;
    layOut();
  }
  void layOut() {
    prepareLayout(&layout, src, at(2024, 3, 29), 800);
    paintChart(&canvas, &layout, src, 400, 0, 1);
  }
  int seriesOf(int y, int m, int d) const {
    for (int i = 0; i < stock->aligned_count; ++i) {
      const CalendarDay* c = stock->aligned_days[i];
      if (c->year == y && c->month == m && c->day == d) return i;
    }
    return -1;
  }
  static std::vector<std::u16string> texts(const std::vector<ReadoutLine>& lines) {
    std::vector<std::u16string> out;
    for (const ReadoutLine& l : lines) out.push_back(l.text);
    return out;
  }

  testing::ChartMarket market{{2024, 1, 1}, {2024, 6, 30}, {{2024, 1, 3}}};
  StockRecord* stock = nullptr;
  ChartOptions options;
  ChartSource src;
  ChartLayout layout;
  testing::RecordingChartCanvas canvas;
};

TEST_F(ChartReadoutsTest, ADayWithoutTradeShowsTheCarriedBarsDateButTheStatusShowsTheDay) {
  const int i = seriesOf(2024, 3, 13);
  ASSERT_GE(i, layout.firstSeries);
  ASSERT_LE(i, layout.lastSeries);
  const int y = (layout.paneTop[kPaneCandle] + layout.panes[kPaneCandle].bottom) / 2;
  int last = -1;
  const PointerStep step = pointerStep(layout, seriesX(layout, i), y, &last);
  ASSERT_EQ(step.kind, PointerStep::kShow);
  EXPECT_EQ(step.series, i);
  EXPECT_EQ(last, i - layout.firstSeries);
  const std::u16string value = std::u16string(u"2024/3/13 蝋燭 ");
  EXPECT_EQ(step.status.substr(0, value.size()), value);
  EXPECT_NE(step.status, value);  // a value follows

  const DailyBar* carried = readoutBar(stock, i);
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->day->day, 12);
  const auto candle = texts(readoutTexts(src, kPaneCandle, i));
  ASSERT_EQ(candle.size(), 5u);
  EXPECT_EQ(candle[0], u"2024/3/12");
  EXPECT_EQ(candle[4], u"終値 " + u16(std::to_string(carried->close)));
  char vol[32];
  std::snprintf(vol, sizeof vol, "Vol    %i", carried->volume);
  EXPECT_EQ(texts(readoutTexts(src, kPaneVolume, i)), std::vector<std::u16string>({u16(vol)}));

  // The volume pane's value and, between the panes' frames and below them, the date alone.
  const int vy = (layout.paneTop[kPaneVolume] + layout.panes[kPaneVolume].bottom) / 2;
  EXPECT_EQ(pointerStep(layout, seriesX(layout, i), vy, &last).status.substr(0, 13), u"2024/3/13 出来 ");
  EXPECT_EQ(pointerStep(layout, seriesX(layout, i), layout.panes[kPaneVolume].bottom + 3, &last).status, u"2024/3/13");
}

TEST_F(ChartReadoutsTest, LeavingThePlotClearsTheReadoutsOnce) {
  int last = -1;
  const int y = layout.panes[kPaneCandle].bottom / 2;
  const int x = seriesX(layout, layout.lastSeries);
  EXPECT_EQ(pointerStep(layout, x, y, &last).kind, PointerStep::kShow);
  EXPECT_NE(last, -1);
  // Onto the left margin: cleared once, then nothing more.
  const PointerStep off = pointerStep(layout, layout.plotLeft - 3, y, &last);
  EXPECT_EQ(off.kind, PointerStep::kClear);
  EXPECT_TRUE(off.status.empty());
  EXPECT_EQ(last, -1);
  EXPECT_EQ(pointerStep(layout, layout.plotLeft - 6, y, &last).kind, PointerStep::kNothing);
  EXPECT_EQ(pointerStep(layout, layout.plotRight + 2, y, &last).kind, PointerStep::kNothing);
  // Back over a day it shows again; a pointer that never was over a day clears nothing.
  EXPECT_EQ(pointerStep(layout, x, y, &last).kind, PointerStep::kShow);
  int fresh = -1;
  EXPECT_EQ(pointerStep(layout, 0, y, &fresh).kind, PointerStep::kNothing);
}

TEST_F(ChartReadoutsTest, SwitchedOnLinesFollowInOrderWithTheirColoursAndBareNamesWithoutADay) {
  options.mv5 = options.mv75 = 1;
  options.vmv25 = 1;
  options.psyco12 = options.rsi = 1;
  options.oneDay = 1;
  struct Case {
    int pane;
    std::vector<std::u16string> bare;
    std::vector<int32_t> colors;
  };
  const Case cases[] = {
      {kPaneCandle, {u"", u"始値", u"高値", u"安値", u"終値", u"MA05", u"MA75"},
       {0, 0, 0, 0, 0, namiRgb(0, 255, 0), namiRgb(0, 0, 255)}},
      {kPaneVolume, {u"Vol", u"VMA25"}, {0, namiRgb(127, 0, 0)}},
      {kPaneIndicator1, {u"PSYCO", u"RSI"}, {namiRgb(0, 127, 127), namiRgb(0, 127, 127)}},
      {kPaneIndicator2, {u"前日比"}, {namiRgb(127, 127, 127)}},
  };
  for (const Case& c : cases) {
    const auto lines = readoutTexts(src, c.pane, -1);
    EXPECT_EQ(texts(lines), c.bare) << c.pane;
    std::vector<int32_t> colors;
    for (const ReadoutLine& l : lines) colors.push_back(l.color);
    EXPECT_EQ(colors, c.colors) << c.pane;
    // Past the series there is no bar either.
    EXPECT_EQ(texts(readoutTexts(src, c.pane, stock->aligned_count)), c.bare) << c.pane;
  }

  // On the first day the averages are still missing and there is no day change.
  EXPECT_EQ(texts(readoutTexts(src, kPaneIndicator2, 0)), std::vector<std::u16string>{u"前日比"});
  EXPECT_EQ(texts(readoutTexts(src, kPaneCandle, 0))[6], u"MA75");
  // Later every value is there.
  const int i = seriesOf(2024, 6, 28);
  ASSERT_GE(i, 0);
  char expect[32];
  std::snprintf(expect, sizeof expect, "MA75 %.1f", double(stock->ma75[i]));
  EXPECT_EQ(texts(readoutTexts(src, kPaneCandle, i))[6], u16(expect));
  std::snprintf(expect, sizeof expect, "%.2f", readoutBar(stock, i)->change);
  EXPECT_EQ(texts(readoutTexts(src, kPaneIndicator2, i))[0], u"前日比 " + u16(expect));
}

TEST_F(ChartReadoutsTest, PluginLinesFollowTheBuiltInOnesWithTheirNamesAndCells) {
  CLOUDLINE_INDEX cloud(10);
  ASSERT_TRUE(cloud.alloc_results(market.store.stockCount, market.store.calendar.count, 10));
  cloud.calc_stock(stock, 0);
  cloud.visible[1] = 0;  // a hidden line has no readout line
  PluginHost host;
  PluginEntry entry{};
  entry.object = &cloud;
  entry.active = true;
  host.active.push_back(&entry);
  src.plugins = &host;

  const auto bare = readoutTexts(src, kPaneCandle, -1);
  ASSERT_EQ(bare.size(), 5u + 4u);
  EXPECT_EQ(bare[5].text, cloud.line_names[0]);
  EXPECT_EQ(bare[5].color, cloud.colors[0]);
  EXPECT_EQ(bare[6].text, cloud.line_names[2]);

  const int i = seriesOf(2024, 6, 28);
  const auto shown = readoutTexts(src, kPaneCandle, i);
  ASSERT_EQ(shown.size(), 9u);
  char16_t buf[128];
  const char16_t* cell = cloud.format_cell(buf, 128, stock, 0, i, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(shown[6].text, std::u16string(cloud.line_names[2]) + u" " + cell);
  EXPECT_TRUE(readoutTexts(src, kPaneVolume, i).size() == 1u);  // the cloud draws in the candle pane only
  cloud.free_results();
}

}  // namespace
}  // namespace candora
