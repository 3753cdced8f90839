#include "plugins/slopepct/slopepct.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "plugin/plugin_fixture.h"

namespace candora {
namespace {

using testing::RecordingCanvas;
using testing::RecordingList;
using testing::SeriesStock;
using testing::TestChart;

// Five days; ma5 from day 1, ma25 from day 3, ma75 never.
struct Slopes {
  SeriesStock stock{std::vector<SeriesStock::Day>(5, {100, 100, 100})};
  SLOPEPCT_INDEX plugin{kConditionSets};
  Slopes() {
    // -1 marks a day without an average.
    stock.setAverages({-1, 100, 101, 99.99f, 101}, {-1, -1, -1, 200, 150}, {-1, -1, -1, -1, -1});
    EXPECT_TRUE(plugin.alloc_results(1, 10, kConditionSets)) << "nothing to allocate, still a success";
    plugin.after_load(&stock.record, 1);
  }
};

TEST(Slopepct, CellsShowTheRateOrNothing) {
  Slopes s;
  struct Case {
    int day, line;
    const char16_t* text;  // nullptr: no cell at all
  } cases[] = {
      {2, 0, u"1.000"},   // 100 -> 101
      {0, 0, u""},        // day 0 never has a rate
      {1, 0, u""},        // the day before has no average
      {4, 1, u"-25.000"},
      {3, 1, u""},
      {4, 2, u""},
      {5, 0, nullptr},    // beyond the stock's days
      {2, 3, nullptr},    // no such line
  };
  for (const Case& c : cases) {
    char16_t buf[32];
    const char16_t* got = s.plugin.format_cell(buf, 32, &s.stock.record, 0, c.day, c.line);
    if (!c.text)
      EXPECT_EQ(got, nullptr) << c.day << "/" << c.line;
    else
      EXPECT_EQ(std::u16string(got ? got : u"<null>"), c.text) << c.day << "/" << c.line;
  }
  RecordingList list;
  // The three lines fill columns 10 to 12, and the return of 13 is the column after them. On day
  // 4, ma5 (99.99 to 101) has a rate, while ma75 has none.
  EXPECT_EQ(s.plugin.fill_row(&s.stock.record, &list, 4, 10, 0, 4), 13);
  EXPECT_NE(list.cell(4, 10), u"<unset>");
  EXPECT_EQ(list.cell(4, 11), u"-25.000");
  EXPECT_EQ(list.cell(4, 12), u"<unset>") << "no rate: the cell is left as it is";
}

TEST(Slopepct, ConditionsTestMissingRatesAsAboutZero) {
  Slopes s;
  *s.plugin.condition(0, 0) = RangeRecord{1, 1, 0, 0, 0, 0};  // lower bound 0 only
  *s.plugin.condition(1, 0) = RangeRecord{1, 0, 1, 0, 0, 0};  // upper bound 0 only
  *s.plugin.condition(2, 1) = RangeRecord{1, 1, 1, -30, -20, 0};
  struct Case {
    int set, day, line;
    int32_t pass;
  } cases[] = {
      {0, 0, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 1},  // no rate counts as just above 0
      {1, 1, 0, 0}, {1, 3, 0, 1},                // 99.99 / 101: falling
      {2, 4, 1, 1}, {2, 3, 1, 0},
      {3, 2, 0, 1},                              // off
  };
  // A missing rate is tested as a value just above 0, so it passes a lower bound of 0 but fails an
  // upper bound of 0. On day 3, ma5 falls from 101 to 99.99, about -1 %, and passes the upper
  // bound.
  for (const Case& c : cases)
    EXPECT_EQ(s.plugin.test_condition(&s.stock.record, c.set, 0, c.day, c.line), c.pass)
        << c.set << " " << c.day;
}

TEST(Slopepct, RangeAndCurve) {
  Slopes s;
  int32_t lo = 1000, hi = -1000;
  s.plugin.value_range(&s.stock.record, 0, 4, 0, &lo, &hi, 1);
  // Only day 4's ma25 rate, -25, exists, and the range comes out one unit either side of it.
  EXPECT_EQ(lo, -26);
  EXPECT_EQ(hi, -24);
  lo = 1000, hi = -1000;
  s.plugin.value_range(&s.stock.record, 0, 1, 0, &lo, &hi, 0);
  EXPECT_EQ(lo, 1000) << "no rate on days 0 and 1";

  RecordingCanvas canvas;
  TestChart chart(&canvas, &s.plugin, 0, 4, 0);
  EXPECT_EQ(s.plugin.draw_line(&chart.ctx, 0, 0, 4), 0);
  ASSERT_EQ(canvas.count("polyline"), 1);
  const auto& pts = canvas.find("polyline")->points;
  // Days 0 and 1 have no rate, so the curve starts at day 2 with the value 1.0.
  ASSERT_EQ(pts.size(), 3u) << "days 2-4";
  EXPECT_EQ(pts[0].x, namiDayX(&chart.ctx, 2));
  EXPECT_EQ(pts[0].y, namiValueToY(&chart.scale, 1.0));
  EXPECT_EQ(canvas.find("pen")->args, (std::vector<int32_t>{kPenSolid, 2, 35980}));
  EXPECT_EQ(s.plugin.point_at(&chart.ctx, 0, 2, 0, 0), 0);

  RecordingCanvas none;
  TestChart noneChart(&none, &s.plugin, 0, 4, 2);
  s.plugin.draw_line(&noneChart.ctx, 0, 0, 4);
  EXPECT_EQ(none.count("polyline"), 0) << "ma75 has no rate anywhere";
  // Once free_results has run, draw_line makes no canvas call at all, not even the pen.
  s.plugin.free_results();
  RecordingCanvas gone;
  TestChart goneChart(&gone, &s.plugin, 0, 4, 0);
  s.plugin.draw_line(&goneChart.ctx, 0, 0, 4);
  EXPECT_TRUE(gone.calls.empty()) << "no store, nothing to draw";
}

TEST(Slopepct, SettingsRoundTrip) {
  const std::u16string data = fromUtf8(testing::tempFolder("slopepct"));
  SLOPEPCT_INDEX a(kConditionSets);
  *a.condition(4, 2) = RangeRecord{1, 0, 1, 0, 0.25, 0};
  a.column_widths[0][0] = 33;
  a.colors[2] = 7;
  a.writeOptions(data.c_str());
  SLOPEPCT_INDEX b(kConditionSets);
  b.readOptions(data.c_str());
  EXPECT_EQ(b.condition(4, 2)->enabled, 1);
  EXPECT_EQ(b.condition(4, 2)->upper, 0.25);
  EXPECT_EQ(b.column_widths[0][0], 33);
  EXPECT_EQ(b.colors[2], 7);
  EXPECT_EQ(std::u16string(b.line_names[2]), u"MA75増加");
}

}  // namespace
}  // namespace candora
