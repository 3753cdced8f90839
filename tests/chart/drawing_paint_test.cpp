// A stock's figures in the painted chart: each in its own pane at the
// layout's day positions, black and hollow, texts included; a figure far
// above the prices stretches the candle pane to take it in, and figures of
// a pane that is switched off are left out.
#include "chart/drawing_paint.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/chart_paint.h"

namespace candora {
namespace {

using testing::at;
using testing::RecordingChartCanvas;

class DrawingPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(market.ok());
    market.add(1301, 1);
    market.finish();
    source.store = &market.store;
    source.stockIndex = 0;
    source.options = &options;
  }
  void TearDown() override { clearDrawings(&market.store); }
  void paint() {
    canvas = RecordingChartCanvas();
    layout = ChartLayout();
    prepareLayout(&layout, source, at(2024, 6, 28), 800);
    paintChart(&canvas, &layout, source, 600, 0, 1);
  }
  StockRecord* stock() { return &market.store.stocks[0]; }

  testing::ChartMarket market{{2024, 1, 1}, {2024, 6, 30}};
  ChartOptions options;
  ChartSource source;
  RecordingChartCanvas canvas;
  ChartLayout layout;
};

TEST_F(DrawingPaintTest, FiguresStretchTheirPaneAndPaintAtTheirDays) {
  paint();
  const int32_t top = layout.panes[0].high;
  const int s = layout.firstSeries + 4;
  addDrawing(&market.store, stock(), new CIRCLE(s, top + 5000, 0, s + 6, top + 4000));
  addDrawing(&market.store, stock(), new STR(s, top, 0, 20, u"目標"));
  paint();
  EXPECT_GE(layout.panes[0].high, top + 5000);
  const auto ellipses = canvas.where("ellipse");
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0]->pen, namiRgb(0, 0, 0));
  EXPECT_EQ(ellipses[0]->brush, -1);  // hollow
  EXPECT_EQ(ellipses[0]->args,
            (std::vector<int32_t>{seriesX(layout, s), valueToY(layout.panes[0], top + 5000), seriesX(layout, s + 6),
                                  valueToY(layout.panes[0], top + 4000)}));
  EXPECT_TRUE(canvas.hasText(u"目標"));
}

TEST_F(DrawingPaintTest, FiguresOfAHiddenPaneAreLeftOut) {
  options.volume = 0;
  paint();
  const size_t rects = canvas.where("rect").size();
  addDrawing(&market.store, stock(), new BOX(layout.firstSeries, 10, kPaneVolume, layout.firstSeries + 3, 20));
  paint();
  EXPECT_FALSE(layout.paneShown[kPaneVolume]);
  EXPECT_EQ(canvas.where("rect").size(), rects);
  // Shown again, it is drawn in the volume pane's scale.
  options.volume = 1;
  paint();
  const int s = layout.firstSeries;
  const std::vector<int32_t> box{seriesX(layout, s), valueToY(layout.panes[kPaneVolume], 10), seriesX(layout, s + 3),
                                 valueToY(layout.panes[kPaneVolume], 20)};
  int found = 0;
  for (const auto* r : canvas.where("rect")) found += r->args == box && r->brush == -1;
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace candora
