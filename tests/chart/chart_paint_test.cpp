// What the chart draws, on a recording canvas: candles and labels, "%g"
// labels, the average lines' break rules, safe scales for ranges without
// span, plug-in lines with their lead area, simulation marks, title and
// status texts.
#include "chart/chart_paint.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "plugin/base/nami_base.h"
#include "plugin/host/plugin_host.h"

namespace candora {
namespace {

using testing::at;
using testing::DrawCall;
using testing::RecordingChartCanvas;

constexpr int32_t kRed = namiRgb(255, 0, 0);
constexpr int32_t kBlue = namiRgb(0, 144, 255);
constexpr int32_t kFakeColor = namiRgb(1, 2, 3);

// A plug-in line that widens the candle pane to 5000, leaves the curve to
// the chart and records each point_at.
const char16_t* const kFakeNames[] = {u"fake", nullptr};
const int32_t kFakeColors[] = {kFakeColor};
const int32_t kFakeLead[] = {5};
const uint32_t kFakePane[] = {0};

PluginDescription fakeDescription() {
  PluginDescription d{};
  d.folder = "fake";
  d.dialogName = u"RANGE_DLG";
  d.maker = d.homeUrl = d.release = u"";
  d.lineNames = kFakeNames;
  d.colors = kFakeColors;
  d.leadDays = kFakeLead;
  d.locations = kFakePane;
  d.lineCount = 1;
  d.dayRecordSize = 4;
  return d;
}

class FakeLine final : public NamiBase {
 public:
  FakeLine() : NamiBase(fakeDescription(), 10) {}
  char16_t* format_cell(char16_t*, int32_t, const StockRecord*, int32_t, int32_t, int32_t) override { return nullptr; }
  void calc_stock(const StockRecord*, int32_t) override {}
  int32_t fill_row(const StockRecord*, NamiListView*, int32_t, int32_t, int32_t, int32_t) override { return 0; }
  int32_t test_condition(const StockRecord*, int32_t, int32_t, int32_t, int32_t) override { return 0; }
  void value_range(const StockRecord*, int32_t, int32_t, int32_t, int32_t* mn, int32_t* mx, int32_t) override {
    *mx = std::max(*mx, 5000);
    (void)mn;
  }
  int32_t draw_line(NamiChartContext* c, int32_t, int32_t, int32_t) override {
    leadDays = c->leadDays;
    return 0;
  }
  int32_t point_at(NamiChartContext* c, int32_t, int32_t day, int32_t x, int32_t) override {
    points.push_back({day, x});
    c->canvas->lineTo(x, 0);
    return 1;
  }
  std::vector<std::pair<int, int>> points;
  int leadDays = -1;
};

class ChartPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(market.ok());
    market.add(1301, 1);
    market.add(7203, 2);
    market.finish();
    source.store = &market.store;
    source.stockIndex = 0;
    source.options = &options;
  }
  StockRecord* stock() { return &market.store.stocks[0]; }
  // Paints the chart ending at end, width x height.
  void paint(StoreTime end, int width, int height) {
    canvas = RecordingChartCanvas();
    layout = ChartLayout();
    prepareLayout(&layout, source, end, width);
    paintChart(&canvas, &layout, source, height, 0, 1);
  }
  // The calls made while the pane's y band was being drawn, by pen colour.
  int count(const std::string& op, int32_t pen, int pane) const {
    int n = 0;
    for (const DrawCall& c : canvas.calls) {
      if (c.op != op || c.pen != pen || c.args.size() < 2) continue;
      const int y = c.args[1];
      n += y >= layout.paneTop[pane] && y <= layout.panes[pane].bottom;
    }
    return n;
  }

  testing::ChartMarket market{{2024, 1, 1}, {2024, 6, 30}, {{2024, 1, 3}}};
  ChartOptions options;
  ChartSource source;
  RecordingChartCanvas canvas;
  ChartLayout layout;
};

TEST_F(ChartPaintTest, CandlesAndTheirLabels) {
  // 400 wide with the legend: 20 slots. Prices 1480 to 1523 over the visible bars.
  const StoreTime end = at(2024, 6, 28);
  ChartLayout probe;
  prepareLayout(&probe, source, end, 400);
  ASSERT_EQ(probe.daysShown, 20);
  ASSERT_EQ(probe.lastBar - probe.firstBar, 20);
  for (int b = probe.firstBar; b <= probe.lastBar; ++b) {
    DailyBar& bar = stock()->bars[b];
    bar.low = 1490;
    bar.high = 1500;
    bar.open = b % 2 ? 1492 : 1498;
    bar.close = b % 2 ? 1498 : 1492;
  }
  stock()->bars[probe.firstBar].low = 1480;
  stock()->bars[probe.lastBar].high = 1523;
  DailyBar& flat = stock()->bars[probe.firstBar + 3];
  flat.open = flat.close = 1495;

  paint(end, 400, 160);  // 160 high: at most 10 labels
  const std::vector<const DrawCall*> rects = canvas.where("rect");
  EXPECT_EQ(rects.size(), 20u);  // 21 bars, one of them flat
  int rising = 0, falling = 0;
  for (const DrawCall* r : rects) {
    rising += r->brush == kRed;
    falling += r->brush == kBlue;
    EXPECT_EQ(r->args[2] - r->args[0], 6);  // from x - 3 to x + 3
  }
  EXPECT_EQ(rising + falling, 20);
  EXPECT_GE(rising, 9);
  EXPECT_GE(falling, 9);
  // The flat candle is one horizontal line from x + w to x - w.
  const int x = dayX(layout, flat.day->time), y = valueToY(layout.panes[0], 1495);
  bool flatLine = false;
  for (size_t i = 1; i < canvas.calls.size(); ++i) {
    const DrawCall& a = canvas.calls[i - 1];
    const DrawCall& b = canvas.calls[i];
    flatLine |= a.op == "move" && a.args == std::vector<int32_t>{x + 3, y} && b.op == "line" &&
                b.args == std::vector<int32_t>{x - 3, y};
  }
  EXPECT_TRUE(flatLine);

  EXPECT_EQ(layout.panes[0].low, 1480);
  EXPECT_EQ(layout.panes[0].high, 1525);
  EXPECT_EQ(layout.panes[0].step, 5);
  for (int v = 1480; v <= 1525; v += 5) {
    const std::string t = std::to_string(v);
    EXPECT_TRUE(canvas.hasText(std::u16string(t.begin(), t.end()))) << v;
  }
  // Dates on the 1st, 6th, 11th and 16th day shown.
  int dates = 0;
  for (const std::u16string& t : canvas.texts()) dates += t.find(u'/') != std::u16string::npos;
  EXPECT_EQ(dates, 4);
  EXPECT_TRUE(canvas.hasText(u"5/31"));  // the first day shown
}

TEST_F(ChartPaintTest, WideValuesAreWrittenWithG) {
  options.volume = kPaneOn;
  const StoreTime end = at(2024, 6, 28);
  ChartLayout probe;
  prepareLayout(&probe, source, end, 400);
  stock()->bars[probe.lastBar].volume = 1234567890;
  paint(end, 400, 600);
  bool g = false;
  for (const std::u16string& t : canvas.texts()) {
    EXPECT_LT(t.size(), 10u) << "a ten-digit label is wider than the margin";
    g |= t.find(u"e+09") != std::u16string::npos;
  }
  EXPECT_TRUE(g);
}

TEST_F(ChartPaintTest, PriceAveragesBreakAtGapsVolumeAveragesDoNot) {
  const StoreTime end = at(2024, 6, 28);
  ChartLayout probe;
  prepareLayout(&probe, source, end, 400);
  const int gap = probe.firstSeries + 5;
  stock()->ma25[gap] = kNoValue;
  stock()->vma25[gap] = kNoValue;

  options.mv25 = 1;
  paint(end, 400, 300);
  // Every visible day but the gap is drawn; two strokes.
  EXPECT_EQ(count("move", kRed, 0), 2);
  EXPECT_EQ(count("line", kRed, 0), layout.lastSeries - layout.firstSeries + 1 - 1 - 2);
  EXPECT_TRUE(canvas.hasText(u"25日"));

  options.mv25 = 0;
  options.vmv25 = 1;
  options.volume = kPaneOn;
  options.explanWidth = 0;  // no legends
  paint(end, 400, 300);
  EXPECT_EQ(count("move", kRed, 1), 1);
  EXPECT_EQ(count("line", kRed, 1), layout.lastSeries - layout.firstSeries + 1 - 1 - 1);
  EXPECT_FALSE(canvas.hasText(u"25日"));
}

TEST_F(ChartPaintTest, RangesWithoutSpanStaySafe) {
  // Constant prices and no volume at all.
  for (int b = 0; b < stock()->bar_count; ++b) {
    DailyBar& bar = stock()->bars[b];
    bar.open = bar.high = bar.low = bar.close = 700;
    bar.volume = 0;
    bar.change = 0;
  }
  options.volume = options.indicator1 = options.indicator2 = kPaneOn;
  options.oneDay = 1;
  paint(at(2024, 6, 28), 400, 600);
  for (const PaneScale& s : layout.panes) {
    EXPECT_GT(s.span, 0);
    EXPECT_GE(s.step, 1);
  }
  EXPECT_LE(layout.panes[0].low, 700);
  EXPECT_GE(layout.panes[0].high, 700);
  EXPECT_EQ(layout.panes[1].low, 0);  // no trades: 0 to 1, no negative volume
  EXPECT_EQ(layout.panes[1].high, 1);
  // The day-change pane without any change: -1 to 1.
  EXPECT_EQ(layout.panes[3].low, -1);
  EXPECT_EQ(layout.panes[3].high, 1);

  // No bar in the range: no candles, but axes and labels.
  source.stockIndex = 1;
  for (int b = 0; b < market.store.stocks[1].bar_count; ++b) market.store.stocks[1].bars[b].day = nullptr;
  market.store.stocks[1].bar_count = 0;
  paint(at(2024, 6, 28), 400, 600);
  EXPECT_TRUE(canvas.where("rect").empty());
  source.stockIndex = 0;
  layout = ChartLayout();
  prepareLayout(&layout, source, at(2023, 12, 1), 400);  // before the calendar
  canvas = RecordingChartCanvas();
  paintChart(&canvas, &layout, source, 600, 0, 1);
  EXPECT_FALSE(canvas.where("line").empty());
}

TEST_F(ChartPaintTest, DaysWithoutADayChangeStayOutOfItsScale) {
  // The first bar and a bar after a day the stock missed have no change.
  stock()->bars[stock()->bar_count - 6].change = kNoChange;
  options.indicator2 = kPaneOn;
  options.oneDay = 1;
  for (const StoreTime end : {at(2024, 6, 28), at(2024, 1, 31)}) {
    paint(end, 600, 600);
    EXPECT_LT(layout.panes[3].high, 100) << end;
    EXPECT_GT(layout.panes[3].low, -100) << end;
  }
}

TEST_F(ChartPaintTest, PluginLinesRunIntoTheLeadArea) {
  FakeLine fake;
  PluginEntry entry{};
  entry.object = &fake;
  entry.active = true;
  entry.firstLine = 0;
  PluginHost host;
  host.active.push_back(&entry);
  source.plugins = &host;

  const StoreTime last = at(2024, 6, 28);  // the stock's last day: five lead days
  paint(last, 400, 300);
  EXPECT_EQ(layout.leadDays, 5);
  EXPECT_EQ(layout.daysShown, layout.visibleSlots - 5);
  EXPECT_EQ(fake.leadDays, 5);
  ASSERT_EQ(static_cast<int>(fake.points.size()), layout.lastSeries - layout.firstSeries + 1 + 5);
  for (size_t k = 0; k < fake.points.size(); ++k) {
    EXPECT_EQ(fake.points[k].first, layout.firstSeries + static_cast<int>(k));
    EXPECT_EQ(fake.points[k].second, seriesX(layout, layout.firstSeries) + 8 * static_cast<int>(k));
  }
  EXPECT_EQ(static_cast<int>(canvas.where("line", kFakeColor).size()), static_cast<int>(fake.points.size()));
  EXPECT_GE(layout.panes[0].high, 5000);  // value_range widened the pane
  EXPECT_EQ(layout.pluginLine, -1);

  // Hidden, or in a pane that is switched off: not drawn.
  fake.points.clear();
  fake.location[0] = 1;
  paint(last, 400, 300);
  EXPECT_TRUE(fake.points.empty());
  EXPECT_EQ(layout.leadDays, 0);
  fake.location[0] = 0;
  fake.visible[0] = 0;
  paint(last, 400, 300);
  EXPECT_TRUE(fake.points.empty());
}

TEST_F(ChartPaintTest, SimulationMarksOnlyInsideTheRangeAndWhenSwitchedOn) {
  SimStockResult sim{};
  const StockRecord* s = stock();
  auto hitOn = [&](StoreTime d) {
    for (int i = 0; i < s->bar_count; ++i)
      if (dayNumber(s->bars[i].day->time) == dayNumber(d)) return SimHit{s->bars[i].day, s->bars[i].close};
    return SimHit{nullptr, 0};
  };
  sim.hitLists[2] = {hitOn(at(2024, 1, 10)), hitOn(at(2024, 6, 20))};  // buy 3: red
  ASSERT_TRUE(sim.hitLists[2][0].day && sim.hitLists[2][1].day);
  source.sim = &sim;
  paint(at(2024, 6, 28), 400, 300);
  EXPECT_TRUE(canvas.where("rect", kRed).empty());
  options.simMarks = 1;
  paint(at(2024, 6, 28), 400, 300);
  const auto marks = canvas.where("rect", kRed);
  ASSERT_EQ(marks.size(), 1u);
  const int x = dayX(layout, at(2024, 6, 20));
  EXPECT_EQ(marks[0]->args, (std::vector<int32_t>{x - 4, 0, x + 4, 300}));
  EXPECT_EQ(marks[0]->brush, -1);
}

TEST_F(ChartPaintTest, TitleAndStatusTexts) {
  paint(at(2024, 6, 28), 400, 300);
  EXPECT_EQ(chartTitle(stock()), u"銘柄A,1301,東証1部 - チャート");
  EXPECT_EQ(chartStatusText(layout), u"2024/5/31\uFF5E2024/6/28");
  EXPECT_EQ(chartTitle(nullptr), u"チャート");
  // Without a stock nothing is painted.
  source.stockIndex = -1;
  paint(at(2024, 6, 28), 400, 300);
  EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace candora
