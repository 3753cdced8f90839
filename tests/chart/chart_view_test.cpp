// The readout panes' line counts and the list of open charts with its
// active chart.
#include "chart/chart_view.h"

#include <gtest/gtest.h>

#include "plugin/host/plugin_host.h"
#include "plugins/cloudline/cloudline.h"

namespace candora {
namespace {

TEST(ChartView, ReadoutLinesFollowTheOptionsAndTheShownPluginLines) {
  ChartOptions o;
  const int plain[kPanes] = {5, 1, 0, 0};
  for (int k = 0; k < kPanes; ++k) EXPECT_EQ(readoutLines(o, nullptr, k), plain[k]) << k;
  o.mv5 = o.mv75 = 1;
  o.vmv25 = 1;
  o.psyco12 = o.rsi = 1;
  o.oneDay = 1;
  const int all[kPanes] = {7, 2, 2, 1};
  for (int k = 0; k < kPanes; ++k) EXPECT_EQ(readoutLines(o, nullptr, k), all[k]) << k;

  // The cloud chart's five lines stand in the candle pane.
  CLOUDLINE_INDEX cloud(10);
  PluginEntry entry{};
  entry.object = &cloud;
  entry.active = true;
  PluginHost host;
  host.active.push_back(&entry);
  EXPECT_EQ(readoutLines(o, &host, kPaneCandle), 12);
  EXPECT_EQ(readoutLines(o, &host, kPaneVolume), 2);
  cloud.visible[4] = 0;  // a hidden line has no readout line
  EXPECT_EQ(readoutLines(o, &host, kPaneCandle), 11);
  EXPECT_EQ(readoutLines(o, &host, 7), 0);
}

TEST(ChartView, ClosingTheActiveChartHandsOverToTheFirstRemaining) {
  ChartView a, b, c;
  addChartWindow(&a);
  addChartWindow(&b);
  addChartWindow(&c);
  activeChart() = &c;
  removeChartWindow(&a);  // not the active one: it stays
  EXPECT_EQ(activeChart(), &c);
  removeChartWindow(&c);
  EXPECT_EQ(activeChart(), &b);
  ASSERT_EQ(chartWindows().size(), 1u);
  removeChartWindow(&b);
  EXPECT_EQ(activeChart(), nullptr);
  EXPECT_TRUE(chartWindows().empty());
}

}  // namespace
}  // namespace candora
