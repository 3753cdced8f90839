// The readable-scale rule, the value/pixel mappings and the safe scale for
// ranges without span.
#include "chart/pane_scale.h"

#include <gtest/gtest.h>

namespace candora {
namespace {

struct ScaleCase {
  const char* what;
  double a, b;
  int most;
  double low, high, step;
};

TEST(ReadableScale, IntegerForm) {
  const ScaleCase cases[] = {
      // 100, 50, 20, 10 and 5 fit in 10 labels, 2 gives 22.
      {"prices 1480-1523", 1480, 1523, 10, 1480, 1525, 5},
      {"no candidate exceeds: the last one", 0, 100, 10, 0, 100, 10},
      {"first candidate exceeds: the range itself, half its span", 95, 105, 1, 95, 105, 5},
      {"a step below 1 becomes 1", 0, 3, 10, 0, 3, 1},
      {"fractional ends are widened to whole numbers", 10.2, 19.7, 10, 10, 20, 1},
      {"volumes", 0, 1234567, 14, 0, 1300000, 100000},
  };
  for (const ScaleCase& c : cases) {
    const ScaleRange r = readableScale(c.a, c.b, c.most);
    EXPECT_EQ(r.low, c.low) << c.what;
    EXPECT_EQ(r.high, c.high) << c.what;
    EXPECT_EQ(r.step, c.step) << c.what;
  }
}

TEST(ReadableScale, FloatingPointFormKeepsFractions) {
  const ScaleCase cases[] = {
      {"day change", -1.5, 2.3, 8, -2, 3, 1},
      {"tenths", 0.2, 0.9, 10, 0, 1, 0.1},
      {"halves", 0, 3, 10, 0, 3, 0.5},
  };
  for (const ScaleCase& c : cases) {
    const ScaleRange r = readableScaleF(c.a, c.b, c.most);
    EXPECT_DOUBLE_EQ(r.low, c.low) << c.what;
    EXPECT_DOUBLE_EQ(r.high, c.high) << c.what;
    EXPECT_NEAR(r.step, c.step, 1e-12) << c.what;
  }
  // The integer form of the same tenths keeps whole steps.
  EXPECT_EQ(readableScale(0.2, 0.9, 10).step, 1);
}

TEST(ReadableScale, RangesWithoutSpanGetASafeScale) {
  const ScaleRange equal = readableScale(500, 500, 10);
  EXPECT_LT(equal.low, 500);
  EXPECT_GT(equal.high, 500);
  EXPECT_GE(equal.step, 1);
  const ScaleRange zeros = readableScale(0, 0, 10);  // a volume pane without trades
  EXPECT_EQ(zeros.low, 0);
  EXPECT_EQ(zeros.high, 1);
  // Nothing found: the lowest stayed above the highest.
  const ScaleRange empty = readableScale(100000000, 0, 10);
  EXPECT_LT(empty.low, empty.high);
  EXPECT_GE(empty.step, 1);

  PaneScale s{};
  setPaneScale(&s, readableScaleF(0.1, 0.4, 10), 0, 100, 13);
  EXPECT_GT(s.span, 0);  // a float range narrower than 1 still has a span
  EXPECT_GE(s.step, 1);  // and a label loop that ends
}

TEST(PaneScaleMapping, ValueToYRoundsHalfUpAndBackAgain) {
  PaneScale s{};
  setPaneScale(&s, {0, 4, 1}, 0, 33, 13);  // draw height 7, span 4
  EXPECT_EQ(s.drawHeight, 7);
  EXPECT_EQ(s.plotHeight, 20);
  EXPECT_EQ(valueToY(s, 0), 20);  // low on bottom - margin
  EXPECT_EQ(valueToY(s, 4), 13);  // high on top + margin
  EXPECT_EQ(s.topLineY, 13);
  EXPECT_EQ(valueToY(s, 1), 18);  // 18.25
  EXPECT_EQ(valueToY(s, 2), 17);  // 16.5 rounds up
  EXPECT_EQ(valueToY(s, 3), 15);  // 14.75

  EXPECT_EQ(yToValue(s, 20), 0);
  EXPECT_EQ(yToValue(s, 17), 2);  // 1.71
  EXPECT_EQ(yToValue(s, 13), 4);
  EXPECT_EQ(yToValue(s, 12), kNoPaneValue);  // above high
  EXPECT_EQ(yToValue(s, 21), kNoPaneValue);  // below low

  // The screen's candle pane for 1480-1525.
  setPaneScale(&s, {1480, 1525, 5}, 0, 213, 13);
  EXPECT_EQ(valueToY(s, 1480), 200);
  EXPECT_EQ(valueToY(s, 1525), 13);
  EXPECT_EQ(valueToY(s, 1500), 117);  // 116.89
  for (int v = 1480; v <= 1525; v += 5) EXPECT_NEAR(yToValue(s, valueToY(s, v)), v, 1) << v;
}

TEST(PaneScaleMapping, MostLabels) {
  EXPECT_EQ(mostLabels(0, 213, 13, 12), 14);  // v = 200 / 12 = 16
  EXPECT_EQ(mostLabels(0, 50, 13, 12), 1);    // v = 3 gives 1
  EXPECT_EQ(mostLabels(0, 40, 13, 12), 1);    // v = 2
  EXPECT_EQ(mostLabels(0, 0, 13, 12), 1);
  EXPECT_EQ(mostLabels(0, 100, 13, 0), 1);    // no font height: no division
}

}  // namespace
}  // namespace candora
