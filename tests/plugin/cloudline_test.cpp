/*
 * Builds price series through the SeriesStock fixture and runs the CLOUDLINE_INDEX plug-in over
 * them. It checks each day's CloudDay lines, the turn counters, table cells and rows, range
 * conditions, value ranges, and the drawing calls recorded on a RecordingCanvas. Each test must
 * call alloc_results before calc_stock, because calc_stock writes into that table. Missing values
 * appear as -1 throughout.
 */
#include "plugins/cloudline/cloudline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "plugin/plugin_fixture.h"

namespace candora {
namespace {

using testing::RecordingCanvas;
using testing::RecordingList;
using testing::SeriesStock;

// Each Day is high, low, close, and here all three equal price.
std::vector<SeriesStock::Day> flat(int days, int32_t price) {
  return std::vector<SeriesStock::Day>(days, SeriesStock::Day{price, price, price});
}

// The plug-in with one stock computed.
struct Computed {
  SeriesStock stock;
  // The plug-in is built with kConditionSets sets, the same count later passed to alloc_results.
  CLOUDLINE_INDEX plugin{kConditionSets};
  const CloudDay* days = nullptr;
  int32_t n = 0;
  explicit Computed(const std::vector<SeriesStock::Day>& series) : stock(series) {
    // The table gets five days more than the series, so calc_stock does not cut it.
    EXPECT_TRUE(plugin.alloc_results(1, static_cast<int32_t>(series.size()) + 5, kConditionSets));
    plugin.calc_stock(&stock.record, 0);
    // days returns stock 0's computed days and sets n to how many were kept.
    days = plugin.days(0, &n);
  }
};

// Days 0-39 at 100, then one yen higher every day.
std::vector<SeriesStock::Day> flatThenRising(int days) {
  auto s = flat(days, 100);
  // Prices are d - 39 above 100: day 40 is 101 and day 59 is 120.
  for (int d = 40; d < days; ++d) s[d] = {100 + d - 39, 100 + d - 39, 100 + d - 39};
  return s;
}

// With three days, no midpoint line has enough history, so each shows -1. The closes 10, 11 and 12
// are copied through, and every counter stays 0.
TEST(Cloudline, FewerThanNineDaysHaveOnlyTheClose) {
  Computed c({{12, 8, 10}, {14, 9, 11}, {13, 7, 12}});
  ASSERT_EQ(c.n, 3);
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(c.days[d].conversion, -1);
    EXPECT_EQ(c.days[d].base, -1);
    EXPECT_EQ(c.days[d].span1, -1);
    EXPECT_EQ(c.days[d].span2, -1);
    EXPECT_EQ(c.days[d].close, 10 + d);
    for (int32_t v : c.days[d].counters) EXPECT_EQ(v, 0);
  }
}

TEST(Cloudline, SixtyDays) {
  Computed c(flatThenRising(60));
  ASSERT_EQ(c.n, 60);
  // A midpoint over k days uses the k days before the day itself. Day 51 has only 51 earlier days,
  // which is too few for the 52-day span 2.
  EXPECT_EQ(c.days[51].span2, -1);
  EXPECT_EQ(c.days[52].span2, 106) << "(112 + 100) / 2 over days 0-51";
  EXPECT_EQ(c.days[25].span1, -1);
  // Span 1 starts with the 26-day base. On day 26, days 0-25 are all 100, so it is 100.
  EXPECT_EQ(c.days[26].span1, 100);
  for (int d = 0; d < 60; ++d) {
    EXPECT_EQ(c.days[d].counters[kCloud], 0) << d;
    EXPECT_EQ(c.days[d].counters[kTwist], 0) << d;
    // The lag counters' first compared day (26) already has its state above
    // 1 and 0, but comparing with itself is no turn, and nothing turns later.
    EXPECT_EQ(c.days[d].counters[kLagBase], 0) << d;
    EXPECT_EQ(c.days[d].counters[kLagCandle], 0) << d;
  }
  // Conversion equals base up to day 48, so day 26 is no turn; it first
  // rises above on day 49.
  EXPECT_EQ(c.days[26].counters[kConvBase], 0);
  // On day 48 both windows reach from a low of 100 to a high of 108. On day 49 conversion over
  // days 40-48 is (109 + 101) / 2 = 105, but base over days 23-48 is (109 + 100) / 2 = 104.5.
  EXPECT_EQ(c.days[48].counters[kConvBase], 0);
  EXPECT_EQ(c.days[49].counters[kConvBase], 1);
  // A counter counts the turn day as 1, so day 59 is 59 - 49 + 1 = 11.
  EXPECT_EQ(c.days[59].counters[kConvBase], 11);
}

TEST(Cloudline, CloudCounterTurnsWhenTheCloseLeavesTheCloud) {
  struct Case {
    int32_t after;  // the price from day 100 on
    int sign;
  } cases[] = {{200, 1}, {50, -1}};
  // One case jumps above the flat cloud and one falls below it. The sign of the counter follows
  // the side.
  for (const Case& k : cases) {
    auto s = flat(140, 100);
    for (int d = 100; d < 140; ++d) s[d] = {k.after, k.after, k.after};
    Computed c(s);
    EXPECT_EQ(c.days[79].counters[kCloud], 0);
    EXPECT_EQ(c.days[99].counters[kCloud], 0) << "inside the flat cloud";
    EXPECT_EQ(c.days[100].counters[kCloud], k.sign);
    // Days 100 to 139 are 40 days in the same state.
    EXPECT_EQ(c.days[139].counters[kCloud], 40 * k.sign);
    // Span 1 over span 2 goes from 1 to beyond 1 through exactly 1: the
    // twist needs a strict crossing and never turns.
    for (int d = 0; d < 140; ++d) EXPECT_EQ(c.days[d].counters[kTwist], 0) << d;
  }
}

TEST(Cloudline, TwistTurnsOnAStrictCrossing) {
  // A slow fall and rise, so span 1 / span 2 crosses 1 between two days.
  std::vector<SeriesStock::Day> s;
  for (int d = 0; d < 300; ++d) {
    // The price falls 4 a day to day 149 and then rises 4 a day. The d % 3 term adds 0, 7 or 14,
    // so the highs and lows are uneven.
    int32_t p = 1000 + (d < 150 ? -4 * d : 4 * d - 1200) + (d % 3) * 7;
    s.push_back({p + 5, p - 5, p});
  }
  Computed c(s);
  int turns = 0;
  // Starting at day 80 makes days d - 27 and later at least 53, so both of them have a span 2.
  for (int d = 80; d < c.n; ++d) {
    // The test rebuilds each day's twist from the spans 26 and 27 days earlier.
    const CloudDay& now = c.days[d - 26];
    const CloudDay& before = c.days[d - 27];
    float sNow = now.span1 / now.span2, sBefore = before.span1 / before.span2;
    bool up = sBefore < 1 && sNow > 1, down = sNow < 1 && sBefore > 1;
    if (up) EXPECT_EQ(c.days[d].counters[kTwist], 1) << d;
    if (down) EXPECT_EQ(c.days[d].counters[kTwist], -1) << d;
    // When a day has no crossing, a positive count grows by one.
    if (!up && !down && c.days[d - 1].counters[kTwist] > 0)
      EXPECT_EQ(c.days[d].counters[kTwist], c.days[d - 1].counters[kTwist] + 1) << d;
    turns += up || down;
  }
  // At least one crossing must occur, or the checks above would test nothing.
  EXPECT_GE(turns, 1);
}

TEST(Cloudline, MidpointsMatchAPlainScan) {
  // A fixed seed keeps the random series the same on every run.
  std::mt19937 rng(7);
  std::vector<SeriesStock::Day> s;
  int32_t p = 500;
  for (int d = 0; d < 400; ++d) {
    // The close moves between -20 and +20 a day and never goes below 1.
    p = std::max<int32_t>(1, p + static_cast<int32_t>(rng() % 41) - 20);
    s.push_back({p + static_cast<int32_t>(rng() % 9), p - static_cast<int32_t>(rng() % 9), p});
  }
  Computed c(s);
  // The reference scans the k days before d, without d itself. It returns -1 when fewer than k
  // days exist, and it adds high and low in 64 bits before halving.
  auto mid = [&](int d, int k) -> float {
    if (d < k) return -1;
    int32_t hh = s[d - k].high, ll = s[d - k].low;
    for (int t = d - k; t < d; ++t) hh = std::max(hh, s[t].high), ll = std::min(ll, s[t].low);
    return static_cast<float>((static_cast<int64_t>(hh) + ll) * 0.5);
  };
  for (int d = 0; d < 400; ++d) {
    ASSERT_EQ(c.days[d].conversion, mid(d, 9)) << d;
    ASSERT_EQ(c.days[d].base, mid(d, 26)) << d;
    ASSERT_EQ(c.days[d].span2, mid(d, 52)) << d;
    if (d >= 26) ASSERT_EQ(c.days[d].span1, (mid(d, 9) + mid(d, 26)) * 0.5f) << d;
  }
}

TEST(Cloudline, CellsRowsAndConditions) {
  Computed c(flatThenRising(60));
  char16_t buf[32];
  EXPECT_EQ(std::u16string(c.plugin.format_cell(buf, 32, &c.stock.record, 0, 52, 4)), u"106.0");
  EXPECT_EQ(std::u16string(c.plugin.format_cell(buf, 32, &c.stock.record, 0, 59, 2)), u"120.0");
  // The -1 marker is formatted like any other value.
  EXPECT_EQ(std::u16string(c.plugin.format_cell(buf, 32, &c.stock.record, 0, 0, 0)), u"-1.0");
  EXPECT_EQ(c.plugin.format_cell(buf, 32, &c.stock.record, 0, 60, 0), nullptr);
  EXPECT_EQ(c.plugin.format_cell(buf, 32, &c.stock.record, 0, -1, 0), nullptr);
  EXPECT_EQ(c.plugin.format_cell(buf, 32, &c.stock.record, 0, 5, 5), nullptr);
  EXPECT_EQ(c.plugin.format_cell(buf, 32, &c.stock.record, 1, 5, 0), nullptr) << "no such stock";

  RecordingList list;
  // fill_row writes five cells starting at column 10 and returns the next free column, 15. Its
  // first cell is day 55's conversion-over-base count, 55 - 49 + 1 = 7.
  EXPECT_EQ(c.plugin.fill_row(&c.stock.record, &list, 7, 10, 0, 55), 15);
  EXPECT_EQ(list.cell(7, 10), u"7");
  EXPECT_EQ(list.cell(7, 14), u"0");

  *c.plugin.condition(3, 0) = RangeRecord{1, 1, 1, 5, 8, 0};  // "転/基" in 5..8
  // On day 55 the count is 7, which passes. On day 57 it is 9, which fails.
  EXPECT_EQ(c.plugin.test_condition(&c.stock.record, 3, 0, 55, 0), 1);
  EXPECT_EQ(c.plugin.test_condition(&c.stock.record, 3, 0, 57, 0), 0);
  EXPECT_EQ(c.plugin.test_condition(&c.stock.record, 3, 0, 99, 0), 0) << "no day to pass with";
  // Set 2 was never enabled, so it passes on any day.
  EXPECT_EQ(c.plugin.test_condition(&c.stock.record, 2, 0, 99, 0), 1) << "an off condition passes";
}

TEST(Cloudline, ValueRangeFollowsEachLinesShift) {
  Computed c(flatThenRising(60));
  struct Case {
    int line, first, last;
    int32_t lo, hi;
  } cases[] = {
      {0, 0, 59, 100, 115},  // conversion; the -1 days are skipped
      {2, 20, 40, 107, 120}, // closes of days 46..59 (60..66 are beyond the series)
      {3, 20, 40, 1000, -1000}, // span 1 of days -6..14: none yet
      {3, 50, 70, 100, 102}, // span 1 of days 24..44, from day 26
      {4, 0, 77, 1000, -1000}, // span 2 of days 0..51: none
  };
  for (const Case& k : cases) {
    // lo and hi start inverted and are only widened. When a line has no values in the range, they
    // stay at 1000 and -1000.
    int32_t lo = 1000, hi = -1000;
    c.plugin.value_range(&c.stock.record, k.first, k.last, 0, &lo, &hi, k.line);
    EXPECT_EQ(lo, k.lo) << "line " << k.line << " " << k.first;
    EXPECT_EQ(hi, k.hi) << "line " << k.line << " " << k.first;
  }
}

struct Chart {
  // A fixed pane scale, so the expected y values come from namiValueToY on the same scale.
  NamiPaneScale scale{0, 400, 400, 50, 0, 10, 400, 420, 10, 13};
  RecordingCanvas canvas;
  NamiChartContext ctx{};
  // Builds a chart context with plot left 50, bar width 4 and line width 2, the given visible days
  // and lead days, and the line to draw.
  Chart(CLOUDLINE_INDEX* p, int first, int last, int lead, int line) {
    ctx.canvas = &canvas;
    ctx.scale = &scale;
    ctx.plotLeft = 50;
    ctx.barWidth = 4;
    ctx.firstVisibleDay = first;
    ctx.lastVisibleDay = last;
    ctx.leadDays = lead;
    ctx.lineWidth = 2;
    ctx.plugin = p;
    ctx.line = line;
  }
};

TEST(Cloudline, DrawLineShadesTheCloud) {
  Computed c(flatThenRising(150));
  {
    Chart ch(&c.plugin, 20, 100, 0, 3);
    EXPECT_EQ(c.plugin.draw_line(&ch.ctx, 0, 20, 100), 0);
    EXPECT_TRUE(ch.canvas.calls.empty()) << "the view starts before day 26: no cloud";
  }
  for (int line : {0, 1, 2}) {
    Chart ch(&c.plugin, 100, 120, 0, line);
    EXPECT_EQ(c.plugin.draw_line(&ch.ctx, 0, 100, 120), 0);
    EXPECT_TRUE(ch.canvas.calls.empty());
  }
  {
    Chart ch(&c.plugin, 120, 149, 26, 4);
    EXPECT_EQ(c.plugin.draw_line(&ch.ctx, 0, 120, 149), 0) << "the spans are drawn as curves too";
    ASSERT_EQ(ch.canvas.count("polygon"), 1);
    EXPECT_EQ(ch.canvas.calls.front().op, "save");
    EXPECT_EQ(ch.canvas.calls.back().op, "restore");
    EXPECT_EQ(ch.canvas.find("hatch")->args, (std::vector<int32_t>{kHatchBackwardDiagonal, 10801140}));
    EXPECT_EQ(ch.canvas.find("bkmode")->args, (std::vector<int32_t>{kBackgroundTransparent}));
    EXPECT_EQ(ch.canvas.find("pen")->args, (std::vector<int32_t>{kPenNull, 2, 13758965}));
    const auto& pts = ch.canvas.find("polygon")->points;
    // The polygon runs forward along span 1 for 56 days, then back along span 2, then repeats its
    // first point: 2 × 56 + 1 = 113 points.
    ASSERT_EQ(pts.size(), 2u * (30 + 26) + 1) << "30 visible days and 26 lead days, closed";
    // The first visible day, 120, shows the spans of day 94.
    const CloudDay& first = c.days[120 - 26];
    // The first x is (0 + 2) × 4 + 50 = 58.
    EXPECT_EQ(pts[0].x, (120 - 120 + 2) * 4 + 50);
    EXPECT_EQ(pts[0].y, namiValueToY(&ch.scale, first.span1));
    // Point 55 is the last span 1 point. It sits on day 149's spans, 26 bar widths to the right of
    // that day.
    EXPECT_EQ(pts[55].x, namiDayX(&ch.ctx, 149) + 26 * 4) << "the lead area, one bar width a day";
    EXPECT_EQ(pts[55].y, namiValueToY(&ch.scale, c.days[149].span1));
    EXPECT_EQ(pts[56].y, namiValueToY(&ch.scale, c.days[149].span2)) << "then span 2 back";
    EXPECT_EQ(pts[111].x, pts[0].x);
    EXPECT_EQ(pts[111].y, namiValueToY(&ch.scale, first.span2));
    // Point 112 repeats point 0, which closes the shape.
    EXPECT_EQ(pts[112].x, pts[0].x);
    EXPECT_EQ(pts[112].y, pts[0].y);
  }
}

TEST(Cloudline, PointAtMovesAtTheStartAndAfterGaps) {
  Computed c(flatThenRising(60));
  {
    // In the lagging line, day d shows the close of day d + 26. Days 30 to 33 therefore show
    // closes 56 to 59, and the first of these is 100 + 56 - 39 = 117.
    Chart ch(&c.plugin, 30, 40, 0, 2);  // the lagging line: close of day + 26
    for (int d = 30; d <= 36; ++d) c.plugin.point_at(&ch.ctx, 0, d, namiDayX(&ch.ctx, d), 2);
    // One move and three lines. Each later day lacks a close and adds no call.
    ASSERT_EQ(ch.canvas.calls.size(), 4u) << "days 34 on have no close 26 days later";
    EXPECT_EQ(ch.canvas.calls[0].op, "move");
    EXPECT_EQ(ch.canvas.calls[0].args, (std::vector<int32_t>{58, namiValueToY(&ch.scale, 117)}));
    EXPECT_EQ(ch.canvas.calls[1].op, "line");
  }
  {
    Chart ch(&c.plugin, 20, 40, 0, 3);  // span 1 of day - 26: from day 52 on
    // Day 20 would show day -6, which has no value, so nothing is recorded. Days 50 and 51 show
    // days 24 and 25, which also have no span 1.
    c.plugin.point_at(&ch.ctx, 0, 20, 58, 3);
    for (int d = 50; d <= 53; ++d) c.plugin.point_at(&ch.ctx, 0, d, namiDayX(&ch.ctx, d), 3);
    // Day 52 starts the curve with a move, and day 53 continues it with a line.
    ASSERT_EQ(ch.canvas.calls.size(), 2u);
    EXPECT_EQ(ch.canvas.calls[0].op, "move") << "after the -1 days";
    EXPECT_EQ(ch.canvas.calls[1].op, "line");
  }
}

TEST(Cloudline, NoTableNoWork) {
  SeriesStock s(flat(30, 100));
  CLOUDLINE_INDEX p(kConditionSets);
  // Without a table, calc_stock writes nothing and format_cell returns null.
  p.calc_stock(&s.record, 0);  // before alloc_results: nothing to write into
  char16_t buf[16];
  EXPECT_EQ(p.format_cell(buf, 16, &s.record, 0, 0, 0), nullptr);
  ASSERT_TRUE(p.alloc_results(1, 10, kConditionSets));
  p.calc_stock(&s.record, 0);  // 30 series days, room for 10: cut, not overrun
  int32_t n = 0;
  p.days(0, &n);
  // Only the 10 allocated days are kept out of the 30.
  EXPECT_EQ(n, 10);
}

}  // namespace
}  // namespace candora
