/*
 * Tests FLOWRATIO_INDEX on a four-day stock with three average series. The ratio shown is the
 * percentage gap of the price above or below each day's average, and it is missing where the
 * average is -1 or 0. The tests cover cells, rows, sorting, range conditions, the value range, the
 * drawn curve, and saving and loading options.
 */
#include "plugins/flowratio/flowratio.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "plugin/plugin_fixture.h"

namespace candora {
namespace {

using testing::RecordingCanvas;
using testing::RecordingList;
using testing::SeriesStock;
using testing::TestChart;

// Prices 110, 90, 100, 100 against averages of 100; ma75 only on the last
// day, ma25 is 0 there (a broken average must not divide).
struct Ratios {
  SeriesStock stock{{{110, 110, 110}, {90, 90, 90}, {100, 100, 100}, {100, 100, 100}}};
  FLOWRATIO_INDEX plugin{kConditionSets};
  Ratios() {
    // There is one average list per line, and -1 marks a day without an average. after_load then
    // reads the stock.
    stock.setAverages({100, 100, 100, 100}, {-1, 100, 80, 0}, {-1, -1, -1, 50});
    plugin.after_load(&stock.record, 1);
  }
};

TEST(Flowratio, CellsShowTheRatioOrNothing) {
  Ratios r;
  struct Case {
    int day, line;
    const char16_t* text;
  } cases[] = {
      {0, 0, u"10.000"}, {1, 0, u"-10.000"}, {0, 1, u""}, {2, 1, u"25.000"},
      {3, 1, u""},  // an average of 0 gives no ratio
      {2, 2, u""},  {3, 2, u"100.000"},
      {4, 0, nullptr}, {0, 3, nullptr},
  };
  for (const Case& c : cases) {
    char16_t buf[32];
    const char16_t* got = r.plugin.format_cell(buf, 32, &r.stock.record, 0, c.day, c.line);
    if (!c.text)
      EXPECT_EQ(got, nullptr) << c.day << "/" << c.line;
    else
      EXPECT_EQ(std::u16string(got ? got : u"<null>"), c.text) << c.day << "/" << c.line;
  }
  RecordingList list;
  // fill_row writes one cell per line from column 2 and returns 2 + 3 = 5.
  EXPECT_EQ(r.plugin.fill_row(&r.stock.record, &list, 0, 2, 0, 0), 5);
  EXPECT_EQ(list.cell(0, 2), u"10.000");
  EXPECT_EQ(list.cell(0, 3), u"<unset>");
  // Cells compare by numeric value, so -10 sorts before 9.
  EXPECT_EQ(r.plugin.compare_cells(u"-10.000", u"9.000", 0), -1) << "numbers";
}

TEST(Flowratio, ConditionsRangesAndCurve) {
  Ratios r;
  *r.plugin.condition(1, 0) = RangeRecord{1, 1, 1, 5, 15, 0};
  // Day 0's ratio of 10 lies in 5 to 15 and passes. Day 1's ratio of -10 fails.
  EXPECT_EQ(r.plugin.test_condition(&r.stock.record, 1, 0, 0, 0), 1);
  EXPECT_EQ(r.plugin.test_condition(&r.stock.record, 1, 0, 1, 0), 0);
  *r.plugin.condition(1, 2) = RangeRecord{1, 0, 1, 0, 0.5, 0};
  // Only the upper bound of 0.5 is used.
  EXPECT_EQ(r.plugin.test_condition(&r.stock.record, 1, 0, 0, 2), 1) << "no ratio: about 0";

  int32_t lo = 1000, hi = -1000;
  r.plugin.value_range(&r.stock.record, 0, 3, 0, &lo, &hi, 0);
  EXPECT_EQ(lo, -10);  // -10.5 toward zero
  EXPECT_EQ(hi, 10);

  RecordingCanvas canvas;
  TestChart chart(&canvas, &r.plugin, 0, 3, 1);
  EXPECT_EQ(r.plugin.draw_line(&chart.ctx, 0, 0, 3), 0);
  ASSERT_EQ(canvas.count("polyline"), 1) << "days 1-2; day 3 has none";
  const auto& pts = canvas.find("polyline")->points;
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[1].y, namiValueToY(&chart.scale, 25.0));
  EXPECT_EQ(canvas.find("pen")->args[2], 5898429);
}

TEST(Flowratio, SettingsRoundTrip) {
  const std::u16string data = fromUtf8(testing::tempFolder("flowratio"));
  FLOWRATIO_INDEX a(kConditionSets);
  *a.condition(6, 1) = RangeRecord{1, 1, 0, -3, 0, 0};
  a.visible[2] = 0;
  // Writes the options into the temporary folder, and a fresh instance reads them back.
  a.writeOptions(data.c_str());
  FLOWRATIO_INDEX b(kConditionSets);
  b.readOptions(data.c_str());
  EXPECT_EQ(b.condition(6, 1)->lower, -3);
  EXPECT_EQ(b.condition(6, 1)->use_lower, 1);
  EXPECT_EQ(b.visible[2], 0);
  // Lines that were not changed keep their default visibility of 1.
  EXPECT_EQ(b.visible[1], 1);
}

}  // namespace
}  // namespace candora
