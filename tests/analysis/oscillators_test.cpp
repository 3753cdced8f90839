/*
 * Tests the psychological line and RSI on one-stock stores built from given closes. The
 * psychological line at index i scores the twelve day-to-day pairs ending at i, counting a rise as
 * one and an unchanged pair as half, then divides by twelve and multiplies by 100. RSI takes rises
 * over rises plus falls across fourteen pairs, times 100. Indices without a full window get -1.
 */
#include "analysis/oscillators.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/aligned_series.h"
#include "analysis/store_fixture.h"
#include "store/prepare.h"

namespace candora {
namespace {

using testing::TestStore;

// A stock with one bar per weekday and the given closes.
struct Closes {
  // Each close goes on the next weekday from wd, so a Closes holds at most 40 closes.
  explicit Closes(const std::vector<int32_t>& closes) : t(40) {
    s = t.addStock(1301);
    const std::vector<int> wd = t.weekdays(40);
    for (size_t j = 0; j < closes.size(); ++j) t.addBar(s, wd[j], closes[j]);
    // prepareStocks must run before unpackSeries, which reads the prepared store through
    // seriesFrame.
    prepareStocks(&t.store);
    unpackSeries(s, seriesFrame(&t.store));
    // The 123 fill exposes any index the line leaves unwritten.
    out.assign(closes.size(), 123.0f);
  }
  TestStore t;
  StockRecord* s;
  std::vector<float> out;
};

// rising(5) gives 100, 101, 102, 103, 104: four rises of one.
std::vector<int32_t> rising(int n) {
  std::vector<int32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(100 + i);
  return v;
}

TEST(PsychologicalLine, EdgeValues) {
  struct Case {
    const char* what;
    std::vector<int32_t> closes;
    float at12;
  } cases[] = {
      {"twelve rises", rising(13), 100.0f},
      {"twelve unchanged", std::vector<int32_t>(13, 500), 50.0f},
      {"twelve falls", {112, 111, 110, 109, 108, 107, 106, 105, 104, 103, 102, 101, 100}, 0.0f},
      // 6 rises, 3 unchanged, 3 falls: (1.5 + 6) / 12 * 100
      {"mixed", {100, 101, 102, 102, 101, 102, 102, 101, 102, 103, 103, 102, 103}, 62.5f},
  };
  for (Case& c : cases) {
    Closes x(c.closes);
    psychologicalLine(x.s, x.out.data());
    // Indices 0 to 11 have fewer than twelve pairs behind them.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(x.out[i], -1.0f) << c.what << " " << i;
    EXPECT_FLOAT_EQ(x.out[12], c.at12) << c.what;
  }
}

TEST(PsychologicalLine, UsesOnlyTheLastTwelvePairs) {
  std::vector<int32_t> closes = rising(13);
  closes.push_back(50);  // index 13: one fall, pair (0,1) leaves the window
  Closes x(closes);
  psychologicalLine(x.s, x.out.data());
  // The window is now the pairs ending at indices 2 to 13: eleven rises and the fall to 50.
  EXPECT_FLOAT_EQ(x.out[13], 11.0f / 12 * 100);
}

TEST(Rsi, EdgeValues) {
  std::vector<int32_t> mixed = {100};
  // Ten rises of 3 and four falls of 5: U 30, D 20.
  for (int i = 0; i < 10; ++i) mixed.push_back(mixed.back() + 3);
  for (int i = 0; i < 4; ++i) mixed.push_back(mixed.back() - 5);
  struct Case {
    const char* what;
    std::vector<int32_t> closes;
    float at14;
  } cases[] = {
      {"fourteen unchanged pairs", std::vector<int32_t>(15, 700), 0.0f},
      {"fourteen rises", rising(15), 100.0f},
      {"mixed", mixed, 60.0f},
      {"large prices", {2000000000, 100, 2000000000, 100, 2000000000, 100, 2000000000, 100,
                        2000000000, 100, 2000000000, 100, 2000000000, 100, 2000000000}, 50.0f},
  };
  // Fourteen unchanged pairs give 0 rather than a division by zero. The large-price case has seven
  // moves each way of 1999999900, whose sums exceed the int32 range yet must still give 50.
  for (Case& c : cases) {
    Closes x(c.closes);
    relativeStrength(x.s, x.out.data());
    for (int i = 0; i < 14; ++i) EXPECT_EQ(x.out[i], -1.0f) << c.what << " " << i;
    EXPECT_FLOAT_EQ(x.out[14], c.at14) << c.what;
  }
}

// The lines as defined, pair by pair, against the computed series of a
// random walk with flat stretches, for every index.
TEST(Oscillators, MatchThePlainSumsOnEveryDay) {
  std::vector<int32_t> closes;
  uint32_t seed = 7;
  int32_t c = 1000;
  for (int i = 0; i < 27; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int step = static_cast<int>((seed >> 16) % 7) - 3;
    // Bits 16 and up, mod 7, minus 3 give a step from -3 to 3. Steps of 2 and 3 keep the close
    // flat, so unchanged pairs occur.
    c += step > 1 ? 0 : step * 5;
    closes.push_back(c);
  }
  Closes psy(closes), rsi(closes);
  psychologicalLine(psy.s, psy.out.data());
  relativeStrength(rsi.s, rsi.out.data());
  for (int i = 0; i < static_cast<int>(closes.size()); ++i) {
    int up = 0, same = 0;
    int64_t rises = 0, falls = 0;
    // Walks back over at most fourteen pairs ending at i, stopping at the first close. Only the
    // newest twelve count for the psychological line.
    for (int t = 0; t < 14 && i - t - 1 >= 0; ++t) {
      const int64_t d = closes[i - t] - closes[i - t - 1];
      if (t < 12) {
        up += d > 0;
        same += d == 0;
      }
      rises += d > 0 ? d : 0;
      falls += d < 0 ? -d : 0;
    }
    const float wantPsy = i < 12 ? -1.0f : static_cast<float>((0.5 * same + up) / 12 * 100);
    const float wantRsi = i < 14 ? -1.0f
                          : rises + falls == 0
                              ? 0.0f
                              : static_cast<float>(double(rises) / double(rises + falls) * 100);
    // EXPECT_EQ, not a near match, so the lines must produce exactly these float values.
    EXPECT_EQ(psy.out[i], wantPsy) << i;
    EXPECT_EQ(rsi.out[i], wantRsi) << i;
  }
}

TEST(Oscillators, EmptySeriesWritesNothing) {
  TestStore t{7};
  StockRecord* s = t.addStock(1301);
  float out[2] = {123.0f, 123.0f};
  psychologicalLine(s, out);
  relativeStrength(s, out);
  EXPECT_EQ(out[0], 123.0f);
}

}  // namespace
}  // namespace candora
