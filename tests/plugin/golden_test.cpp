/*
 * Tests GOLDEN_INDEX. classifyGolden gives each day and line a signal code and a count of days
 * held. The plug-in shows these as text cells, filters them with buy or sell range conditions,
 * edits conditions through a dialog host, saves them to CSV files, and draws an arrow on the day a
 * signal appears. Sets 0 to 4 are buy sets and carry kBuyCondition, and sets 5 to 9 are sell sets.
 */
#include "plugins/golden/golden.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "plugin/plugin_fixture.h"

namespace candora {
namespace {

using testing::RecordingCanvas;
using testing::RecordingList;
using testing::SeriesStock;
using testing::TestChart;

// Each day gets a high of close + 2 and a low of close - 2.
std::vector<SeriesStock::Day> prices(std::initializer_list<int32_t> closes) {
  std::vector<SeriesStock::Day> days;
  for (int32_t c : closes) days.push_back({c + 2, c - 2, c});
  return days;
}

// Classifies the whole series for one line and returns one day's signal.
GoldenSignal signalOn(const std::vector<float>& fast, const std::vector<float>& slow, int line, int day) {
  std::vector<GoldenDay> out(fast.size());
  classifyGolden(fast.data(), slow.data(), static_cast<int32_t>(fast.size()), line, out.data());
  return out[day].lines[line];
}

TEST(Golden, SlowAverageStartingLateHoldsSignalsBackADay) {
  // ma75 starts on day 74; day 75 is the first whose previous day has one,
  // and it only learns the fast slope, which decides day 76.
  struct Case {
    float fast75;  // the fast curve on day 75 (100 on day 74, 102 on day 76)
    uint16_t code76;
  } cases[] = {{101, kNoSignal}, {100, 3}};  // rising into day 75 stops rule 3
  for (const Case& c : cases) {
    // The slow average is -1, meaning no value, until day 74.
    std::vector<float> fast(77, 100), slow(77, -1);
    // The fast slope into day 75 is 1 in the first case and 0 in the second.
    fast[75] = c.fast75;
    fast[76] = 102;
    slow[74] = 50, slow[75] = 51, slow[76] = 52;
    std::vector<GoldenDay> out(77);
    classifyGolden(fast.data(), slow.data(), 77, 2, out.data());
    // No day up to 75 has both averages on its day and the day before, so no rule fires.
    for (int d = 0; d <= 75; ++d) EXPECT_EQ(out[d].lines[2].code, kNoSignal) << d;
    EXPECT_EQ(out[76].lines[2].code, c.code76) << c.fast75;
  }
}

TEST(Golden, LaterRuleWins) {
  // Day 2 is the first day the rules run: d = F0 - S0, e = F1 - F0.
  struct Case {
    int line;
    std::vector<float> fast, slow;
    uint16_t code;
  } cases[] = {
      {1, {10, 14, 14}, {10, 10, 9}, 1},          // buy 1 alone
      {0, {10, 14, 14}, {10, 10, 9}, kNoSignal},  // on line 0 buy 1 needs a rising price
      {1, {10, 14, 12}, {10, 10, 9}, 6},          // buy 1 and sell 2 hold: sell 2
      {2, {12, 5, 6}, {10, 10, 9}, 4},            // sell 1 and buy 4 hold: buy 4
  };
  for (const Case& c : cases) {
    GoldenSignal g = signalOn(c.fast, c.slow, c.line, 2);
    EXPECT_EQ(g.code, c.code) << "line " << c.line << " fast " << c.fast[2];
    // A signal that first appears on a day has a count of 1.
    EXPECT_EQ(g.count, 1);
  }
}

// One stock whose line 2 (ma25 against ma75) shows "売り1" on day 2.
struct SellOne {
  SeriesStock stock{prices({100, 100, 100, 100})};
  GOLDEN_INDEX plugin{kConditionSets};
  SellOne() {
    stock.setAverages({-1, -1, -1, -1}, {13, 12, 8, 8}, {10, 10, 9, 9});
    // The table must exist before calc_stock fills it, and after_load runs first.
    EXPECT_TRUE(plugin.alloc_results(1, 10, kConditionSets));
    plugin.after_load(&stock.record, 1);
    plugin.calc_stock(&stock.record, 0);
  }
};

TEST(Golden, CellsAndRows) {
  SellOne s;
  char16_t buf[32];
  // A cell shows the signal code, a colon, and the count.
  EXPECT_EQ(std::u16string(s.plugin.format_cell(buf, 32, &s.stock.record, 0, 2, 2)), u"売り1:1");
  EXPECT_EQ(std::u16string(s.plugin.format_cell(buf, 32, &s.stock.record, 0, 3, 2)), u"売り1:2")
      << "no rule on day 3: the code carries over";
  EXPECT_EQ(std::u16string(s.plugin.format_cell(buf, 32, &s.stock.record, 0, 1, 2)), u"") << "no signal yet";
  EXPECT_EQ(s.plugin.format_cell(buf, 32, &s.stock.record, 0, 4, 2), nullptr);
  EXPECT_EQ(s.plugin.format_cell(buf, 32, &s.stock.record, 0, 2, 3), nullptr);

  RecordingList list;
  // fill_row writes three cells from column 7 and returns 7 + 3 = 10.
  EXPECT_EQ(s.plugin.fill_row(&s.stock.record, &list, 0, 7, 0, 3), 10);
  EXPECT_EQ(list.cell(0, 7), u"<unset>") << "a line without a signal leaves its cell";
  EXPECT_EQ(list.cell(0, 9), u"売り1:2");
  EXPECT_EQ(s.plugin.compare_cells(u"買い4:9", u"売り1:2", 0), 1) << "code units: U+8CB7 after U+58F2";
  // Counts compare as text, so "1" sorts before "9".
  EXPECT_EQ(s.plugin.compare_cells(u"売り1:10", u"売り1:9", 0), -1) << "texts, not numbers";
}

TEST(Golden, ConditionsSelectSignalKinds) {
  SellOne s;
  struct Case {
    // The low four bits of flags select signal kinds 1 to 4.
    int set;  // 0-4 buy, 5-9 sell
    RangeRecord r;
    int day;
    int32_t pass;
  } cases[] = {
      {5, {1, 1, 1, 1, 3, 0x1}, 2, 1},  // sell condition, kind 1, count 1 in 1..3
      {5, {1, 1, 1, 1, 3, 0x1}, 3, 1},
      {5, {1, 1, 1, 3, 5, 0x1}, 2, 0},  // count outside the bounds
      {5, {1, 0, 0, 0, 0, 0x2}, 2, 0},  // kind 1 not selected
      {0, {1, 0, 0, 0, 0, 0xF}, 2, 0},  // a buy condition does not take a sell signal
      {5, {1, 0, 0, 0, 0, 0xF}, 1, 0},  // no signal yet
      {5, {0, 1, 1, 3, 5, 0x1}, 2, 1},  // off: the range test of an off record passes
      {5, {0, 0, 0, 0, 0, 0x0}, 1, 1},
      {5, {1, 0, 0, 0, 0, 0x1}, 99, 0}, // a day the stock does not have
  };
  for (const Case& c : cases) {
    RangeRecord* r = s.plugin.condition(c.set, 2);
    // Keeps the set's own buy bit, so a case record cannot move a set to the other side.
    int32_t buy = r->flags & kBuyCondition;
    *r = c.r;
    r->flags |= buy;
    EXPECT_EQ(s.plugin.test_condition(&s.stock.record, c.set, 0, c.day, 2), c.pass)
        << "set " << c.set << " flags " << c.r.flags << " day " << c.day;
  }
}

// A dialog host that records what the condition dialog received. It then selects kinds 2 and 4,
// turns on the upper bound at 12, and returns the chosen button.
class GoldenHost final : public NamiDialogHost {
 public:
  int32_t button = kDialogOk;
  NamiGoldenFields seen{};
  std::u16string name, title;
  int32_t rangeDialog(const char16_t*, const char16_t*, NamiRangeFields*) override { return kDialogCancel; }
  int32_t chooseFile(const char16_t*, char16_t*, int32_t) override { return 0; }
  int32_t goldenCrossDialog(const char16_t* n, const char16_t* t, NamiGoldenFields* f) override {
    seen = *f;
    name = n;
    title = t;
    f->kinds[0] = 0;
    f->kinds[1] = 1;
    f->kinds[2] = 0;
    f->kinds[3] = 1;
    f->range.enabled = 1;
    f->range.useUpper = 1;
    std::u16string upper = u"12";
    // Copies the closing zero as well, so the upper field ends after "12".
    std::copy(upper.begin(), upper.end() + 1, f->range.upper);
    return button;
  }
};

TEST(Golden, DialogKeepsTheBuyBit) {
  GOLDEN_INDEX p(kConditionSets);
  RangeRecord* r = p.condition(1, 0);
  r->flags |= 0x5;  // kinds 1 and 3
  GoldenHost host;
  host.button = kDialogCancel;
  // Cancel returns at once, and the flags stay as they were.
  EXPECT_EQ(p.edit_condition(nullptr, &host, 1, 0), kDialogCancel);
  EXPECT_EQ(r->flags, kBuyCondition | 0x5);
  EXPECT_EQ(host.name, u"GC_RANGE_DLG");
  EXPECT_EQ(host.title, u"グランビルの法則");
  // The dialog receives flags 0x5 as the four kinds 1, 0, 1, 0.
  EXPECT_EQ(std::vector<int32_t>(host.seen.kinds, host.seen.kinds + 4), (std::vector<int32_t>{1, 0, 1, 0}));

  host.button = kDialogOk;
  EXPECT_EQ(p.edit_condition(nullptr, &host, 1, 0), kDialogOk);
  // OK writes the new kind bits 0xA and keeps the buy bit.
  EXPECT_EQ(r->flags, kBuyCondition | 0xA) << "kinds 2 and 4, still a buy condition";
  EXPECT_EQ(r->enabled, 1);
  EXPECT_EQ(r->use_upper, 1);
  EXPECT_EQ(r->upper, 12);

  RecordingList list;
  p.fill_condition_row(&list, 0, 1, 0);
  // The kinds cell shows each selected kind with an x before it, and the upper bound has two
  // decimals.
  EXPECT_EQ(list.cell(0, 1), u"x2x4");
  EXPECT_EQ(list.cell(0, 0), u"有効");
  EXPECT_EQ(list.cell(0, 5), u"12.00");
  // With no host, editing returns cancel.
  EXPECT_EQ(p.edit_condition(nullptr, nullptr, 1, 0), kDialogCancel);
}

std::string readFile(const std::string& path) {
  // Reads in binary, so the CR LF line ends are kept for comparison.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Golden, SettingsCarryTheFourKindBitsButNotTheBuyBit) {
  const std::u16string data = fromUtf8(testing::tempFolder("golden"));
  GOLDEN_INDEX a(kConditionSets);
  // A fresh instance gives buy sets only the buy bit and sell sets no flags.
  EXPECT_EQ(a.condition(4, 2)->flags, kBuyCondition);
  EXPECT_EQ(a.condition(5, 0)->flags, 0);
  *a.condition(0, 1) = RangeRecord{1, 1, 0, 2, 0, kBuyCondition | 0x9};
  *a.condition(7, 2) = RangeRecord{1, 0, 1, 0, 30, 0x6};
  a.column_widths[2][1] = 99;
  a.colors[1] = 255;
  a.writeOptions(data.c_str());
  const std::string folder = toUtf8(data) + "/golden";
  // rfind at position 0 checks a prefix. Each set gets a "n,TITLE" line, then one nine-field
  // record per line. The last four fields are the bits of 0x9 from lowest to highest, 1, 0, 0, 1,
  // and the buy bit is not written.
  EXPECT_EQ(readFile(folder + "/cond.csv").rfind(
                "0,TITLE\r\n0,0,0.00,0,0.00,0,0,0,0\r\n1,1,2.00,0,0.00,1,0,0,1\r\n0,0,0.00,0,0.00,0,0,0,0\r\n1,TITLE\r\n", 0),
            0u);
  EXPECT_NE(readFile(folder + "/lvw.csv").find("extra_list\r\n64,64,99\r\n"), std::string::npos);
  EXPECT_EQ(readFile(folder + "/chat_opt.csv"), "disp\r\n1,1,1\r\ncolor\r\n35980,255,16741293\r\n");

  GOLDEN_INDEX b(kConditionSets);
  b.readOptions(data.c_str());
  // Reading gives back the buy bit from the set number, not from the file.
  EXPECT_EQ(b.condition(0, 1)->flags, kBuyCondition | 0x9);
  EXPECT_EQ(b.condition(0, 1)->lower, 2);
  EXPECT_EQ(b.condition(7, 2)->flags, 0x6) << "a sell set stays a sell set";
  EXPECT_EQ(b.condition(7, 2)->upper, 30);
  EXPECT_EQ(b.column_widths[2][1], 99);
  EXPECT_EQ(b.colors[1], 255);

  // A record without its four bits is not half taken.
  std::ofstream(folder + "/cond.csv", std::ios::binary) << "3,TITLE\r\n1,1,2.00,0,5.00,1,0\r\n1,0,0,0,0,0,1,x,0\r\n";
  GOLDEN_INDEX c(kConditionSets);
  c.readOptions(data.c_str());
  EXPECT_EQ(c.condition(3, 0)->enabled, 0);
  EXPECT_EQ(c.condition(3, 0)->flags, kBuyCondition);
  EXPECT_EQ(c.condition(3, 1)->flags, kBuyCondition);
}

TEST(Golden, ArrowsOnTheDayASignalAppears) {
  SellOne s;
  RecordingCanvas canvas;
  TestChart chart(&canvas, &s.plugin, 0, 3, 2);
  EXPECT_EQ(s.plugin.draw_line(&chart.ctx, 0, 0, 3), 0);
  // The arrow is placed at day 2's x and at ma25, which is 8 that day.
  const int32_t x = namiDayX(&chart.ctx, 2);
  const int32_t y = namiValueToY(&chart.scale, 8);  // ma25 of day 2, sell: below it
  const std::vector<std::pair<std::string, std::vector<int32_t>>> want = {
      {"save", {}},
      {"pen", {kPenSolid, 1, 16741293}},
      {"solid", {16741293}},
      {"move", {x, y + 2}},
      {"line", {x, y + 6}},
      {"move", {x - 2, y + 4}},
      {"line", {x, y + 6}},
      {"line", {x + 2, y + 4}},
      {"restore", {}},
  };
  // Only day 2 gets an arrow, drawn below the average: a shaft from y + 2 to y + 6 and a head back
  // up to y + 4 on both sides.
  ASSERT_EQ(canvas.calls.size(), want.size()) << "day 3 holds the signal but did not set it";
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(canvas.calls[i].op, want[i].first) << i;
    EXPECT_EQ(canvas.calls[i].args, want[i].second) << i;
  }
  int32_t lo = 1000, hi = -1000;
  s.plugin.value_range(&s.stock.record, 0, 3, 0, &lo, &hi, 2);
  EXPECT_EQ(lo, 1000) << "no curve to scale";
  // point_at draws no curve and returns 0.
  EXPECT_EQ(s.plugin.point_at(&chart.ctx, 0, 2, x, 2), 0);
}

}  // namespace
}  // namespace candora
