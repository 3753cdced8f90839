#include "plugins/sigmaenv/sigmaenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "plugin/base/day_lines.h"
#include "plugin/plugin_fixture.h"

namespace candora {
namespace {

using testing::CanvasCall;
using testing::RecordingCanvas;
using testing::RecordingList;
using testing::SeriesStock;
using testing::TestChart;

// 30 days with a 25-day average of 100 throughout; the last 25 prices are
// given, the first five are 100.
struct Band {
  SeriesStock stock;
  SIGMAENV_INDEX plugin{kConditionSets};
  const BandDay* days = nullptr;
  int32_t n = 0;
  static std::vector<SeriesStock::Day> series(const std::vector<int32_t>& last25) {
    std::vector<SeriesStock::Day> s(5, {100, 100, 100});
    for (int32_t p : last25) s.push_back({p, p, p});
    return s;
  }
  explicit Band(const std::vector<int32_t>& last25) : stock(series(last25)) {
    // The middle average series is -1 (no value) through day 23 and 100 from day 24, though sigma
    // appears only from day 25.
    std::vector<float> m(30, 100);
    for (int d = 0; d < 24; ++d) m[d] = -1;
    stock.setAverages({}, m, {});
    EXPECT_TRUE(plugin.alloc_results(1, 40, kConditionSets));
    plugin.after_load(&stock.record, 1);
    plugin.calc_stock(&stock.record, 0);
    days = plugin.days(0, &n);
  }
};

// Deviations from 100 with sigma 10 on day 29 and the price there at M + 2σ:
// 20² + 21 × 10² + 3 × 0 = 2500 = 25 × 10².
std::vector<int32_t> atUpperBand() {
  std::vector<int32_t> p(3, 100);
  for (int k = 0; k < 21; ++k) p.push_back(k % 2 ? 110 : 90);
  p.push_back(120);
  return p;
}

// Sigma 12 with the price at the average: 16 × 15² + 8 × 0 = 3600 = 25 × 12².
std::vector<int32_t> atTheAverage() {
  std::vector<int32_t> p(8, 100);
  for (int k = 0; k < 16; ++k) p.push_back(k % 2 ? 115 : 85);
  p.push_back(100);
  return p;
}

TEST(Sigmaenv, PositionInTheBand) {
  struct Case {
    std::vector<int32_t> prices;
    float sigma, position;
    const char16_t* cell;
  } cases[] = {
      {atUpperBand(), 10, 100, u"100.0"},
      {atTheAverage(), 12, 50, u"50.0"},
  };
  for (const Case& c : cases) {
    Band b(c.prices);
    ASSERT_EQ(b.n, 30);
    EXPECT_FLOAT_EQ(b.days[29].sigma, c.sigma);
    EXPECT_FLOAT_EQ(b.days[29].position, c.position);
    char16_t buf[32];
    EXPECT_EQ(std::u16string(b.plugin.format_cell(buf, 32, &b.stock.record, 0, 29, 1)), c.cell);
  }
}

TEST(Sigmaenv, FirstTwentyFiveDaysAreEmpty) {
  Band b(atUpperBand());
  char16_t buf[32];
  for (int d = 0; d < 25; ++d) {
    EXPECT_EQ(b.days[d].sigma, kTinyValue) << d;
    EXPECT_EQ(std::u16string(b.plugin.format_cell(buf, 32, &b.stock.record, 0, d, 0)), u"") << d;
    RecordingList list;
    // fill_row writes sigma and position into columns 3 and 4 and returns 5, the column after
    // them. On days without a sigma both cells are written blank.
    EXPECT_EQ(b.plugin.fill_row(&b.stock.record, &list, 0, 3, 0, d), 5);
    EXPECT_EQ(list.cell(0, 3), u"");
    EXPECT_EQ(list.cell(0, 4), u"");
  }
  EXPECT_NE(b.days[25].sigma, kTinyValue);
  // A day past the last and line index 2 both give nullptr rather than an empty text.
  EXPECT_EQ(b.plugin.format_cell(buf, 32, &b.stock.record, 0, 30, 0), nullptr);
  EXPECT_EQ(b.plugin.format_cell(buf, 32, &b.stock.record, 0, 29, 2), nullptr);
  RecordingList list;
  b.plugin.fill_row(&b.stock.record, &list, 0, 3, 0, 29);
  EXPECT_EQ(list.cell(0, 3), u"10.0");
  EXPECT_EQ(list.cell(0, 4), u"100.0");
}

TEST(Sigmaenv, EqualPricesGiveNoPosition) {
  Band b(std::vector<int32_t>(25, 100));
  EXPECT_EQ(b.days[29].sigma, 0);
  EXPECT_EQ(b.days[29].position, kTinyValue) << "0 / 0 is no position";
  char16_t buf[32];
  EXPECT_EQ(std::u16string(b.plugin.format_cell(buf, 32, &b.stock.record, 0, 29, 0)), u"0.0");
  EXPECT_EQ(std::u16string(b.plugin.format_cell(buf, 32, &b.stock.record, 0, 29, 1)), u"");
  EXPECT_EQ(b.plugin.compare_cells(u"", u"0.0", 1), 0) << "sorts with the missing days";

  int32_t lo = 1000, hi = -1000;
  b.plugin.value_range(&b.stock.record, 0, 29, 0, &lo, &hi, 1);
  EXPECT_EQ(lo, 1000);
  EXPECT_EQ(hi, -1000);
  RecordingCanvas canvas;
  TestChart chart(&canvas, &b.plugin, 0, 29, 1);
  b.plugin.draw_line(&chart.ctx, 0, 0, 29);
  EXPECT_EQ(canvas.count("polyline"), 0);
}

TEST(Sigmaenv, RangesAndConditions) {
  Band b(atUpperBand());  // only day 29 has sigma 10; days 25-28 vary
  int32_t lo = 1000, hi = -1000;
  b.plugin.value_range(&b.stock.record, 29, 29, 0, &lo, &hi, 0);
  EXPECT_EQ(lo, 80);
  EXPECT_EQ(hi, 120);
  lo = 1000, hi = -1000;
  // Days 30 to 40 do not exist, so only day 29's position of 100 counts.
  b.plugin.value_range(&b.stock.record, 29, 40, 0, &lo, &hi, 1);
  EXPECT_EQ(lo, 99);
  EXPECT_EQ(hi, 100);

  *b.plugin.condition(2, 1) = RangeRecord{1, 1, 0, 99.5, 0, 0};  // position at least 99.5
  *b.plugin.condition(2, 0) = RangeRecord{1, 0, 1, 0, 9, 0};     // sigma at most 9
  EXPECT_EQ(b.plugin.test_condition(&b.stock.record, 2, 0, 29, 1), 1);
  EXPECT_EQ(b.plugin.test_condition(&b.stock.record, 2, 0, 29, 0), 0);
  EXPECT_EQ(b.plugin.test_condition(&b.stock.record, 2, 0, 30, 1), 0) << "a day the stock lacks";
  EXPECT_EQ(b.plugin.test_condition(&b.stock.record, 3, 0, 29, 0), 1) << "off";
  EXPECT_EQ(b.plugin.test_condition(&b.stock.record, 2, 0, 29, 2), 1) << "no such line";
}

TEST(Sigmaenv, DrawsFourBandsOrThePosition) {
  Band b(atUpperBand());
  RecordingCanvas canvas;
  TestChart chart(&canvas, &b.plugin, 20, 29, 0);
  EXPECT_EQ(b.plugin.draw_line(&chart.ctx, 0, 20, 29), 0);
  ASSERT_EQ(canvas.count("polyline"), 4);
  EXPECT_EQ(canvas.calls.front().op, "save");
  // The second call sets the pen: solid, width 2, and the first default colour, 35980.
  EXPECT_EQ(canvas.calls[1].args, (std::vector<int32_t>{kPenSolid, 2, 35980}));
  EXPECT_EQ(canvas.calls.back().op, "restore");
  const double m = 100, sigma = b.days[29].sigma;
  // The polylines come in the order M + 2σ, M + σ, M − 2σ, M − σ. Each starts at day 25, the first
  // day with a sigma, even though the chart begins at day 20.
  const double bands[] = {m + 2 * sigma, m + sigma, m - 2 * sigma, m - sigma};
  for (int k = 0; k < 4; ++k) {
    const CanvasCall& c = canvas.calls[2 + k];
    ASSERT_EQ(c.points.size(), 5u) << "from day 25 on";
    EXPECT_EQ(c.points[0].x, namiDayX(&chart.ctx, 25));
    EXPECT_EQ(c.points[4].x, namiDayX(&chart.ctx, 29));
    EXPECT_EQ(c.points[4].y, namiValueToY(&chart.scale, bands[k])) << k;
  }
  RecordingCanvas pos;
  TestChart posChart(&pos, &b.plugin, 20, 29, 1);
  b.plugin.draw_line(&posChart.ctx, 0, 20, 29);
  ASSERT_EQ(pos.count("polyline"), 1);
  EXPECT_EQ(pos.find("polyline")->points.back().y, namiValueToY(&posChart.scale, 100));
  // The position curve is drawn with the second colour, 5898429.
  EXPECT_EQ(pos.find("pen")->args[2], 5898429);
}

TEST(Sigmaenv, SettingsRoundTrip) {
  const std::u16string data = fromUtf8(testing::tempFolder("sigmaenv"));
  SIGMAENV_INDEX a(kConditionSets);
  *a.condition(9, 1) = RangeRecord{1, 1, 1, -5.5, 105, 0};
  a.column_widths[1][3] = 70;
  a.visible[0] = 0;
  a.writeOptions(data.c_str());
  std::ifstream in(toUtf8(data) + "/sigmaenv/chat_opt.csv", std::ios::binary);
  std::stringstream chat;
  chat << in.rdbuf();
  // With two chart lines, disp and color each hold two entries.
  EXPECT_EQ(chat.str(), "disp\r\n0,1\r\ncolor\r\n35980,5898429\r\n");
  SIGMAENV_INDEX b(kConditionSets);
  b.readOptions(data.c_str());
  EXPECT_EQ(b.condition(9, 1)->lower, -5.5);
  EXPECT_EQ(b.condition(9, 1)->upper, 105);
  EXPECT_EQ(b.column_widths[1][3], 70);
  EXPECT_EQ(b.visible[0], 0);
  EXPECT_EQ(b.location[1], 3u);
}

}  // namespace
}  // namespace candora
