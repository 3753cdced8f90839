// The drawing editor on a laid-out chart: new figures from the menu modes
// (Shift levels a segment), a text whose dialog was cancelled, selecting,
// taking a handle, moving a text, Escape and Delete (not of a stock the
// chart no longer shows), and presses that must be ignored.
#include "chart/drawing_session.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/chart_paint.h"

namespace candora {
namespace {

using testing::at;
using testing::RecordingChartCanvas;

class DrawingSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(market.ok());
    market.add(1301, 1);
    market.add(7203, 2);
    market.finish();
    source.store = &market.store;
    source.stockIndex = 0;
    source.options = &options;
    prepareLayout(&layout, source, at(2024, 6, 28), 800);
    RecordingChartCanvas paper;
    paintChart(&paper, &layout, source, 600, 0, 1);
    target.store = &market.store;
    target.stockIndex = 0;
    target.layout = &layout;
    target.invert = &screen;
    target.askText = [this](std::u16string* text) {
      ++asked;
      if (!answer) return false;
      *text = *answer;
      return true;
    };
    target.repaint = [this] { ++repaints; };
    drawReset(&d);
    market.store.unsaved = 0;
  }
  void TearDown() override { clearDrawings(&market.store); }

  StockRecord* stock() { return &market.store.stocks[0]; }
  const DOT* only() {
    return stock()->drawings.count == 1 ? static_cast<const DOT*>(stock()->drawings.head->data) : nullptr;
  }
  // Pixels of a series index and a candle-pane value.
  int px(int series) const { return seriesX(layout, series); }
  int py(int value) const { return valueToY(layout.panes[0], value); }
  int32_t valueAt(int y) const { return yToValue(layout.panes[0], y); }
  int mid() const { return (layout.panes[0].low + layout.panes[0].high) / 2; }
  void drag(int x0, int y0, int x1, int y1, bool shift = false) {
    drawPress(&d, target, x0, y0);
    drawMove(&d, target, (x0 + x1) / 2, (y0 + y1) / 2, shift);
    drawMove(&d, target, x1, y1, shift);
    drawRelease(&d, target);
  }

  testing::ChartMarket market{{2024, 1, 1}, {2024, 6, 30}};
  ChartOptions options;
  ChartSource source;
  ChartLayout layout;
  RecordingChartCanvas screen;
  DrawTarget target;
  DrawSession d;
  const std::u16string* answer = nullptr;
  int asked = 0;
  int repaints = 0;
};

TEST_F(DrawingSessionTest, ShiftLevelsSegmentsOnly) {
  const int s0 = layout.firstSeries + 3, s1 = layout.firstSeries + 12;
  const int y0 = py(mid()), y1 = py(mid()) - 50;
  struct Case {
    int mode;
    bool shift;
    bool level;
  } cases[] = {{kDrawLine, true, true}, {kDrawLine, false, false}, {kDrawBox, true, false}, {kDrawCircle, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.shift);
    clearDrawings(&market.store);
    setDrawMode(&d, c.mode);
    drag(px(s0), y0, px(s1), y1, c.shift);
    const auto* o = dynamic_cast<const LINE*>(only());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->kind(), c.mode);
    EXPECT_EQ(o->x, s0);
    EXPECT_EQ(o->x2, s1);
    EXPECT_EQ(o->y, valueAt(y0));
    EXPECT_EQ(o->y2, c.level ? o->y : valueAt(y1));
    EXPECT_EQ(o->pane, 0);
    EXPECT_EQ(d.mode, kDrawIdle);
    EXPECT_EQ(market.store.unsaved, 1);
  }
  // The rubber band was drawn twice and erased once: each drawing toggles it.
  EXPECT_FALSE(screen.where("ellipse").empty());
}

TEST_F(DrawingSessionTest, CancelledTextDialogStillMakesAnEmptyText) {
  setDrawMode(&d, kDrawText);
  drawPress(&d, target, px(layout.firstSeries + 5), py(mid()));
  EXPECT_EQ(asked, 1);
  const auto* s = dynamic_cast<const STR*>(only());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->text(), u"");
  EXPECT_EQ(s->height, 20);
  EXPECT_EQ(s->x, layout.firstSeries + 5);
  EXPECT_EQ(d.mode, kDrawIdle);
  EXPECT_EQ(d.pane, -1);

  const std::u16string longer(80, u'字');
  answer = &longer;
  setDrawMode(&d, kDrawText);
  drawPress(&d, target, px(layout.firstSeries + 9), py(mid()));
  ASSERT_EQ(stock()->drawings.count, 2);
  EXPECT_EQ(static_cast<const STR*>(stock()->drawings.tail->data)->length, kTextDialogChars);
}

TEST_F(DrawingSessionTest, SelectedSegmentIsStretchedByItsEndOnly) {
  const int s0 = layout.firstSeries + 2, s1 = layout.firstSeries + 20;
  setDrawMode(&d, kDrawLine);
  drag(px(s0), py(mid()), px(s1), py(mid()));
  ASSERT_NE(only(), nullptr);
  market.store.unsaved = 0;

  // Selected from 30 pixels below its middle.
  const int x = (px(s0) + px(s1)) / 2;
  drawPress(&d, target, x, py(mid()) + 30);
  EXPECT_EQ(d.mode, kDrawSelected);
  EXPECT_EQ(d.selected, only());
  drawRelease(&d, target);  // nothing held yet
  EXPECT_EQ(d.mode, kDrawSelected);

  // A press over 50 pixels from every handle keeps the selection and takes none.
  drawPress(&d, target, px(s1), py(mid()) + 55);
  EXPECT_EQ(d.mode, kDrawSelected);
  EXPECT_EQ(d.handle, -1);
  EXPECT_FALSE(d.held);

  // Taken by its second end and dragged 5 days on.
  drawPress(&d, target, px(s1) + 2, py(mid()) + 2);
  EXPECT_EQ(d.mode, kDrawLine);
  EXPECT_EQ(d.handle, 1);
  drawMove(&d, target, px(s1 + 5), py(mid()), false);
  drawRelease(&d, target);
  const auto* o = static_cast<const LINE*>(only());
  EXPECT_EQ(o->x, s0);
  EXPECT_EQ(o->x2, s1 + 5);
  EXPECT_EQ(d.mode, kDrawIdle);
  EXPECT_EQ(market.store.unsaved, 1);
}

TEST_F(DrawingSessionTest, SelectedTextMovesFromAnyPress) {
  setDrawMode(&d, kDrawText);
  drawPress(&d, target, px(layout.firstSeries + 5), py(mid()));
  const auto* s = static_cast<const STR*>(only());
  drawPress(&d, target, px(layout.firstSeries + 5) + 20, py(mid()) + 20);  // within 50 of its corner
  ASSERT_EQ(d.mode, kDrawSelected);
  drawPress(&d, target, px(layout.lastSeries), py(mid()) - 50);  // far away: taken all the same
  EXPECT_EQ(d.mode, kDrawText);
  drawMove(&d, target, px(layout.firstSeries + 30), py(mid()) - 40, false);
  drawRelease(&d, target);
  EXPECT_EQ(s->x, layout.firstSeries + 30);
  EXPECT_EQ(s->y, valueAt(py(mid()) - 40));
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(d.mode, kDrawIdle);
}

TEST_F(DrawingSessionTest, EscapeUndoesTheSelectionFeedbackAndDeleteRemoves) {
  setDrawMode(&d, kDrawBox);
  drag(px(layout.firstSeries + 2), py(mid()), px(layout.firstSeries + 9), py(mid()) - 50);
  ASSERT_NE(only(), nullptr);
  screen.calls.clear();
  drawPress(&d, target, px(layout.firstSeries + 2), py(mid()) - 25);
  ASSERT_EQ(d.mode, kDrawSelected);
  const size_t shown = screen.calls.size();
  drawEscape(&d, target);
  EXPECT_EQ(d.mode, kDrawIdle);
  EXPECT_EQ(screen.calls.size(), 2 * shown);  // the same figures once more
  drawEscape(&d, target);                     // nothing selected: nothing drawn
  EXPECT_EQ(screen.calls.size(), 2 * shown);

  EXPECT_FALSE(drawDelete(&d, target));
  // Selected, but the chart went on to another stock: Delete leaves it.
  drawPress(&d, target, px(layout.firstSeries + 2), py(mid()) - 25);
  ASSERT_EQ(d.mode, kDrawSelected);
  target.stockIndex = 1;
  EXPECT_FALSE(drawDelete(&d, target));
  EXPECT_EQ(stock()->drawings.count, 1);
  EXPECT_EQ(d.mode, kDrawIdle);
  target.stockIndex = 0;
  market.store.unsaved = 0;
  drawPress(&d, target, px(layout.firstSeries + 2), py(mid()) - 25);
  EXPECT_TRUE(drawDelete(&d, target));
  EXPECT_EQ(stock()->drawings.count, 0);
  EXPECT_EQ(drawn_stocks.count, 0);
  EXPECT_EQ(market.store.unsaved, 1);
  EXPECT_EQ(d.mode, kDrawIdle);
}

TEST_F(DrawingSessionTest, PressesOffThePanesAreIgnored) {
  setDrawMode(&d, kDrawLine);
  drawPress(&d, target, 2, py(mid()));       // left of the plot
  drawPress(&d, target, px(layout.firstSeries + 3), 100000);  // below every pane
  EXPECT_FALSE(d.held);
  EXPECT_EQ(d.mode, kDrawLine);
  // A click without a drag makes no figure.
  drawPress(&d, target, px(layout.firstSeries + 3), py(mid()));
  drawRelease(&d, target);
  EXPECT_EQ(stock()->drawings.count, 0);
  // A drag into another pane draws nothing there.
  setDrawMode(&d, kDrawLine);
  drawPress(&d, target, px(layout.firstSeries + 3), py(mid()));
  const size_t before = screen.calls.size();
  if (layout.paneShown[kPaneVolume]) {
    drawMove(&d, target, px(layout.firstSeries + 8), layout.panes[kPaneVolume].bottom - 5, false);
    EXPECT_EQ(screen.calls.size(), before);
  }
  drawMove(&d, target, px(layout.firstSeries + 8), py(mid()), false);
  EXPECT_GT(screen.calls.size(), before);
}

}  // namespace
}  // namespace candora
