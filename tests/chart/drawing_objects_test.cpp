// The drawing objects on a mapping that keeps the stored numbers as pixels:
// distances to each kind of figure, the hit test's limit and tie rule,
// handles, moving by the centre, the pane ranges, list texts and the lists
// of stocks that own figures.
#include "chart/drawing_objects.h"

#include <gtest/gtest.h>

#include <memory>

#include "chart/chart_fixture.h"
#include "store/ptr_list.h"

namespace candora {
namespace {

// Pixels are the stored numbers; a pane moves y down by 1000 per pane so a
// mapping that ignored the pane would show.
class PaneMapping final : public DrawMapping {
 public:
  NamiPoint toPixel(int32_t x, int32_t y, int32_t pane) const override { return {x, y + 1000 * pane}; }
  NamiPoint toPixelPlain(int32_t x, int32_t y) const override { return {x, y}; }
};

struct DistanceCase {
  const char* what;
  int kind;
  NamiPoint a, b;
  NamiPoint pointer;
  int distance;
};

std::unique_ptr<DOT> make(int kind, NamiPoint a, NamiPoint b, int pane = 0) {
  switch (kind) {
    case kKindLine: return std::make_unique<LINE>(a.x, a.y, pane, b.x, b.y);
    case kKindBox: return std::make_unique<BOX>(a.x, a.y, pane, b.x, b.y);
    case kKindCircle: return std::make_unique<CIRCLE>(a.x, a.y, pane, b.x, b.y);
    case kKindText: return std::make_unique<STR>(a.x, a.y, pane, 20, u"abc");
    default: return std::make_unique<DOT>(a.x, a.y, pane);
  }
}

TEST(DrawingObjects, DistancesFollowEachFigureOutline) {
  const DistanceCase cases[] = {
      {"horizontal segment, above its middle", kKindLine, {0, 100}, {200, 100}, {100, 149}, 49},
      {"horizontal segment, beyond its end", kKindLine, {0, 100}, {200, 100}, {230, 140}, 50},
      {"vertical segment, beside it", kKindLine, {50, 0}, {50, 100}, {20, 40}, 30},
      {"slanted segment, foot inside", kKindLine, {0, 0}, {100, 100}, {0, 100}, 70},
      {"slanted segment, foot outside: nearer end", kKindLine, {0, 0}, {100, 100}, {-30, -40}, 50},
      {"point segment", kKindLine, {10, 10}, {10, 10}, {13, 14}, 5},
      {"rectangle: its inside is no hit", kKindBox, {0, 0}, {200, 100}, {100, 50}, 50},
      {"rectangle: nearest edge", kKindBox, {0, 0}, {200, 100}, {190, 50}, 10},
      {"ellipse: outline straight above the centre", kKindCircle, {0, 0}, {200, 100}, {100, 20}, 20},
      {"ellipse: from the centre the outline lies to the right", kKindCircle, {0, 0}, {200, 100}, {100, 50}, 100},
      {"text: its top-left corner", kKindText, {40, 40}, {}, {43, 44}, 5},
  };
  PaneMapping m;
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto o = make(c.kind, c.a, c.b);
    EXPECT_EQ(o->distance(c.pointer.x, c.pointer.y, m), c.distance);
    EXPECT_EQ(o->distance_raw(c.pointer.x, c.pointer.y), c.distance);
  }
  // The pane takes part in the mapping: the same segment in pane 1 lies 1000 lower.
  LINE lower(0, 100, 1, 200, 100);
  EXPECT_EQ(lower.distance(100, 1100, m), 0);
  EXPECT_EQ(lower.distance_plain(100, 100, m), 0);
}

TEST(DrawingObjects, HitTestTakesBelowFiftyPixelsAndLaterOnTies) {
  testing::ChartMarket market({2005, 1, 3}, {2005, 1, 31});
  ASSERT_TRUE(market.ok());
  StockRecord* s = market.add(1301, 1);
  PaneMapping m;
  auto* first = new LINE(0, 100, 0, 200, 100);
  ASSERT_TRUE(addDrawing(&market.store, s, first));
  EXPECT_EQ(hitDrawing(s, 100, 149, m), first);
  EXPECT_EQ(hitDrawing(s, 100, 150, m), nullptr);

  // A second segment as far on the other side: the later one wins the tie.
  auto* second = new LINE(0, 140, 0, 200, 140);
  ASSERT_TRUE(addDrawing(&market.store, s, second));
  EXPECT_EQ(hitDrawing(s, 100, 120, m), second);
  EXPECT_EQ(hitDrawing(s, 100, 119, m), first);
  // A figure of a hidden pane is passed over when the shown panes are given.
  const bool shown[4] = {false, true, true, true};
  EXPECT_EQ(hitDrawing(s, 100, 120, m, shown), nullptr);
}

TEST(DrawingObjects, HandlesInOrderWithEarlierWinningTies) {
  PaneMapping m;
  int d = -1;
  BOX box(0, 0, 0, 100, 60);
  EXPECT_EQ(box.pick_handle(98, 3, &d, m), 1);  // (x2, y1)
  EXPECT_EQ(d, 3);
  EXPECT_EQ(box.pick_handle(3, 58, &d, m), 3);  // (x1, y2)
  EXPECT_EQ(box.pick_handle(50, 30, &d, m), 4);  // centre
  BOX square(0, 0, 0, 100, 100);
  EXPECT_EQ(square.pick_handle(50, 0, &d, m), 0);  // equally far from 0, 1 and 4: the first
  LINE line(0, 0, 0, 10, 0);
  EXPECT_EQ(line.pick_handle(5, 0, &d, m), 2);
  EXPECT_EQ(d, 0);
  // The segment's centre is the midpoint of the stored points, then mapped.
  LINE low(0, 0, 2, 10, 0);
  EXPECT_EQ(low.pick_handle(5, 2000, &d, m), 2);
  EXPECT_EQ(d, 0);
  STR text(7, 9, 0, 20, u"x");
  EXPECT_EQ(text.pick_handle(300, 300, &d, m), 0);  // texts have their point only
}

TEST(DrawingObjects, MovingKeepsTheExtentAroundTheNewCentre) {
  LINE line(0, 0, 0, 5, 3);
  line.move_center(10, 10);  // dx = -5, dy = -3, halves truncate toward zero
  EXPECT_EQ((std::vector<int32_t>{line.x, line.y, line.x2, line.y2}), (std::vector<int32_t>{12, 11, 7, 8}));
  BOX box(0, 0, 0, 5, 3);
  box.move_center(10, 10);
  EXPECT_EQ((std::vector<int32_t>{box.x, box.y, box.x2, box.y2}), (std::vector<int32_t>{12, 11, 7, 8}));
  // An ellipse is rebuilt from its width and height, top value first.
  CIRCLE circle(5, 0, 0, 0, 3);
  circle.move_center(10, 10);
  EXPECT_EQ((std::vector<int32_t>{circle.x, circle.y, circle.x2, circle.y2}), (std::vector<int32_t>{8, 11, 13, 8}));
  STR text(1, 2, 0, 20, u"t");
  text.move_center(30, 40);
  EXPECT_EQ(text.x, 30);
  EXPECT_EQ(text.y, 40);
}

TEST(DrawingObjects, DrawsMarksAndListTexts) {
  PaneMapping m;
  testing::RecordingChartCanvas c;
  LINE line(0, 10, 0, 20, 30);
  line.draw_handles(&c, m);
  const auto rects = c.where("rect");
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[2]->args, (std::vector<int32_t>{6, 16, 14, 24}));  // centre (10, 20), 4 either side
  EXPECT_EQ(c.where("line").size(), 6u);                             // two strokes a mark

  EXPECT_EQ(line.describe(), u"line 0,10,20,30");
  EXPECT_EQ(BOX(1, 2, 0, 3, 4).describe(), u"box 1,2,3,4");
  EXPECT_EQ(CIRCLE(1, 2, 0, 3, 4).describe(), u"circle 1,2,3,4");
  EXPECT_EQ(DOT(5, 6, 0).describe(), u"dot 5,6");
  EXPECT_EQ(STR(1, 2, 0, 20, u"株価").describe(), u"STR 1,2,20,株価");
  // The list's buffer holds 63 characters.
  EXPECT_EQ(STR(1, 2, 0, 20, std::u16string(100, u'a')).describe().size(), 63u);
  EXPECT_EQ(STR(1, 2, 0, 20, std::u16string(300, u'a')).length, kDrawTextMax);
}

TEST(DrawingObjects, PaneRangesFollowTheFiguresOfThatPane) {
  testing::ChartMarket market({2005, 1, 3}, {2005, 1, 31});
  ASSERT_TRUE(market.ok());
  StockRecord* s = market.add(1301, 1);
  int32_t lo = 0, hi = 0;
  EXPECT_FALSE(drawingsRange(s, 0, &lo, &hi));
  addDrawing(&market.store, s, new LINE(0, 900, 0, 5, 300));
  addDrawing(&market.store, s, new BOX(0, 5000, 0, 5, 700));
  addDrawing(&market.store, s, new STR(0, 99999, 1, 20, u"v"));
  ASSERT_TRUE(drawingsRange(s, 0, &lo, &hi));
  EXPECT_EQ(lo, 300);
  EXPECT_EQ(hi, 5000);
  ASSERT_TRUE(drawingsRange(s, 1, &lo, &hi));
  EXPECT_EQ(hi, 99999);
}

TEST(DrawingObjects, DrawnStocksFollowFirstAndLastFigure) {
  testing::ChartMarket market({2005, 1, 3}, {2005, 1, 31});
  ASSERT_TRUE(market.ok());
  StockRecord* a = market.add(1301, 1);
  StockRecord* b = market.add(1302, 2);
  auto* la = new LINE(0, 0, 0, 1, 1);
  addDrawing(&market.store, b, new LINE(0, 0, 0, 1, 1));
  addDrawing(&market.store, a, la);
  addDrawing(&market.store, a, new BOX(0, 0, 0, 1, 1));
  ASSERT_EQ(drawn_stocks.count, 2);
  EXPECT_EQ(drawn_stocks.head->data, b);  // the order of first figures
  EXPECT_EQ(drawingOwner(la), a);
  deleteDrawing(a, la);
  EXPECT_EQ(drawn_stocks.count, 2);
  deleteDrawing(a, static_cast<DOT*>(a->drawings.head->data));
  EXPECT_EQ(drawn_stocks.count, 1);
  EXPECT_FALSE(ptrListContains(&drawn_stocks, a));
  // Clearing the store destroys the rest and empties the list with it.
  clearStore(&market.store);
  EXPECT_EQ(drawn_stocks.count, 0);
}

}  // namespace
}  // namespace candora
