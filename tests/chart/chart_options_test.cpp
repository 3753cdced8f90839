// chat_opt.csv: defaults, the round trip, short and malformed files; the
// option commands.
#include "chart/chart_options.h"

#include <gtest/gtest.h>

#include "common/recording_ui.h"

namespace candora {
namespace {

using testing::readFileBytes;
using testing::TempFolder;
using testing::writeFileBytes;

// Checks the values a freshly built ChartOptions holds: extra panes off, legend width 80 and every
// average or indicator line off; the candle field is compared with a default-built object, not a
// fixed number.
void expectDefaults(const ChartOptions& o, const char* what) {
  const ChartOptions d;
  EXPECT_EQ(o.volume, 0) << what;
  EXPECT_EQ(o.indicator1, 0) << what;
  EXPECT_EQ(o.indicator2, 0) << what;
  EXPECT_EQ(o.explanWidth, 80) << what;
  EXPECT_EQ(o.mv5 + o.mv25 + o.mv75 + o.vmv5 + o.vmv25 + o.vmv75 + o.oneDay + o.psyco12 + o.rsi, 0) << what;
  EXPECT_EQ(o.candle, d.candle) << what;
}

// A missing file takes no lines and leaves every default, so only pane 0 shows.
TEST(ChartOptionsFile, WithoutAFileOnlyTheCandlePaneAndTheLegend) {
  TempFolder dir;
  ChartOptions o;
  EXPECT_EQ(readChartOptions(dir.file("chat_opt.csv"), &o), 0);
  expectDefaults(o, "missing file");
  EXPECT_TRUE(o.paneShown(0));
  EXPECT_FALSE(o.paneShown(1));
  EXPECT_TRUE(o.legend());
}

TEST(ChartOptionsFile, RoundTrip) {
  TempFolder dir;
  ChartOptions o;
  o.volume = 8;
  o.indicator2 = 8;
  o.explanWidth = 11;
  o.mv25 = 1;
  o.vmv75 = 1;
  o.rsi = 1;
  o.leadDays = 30;  // not kept
  ASSERT_TRUE(writeChartOptions(dir.file("chat_opt.csv"), o));
  const std::string bytes = readFileBytes(dir.file("chat_opt.csv"));
  // Lines are "key,value" with CRLF ends, written in a fixed order: 18 + 14 + 14 bytes make up
  // these first three lines.
  EXPECT_EQ(bytes.substr(0, 46), "chat_rousoku_f,8\r\nchat_vol_f,8\r\nchat_tec_f,0\r\n");
  EXPECT_NE(bytes.find("explan_width,11\r\nchat_opt_mv5,0\r\n"), std::string::npos);
  // The RSI switch is the last of the lines, so the file ends with its 16 bytes.
  EXPECT_EQ(bytes.substr(bytes.size() - 16), "chat_opt_rsi,1\r\n");

  ChartOptions back;
  // All 14 written lines are taken, and leadDays reads back 0 because it is never written.
  EXPECT_EQ(readChartOptions(dir.file("chat_opt.csv"), &back), 14);
  EXPECT_EQ(back.volume, 8);
  EXPECT_EQ(back.indicator1, 0);
  EXPECT_EQ(back.indicator2, 8);
  EXPECT_EQ(back.explanWidth, 11);
  EXPECT_EQ(back.mv25, 1);
  EXPECT_EQ(back.vmv75, 1);
  EXPECT_EQ(back.rsi, 1);
  EXPECT_EQ(back.leadDays, 0);

  // A path into a folder that does not exist makes the write fail.
  EXPECT_FALSE(writeChartOptions(dir.file("no/such/folder/chat_opt.csv"), o));
}

TEST(ChartOptionsFile, ShortAndMalformedFilesKeepTheirDefaults) {
  struct Case {
    const char* what;
    std::string bytes;
    int taken;
    int volume, indicator1, explanWidth, mv5;
  };
  const std::string overlong = "x," + std::string(400, '9') + "\nchat_vol_f,8\n";
  const Case cases[] = {
      {"the first four lines only", "chat_rousoku_f,8\r\nchat_vol_f,8\r\nchat_tec_f,8\r\nchat_tec2_f,0\r\n", 4, 8, 8, 80, 0},
      {"LF line ends, keys not compared", "a,8\nb,0\nc,8\nd,0\ne,0\nf,1\n", 6, 0, 8, 0, 1},
      {"a line without a comma ends the reading", "chat_rousoku_f,8\nchat_vol_f,8\nbroken\nchat_tec2_f,8\n", 2, 8, 0, 80, 0},
      {"an empty line ends it too", "a,8\n\nc,8\n", 1, 0, 0, 80, 0},
      {"text after the comma reads as 0", "a,8\nb,eight\nc,8\n", 3, 0, 8, 80, 0},
      {"a huge number does not overflow", "a,8\nb,99999999999999999999\n", 2, 1000000, 0, 80, 0},
      {"an overlong line is one line", overlong, 2, 8, 0, 80, 0},
      {"binary garbage", std::string("\0\xff\x01,\xfe\n", 6), 0, 0, 0, 80, 0},
      {"empty file", "", 0, 0, 0, 80, 0},
  };
  // Each case writes into its own folder. No case reaches the 14th line, so rsi always stays 0.
  for (const Case& c : cases) {
    TempFolder dir;
    writeFileBytes(dir.file("chat_opt.csv"), c.bytes);
    ChartOptions o;
    EXPECT_EQ(readChartOptions(dir.file("chat_opt.csv"), &o), c.taken) << c.what;
    EXPECT_EQ(o.volume, c.volume) << c.what;
    EXPECT_EQ(o.indicator1, c.indicator1) << c.what;
    EXPECT_EQ(o.explanWidth, c.explanWidth) << c.what;
    EXPECT_EQ(o.mv5, c.mv5) << c.what;
    EXPECT_EQ(o.rsi, 0) << c.what;
  }
}

TEST(ChartOptionCommands, PaneSwitchesLegendAndWeights) {
  ChartOptions o;
  // 311 toggles the volume pane between 0 and 8, and 312 and 313 switch on panes 2 and 3.
  EXPECT_TRUE(applyChartOptionCommand(&o, 311));
  EXPECT_EQ(o.volume, 8);
  EXPECT_TRUE(applyChartOptionCommand(&o, 311));
  EXPECT_EQ(o.volume, 0);
  applyChartOptionCommand(&o, 312);
  applyChartOptionCommand(&o, 313);
  EXPECT_TRUE(o.paneShown(2) && o.paneShown(3));
  applyChartOptionCommand(&o, 310);
  EXPECT_EQ(o.candle, 0);
  EXPECT_TRUE(o.paneShown(0));  // the candle pane always shows

  // Twice from the default: 11, not the 80 it started with.
  applyChartOptionCommand(&o, 323);
  // A legend width of 0 turns the legend off.
  EXPECT_EQ(o.explanWidth, 0);
  EXPECT_FALSE(o.legend());
  applyChartOptionCommand(&o, 323);
  EXPECT_EQ(o.explanWidth, 11);

  const struct {
    int id;
    int w[4];
  } weights[] = {{316, {3, 2, 1, 1}}, {317, {2, 1, 1, 1}}, {315, {1, 1, 1, 1}}};
  for (const auto& c : weights) {
    EXPECT_TRUE(applyChartOptionCommand(&o, c.id));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(o.weights[k], c.w[k]) << c.id;
  }
  // Ids outside the handled set return false.
  EXPECT_FALSE(applyChartOptionCommand(&o, 314));
  EXPECT_FALSE(applyChartOptionCommand(&o, 201));
  EXPECT_EQ(leadDaysInForce(o, nullptr), 0);
}

}  // namespace
}  // namespace candora
