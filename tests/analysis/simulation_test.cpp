/*
 * Tests the simulation. The options file switches market runs per condition set or for next-open
 * trading. A per-stock run fires each active set on each bar and records a hit with its day and
 * trade price. A market run does this for every stock, on one or more threads, and gathers a
 * SimSummary. The suite also covers the table rows built from those results and the sorting of
 * result rows. Sets 0 to 4 are shown as buy 1 to 5 and sets 5 to 9 as sell 1 to 5.
 */
#include "analysis/simulation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "analysis/screening_fixture.h"
#include "common/recording_ui.h"
#include "store/market_names.h"

namespace candora {
namespace {

using testing::TempFolder;
using testing::writeFileBytes;

// Only the first eleven characters count, one per flag, and 'F' alone turns a flag off. The FFF
// case shows that unread flags keep their defaults, where 3 to 9 are on and 10 is off.
TEST(SimOptionsFile, ElevenCharactersFIsOffAnythingElseOn) {
  struct Case {
    const char* bytes;
    std::vector<int> on;
  } cases[] = {
      {"TFFFFFFFFFF", {0}},
      {"FFFFFFFFFFT", {10}},
      {"xFFFFFFFFFF", {0}},
      {"FFF", {3, 4, 5, 6, 7, 8, 9}},  // the rest keep their defaults
      {"FFFFFFFFFFFTTT", {}},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    writeFileBytes(dir.file("simf.csv"), c.bytes);
    SimOptions o;
    ASSERT_EQ(readSimOptions(dir.file("simf.csv"), &o), 1);
    for (int k = 0; k < kSimFlags; ++k)
      EXPECT_EQ(o.flag[k], std::count(c.on.begin(), c.on.end(), k) == 1) << c.bytes << " flag " << k;
  }
  TempFolder dir;
  SimOptions o;
  // A missing file reads as 0 and leaves o at its defaults.
  EXPECT_EQ(readSimOptions(dir.file("simf.csv"), &o), 0);
  o.flag[2] = false;
  o.flag[kNextOpenFlag] = true;
  ASSERT_TRUE(writeSimOptions(dir.file("simf.csv"), o));
  // The file is written as one T or F per flag, with no separators.
  EXPECT_EQ(testing::readFileBytes(dir.file("simf.csv")), "TTFTTTTTTTT");
}

class Simulation : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four named stocks plus 40 extra, over January to June 2008.
    market = testing::makeScreeningMarket({2008, 1, 1}, {2008, 6, 30}, 40);
    ASSERT_TRUE(market);
    store = &market->store;
    makeScreenContext(&ctx, store, nullptr, nullptr);
  }
  EXTRA_RANGE* enable(int set, int slot) {
    EXTRA_RANGE* r = sets.range(set, slot);
    r->enabled = 1;
    return r;
  }

  std::unique_ptr<testing::ScreeningMarket> market;
  PriceStore* store = nullptr;
  ScreenContext ctx;
  ConditionSets sets;
};

// A price condition with only enabled set fires on every bar. In close mode each hit trades at
// that bar's adjusted close. In next-open mode a firing on bar c trades at bar c+1's open and day,
// so the firing on the last bar has nothing to trade and is dropped.
TEST_F(Simulation, NextOpenTradesTheFollowingBarAndDropsTheLastBarsFiring) {
  enable(0, kSlotPrice);  // fires on every bar
  const StockRecord* s = &store->stocks[0];
  SimStockRun close, open;
  EXPECT_EQ(simulateStock(sets, ctx, 0, false, &close), s->bar_count);
  EXPECT_EQ(simulateStock(sets, ctx, 0, true, &open), s->bar_count - 1);
  ASSERT_EQ(open.list[0].size(), static_cast<size_t>(s->bar_count - 1));
  EXPECT_EQ(close.list[0].front().price, s->bars[0].adjusted);
  EXPECT_EQ(close.list[0].back().day, s->bars[s->bar_count - 1].day);
  EXPECT_EQ(open.list[0].front().price, s->bars[1].open);
  EXPECT_EQ(open.list[0].front().day, s->bars[1].day);
  EXPECT_EQ(open.list[0].back().day, s->bars[s->bar_count - 1].day);

  SimSummary m;
  SimOptions options;
  options.flag[kNextOpenFlag] = true;
  ASSERT_GT(simulateMarket(sets, ctx, options, 2, nullptr, &m), 0);
  int64_t bars = 0;
  // Every stock loses exactly its last firing, so the market total is the sum of bar_count - 1.
  for (int i = 0; i < store->stockCount; ++i) bars += store->stocks[i].bar_count - 1;
  EXPECT_EQ(m.hits[0], bars);
}

// Set 0 is switched off in the options, set 6 keeps its default.
TEST_F(Simulation, OneStockRunsEveryActiveSetTheMarketRunOnlyThoseSwitchedOn) {
  enable(0, kSlotPrice);
  enable(6, kSlotVolume);
  SimOptions options;
  options.flag[0] = false;
  SimStockRun one;
  // simulateStock ignores the flags and runs every set that has an enabled condition.
  ASSERT_GT(simulateStock(sets, ctx, 2, options.flag[kNextOpenFlag], &one), 0);
  EXPECT_GT(one.hits[0], 0);
  EXPECT_GT(one.hits[6], 0);
  EXPECT_EQ(one.hits[1], 0);  // not active

  SimSummary m;
  ASSERT_GT(simulateMarket(sets, ctx, options, 2, nullptr, &m), 0);
  EXPECT_EQ(m.hits[0], 0);
  EXPECT_GT(m.hits[6], 0);
  // Set 1 has no enabled condition, so it cannot be offered. The next-open flag is offered without
  // any condition.
  EXPECT_FALSE(simOptionAvailable(sets, nullptr, 1));
  EXPECT_TRUE(simOptionAvailable(sets, nullptr, 0));
  EXPECT_TRUE(simOptionAvailable(sets, nullptr, kNextOpenFlag));
}

TEST_F(Simulation, MaxMinOnlyForStocksWithBuyAndSellHits) {
  enable(1, kSlotPrice);  // buy: every bar
  // Set 8 is sell 4, which fires only for stock 1332.
  EXTRA_STR_LIST* market2 = sets.list(8, kSlotMarket);  // sell: only 東証2部
  market2->enabled = 1;
  market2->setReferences({internMarketName(u"東証2部")});
  SimSummary m;
  ASSERT_EQ(simulateMarket(sets, ctx, SimOptions{}, 3, nullptr, &m), store->stockCount);
  for (const auto& r : m.stocks) {
    const auto row = simResultRow(*r);
    ASSERT_EQ(row.size(), 13u);
    const bool second = r->code == 1332;
    // Only a stock with both buy and sell hits gets a max/min. Without one, column 2 and the set's
    // column 3 + set are blank.
    EXPECT_EQ(hasMaxMin(*r), second) << r->code;
    EXPECT_EQ(row[2].empty(), !second) << r->code;
    EXPECT_EQ(row[3 + 8].empty(), !second) << r->code;
    EXPECT_FALSE(row[3 + 1].empty());
    if (second) {
      // Buy and sell fire on the same bars at the same prices, so the difference is 0 and shows as
      // "0.0".
      EXPECT_DOUBLE_EQ(r->bestSell - r->bestBuy, 0.0);  // the same bars at the same prices
      EXPECT_EQ(row[2], u"0.0");
    } else {
      EXPECT_EQ(r->bestSell, kNoBestSell);
    }
  }
}

// Per-thread counters, added after the join, and results ordered by stock:
// the run is the same on any number of threads.
TEST_F(Simulation, MarketRunIsTheSameOnOneAndEightThreads) {
  // Different filters in sets 0, 3, 5 and 7 give each set its own mix of hits to compare across
  // thread counts.
  EXTRA_RANGE* price = enable(0, kSlotPrice);
  price->lower_on = 1;
  price->lower = 600;
  EXTRA_RANGE* rsi = enable(3, kSlotRsi);
  rsi->upper_on = 1;
  rsi->upper = 35;
  EXTRA_RANGE* change = enable(5, kSlotChange);
  change->lower_on = 1;
  change->lower = 1;
  EXTRA_STR_LIST* m2 = sets.list(7, kSlotMarket);
  m2->enabled = 1;
  m2->setReferences({internMarketName(u"東証2部"), internMarketName(u"ETF & REIT")});
  EXTRA_RANGE* volume = enable(7, kSlotVolume);
  volume->lower_on = 1;
  volume->lower = 50000;

  SimSummary one, eight;
  testing::RecordingProgress progress;
  const int n1 = simulateMarket(sets, ctx, SimOptions{}, 1, nullptr, &one);
  const int n8 = simulateMarket(sets, ctx, SimOptions{}, 8, &progress, &eight);
  ASSERT_GT(n1, 10);
  ASSERT_EQ(n1, n8);
  // Progress takes one step per stock, and its last text names the thread count.
  EXPECT_EQ(progress.steps, store->stockCount);
  EXPECT_EQ(progress.texts.back(), u" 8スレッドで計算中");
  for (int set = 0; set < kSets; ++set) {
    EXPECT_EQ(one.hits[set], eight.hits[set]) << set;
    EXPECT_EQ(one.sum[set], eight.sum[set]) << set;
    EXPECT_EQ(one.stocksWithHits[set], eight.stocksWithHits[set]) << set;
    EXPECT_EQ(simSummaryRow(one, set), simSummaryRow(eight, set)) << set;
  }
  for (int set : {0, 3, 5, 7}) EXPECT_GT(one.hits[set], 0) << set;
  for (size_t k = 0; k < one.stocks.size(); ++k) {
    const SimStockResult& a = *one.stocks[k];
    const SimStockResult& b = *eight.stocks[k];
    EXPECT_EQ(a.stockIndex, b.stockIndex);
    EXPECT_EQ(simResultRow(a), simResultRow(b));
    if (k) {
      // Results are in strictly increasing stockIndex order.
      EXPECT_LT(one.stocks[k - 1]->stockIndex, a.stockIndex);
    }
    for (int set = 0; set < kSets; ++set) {
      ASSERT_EQ(a.hitLists[set].size(), b.hitLists[set].size());
      for (size_t h = 0; h < a.hitLists[set].size(); ++h) {
        EXPECT_EQ(a.hitLists[set][h].day, b.hitLists[set][h].day);
        EXPECT_EQ(a.hitLists[set][h].price, b.hitLists[set][h].price);
      }
    }
    // Only stocks of the listed markets fire set 7.
    const bool listed = a.stock->market == internMarketName(u"東証2部") ||
                        a.stock->market == internMarketName(u"ETF & REIT");
    if (!listed) {
      EXPECT_EQ(a.hits[7], 0) << a.code;
    }
  }
  // The summary formulas.
  const int64_t span = dayNumber(store->lastDate) - dayNumber(store->firstDate);
  // The span is the days from the first to the last date. The mean is sum / hits, and the interval
  // is span * stocksWithHits / hits.
  EXPECT_EQ(one.span, span);
  EXPECT_DOUBLE_EQ(one.mean[0], static_cast<double>(one.sum[0]) / one.hits[0]);
  EXPECT_DOUBLE_EQ(one.interval[0], static_cast<double>(span) * one.stocksWithHits[0] / one.hits[0]);
}

// Cancels as soon as the run announces its total, before any stock is processed.
class CancelAtOnce final : public testing::RecordingProgress {
 public:
  void setTotal(int total) override {
    RecordingProgress::setTotal(total);
    cancel();
  }
};

TEST_F(Simulation, CancelledRunLeavesNoResults) {
  enable(0, kSlotPrice);
  SimSummary m;
  CancelAtOnce progress;
  // A cancelled run returns -1 and leaves the summary empty and not done.
  EXPECT_EQ(simulateMarket(sets, ctx, SimOptions{}, 2, &progress, &m), -1);
  EXPECT_TRUE(m.stocks.empty());
  EXPECT_EQ(m.hits[0], 0);
  EXPECT_FALSE(m.done);
  // A later run starts afresh (the flag is reset).
  testing::RecordingProgress again;
  again.cancel();
  EXPECT_GT(simulateMarket(sets, ctx, SimOptions{}, 2, &again, &m), 0);
  PriceStore empty{};
  ScreenContext none;
  makeScreenContext(&none, &empty, nullptr, nullptr);
  // A store with no stocks runs nothing. simulateStock on a missing index returns -1.
  EXPECT_EQ(simulateMarket(sets, none, SimOptions{}, 2, nullptr, &m), 0);
  SimStockRun run;
  EXPECT_EQ(simulateStock(sets, none, 0, false, &run), -1);
}

// Set 2 never fires, since no price reaches 1e9, and set 4 fires on every bar of stock 0.
TEST_F(Simulation, TablesShowCountsMeansIntervalsAndHits) {
  EXTRA_RANGE* price = enable(2, kSlotPrice);
  price->lower_on = 1;
  price->lower = 1e9;  // never
  enable(4, kSlotPrice);
  SimStockRun run;
  const StockRecord* s = &store->stocks[0];
  simulateStock(sets, ctx, 0, false, &run);
  const auto cols = simStockColumns(run);
  // The table has four fixed columns plus one numbered column per possible hit, with column 3
  // headed 日数.
  ASSERT_EQ(static_cast<int>(cols.size()), 4 + s->bar_count);
  EXPECT_EQ(cols[3], u"日数");
  EXPECT_EQ(cols[4], u"1");
  const auto row = simStockRow(run, 4);
  ASSERT_EQ(row.size(), cols.size());
  EXPECT_EQ(row[0], u"買い5");
  const std::string count = std::to_string(s->bar_count);
  EXPECT_EQ(row[1], std::u16string(count.begin(), count.end()));
  // A set without hits yields only its name cell.
  EXPECT_EQ(simStockRow(run, 2), std::vector<std::u16string>{u"買い3"});
  const DailyBar& b0 = s->bars[0];
  char first[64];
  std::snprintf(first, sizeof first, "%d %d/%d/%d", b0.adjusted, b0.day->year, b0.day->month, b0.day->day);
  // A hit cell is the trade price, then the date as y/m/d.
  EXPECT_EQ(row[4], std::u16string(first, first + std::strlen(first)));

  const std::vector<SimHit> hits{{b0.day, 101}, {b0.day, 102}};
  // The interval here is 181 days over 2 hits, giving 90.5.
  const auto r = simSetRow(7, 2, 101.5, 181, hits);
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[1], u"2");
  EXPECT_EQ(r[2], u"101.5");
  EXPECT_EQ(r[3], u"90.5");
  EXPECT_EQ(simSummaryColumns(), (std::vector<std::u16string>{u"条件", u"回数", u"平均", u"日数"}));
  EXPECT_EQ(simResultColumns().size(), 13u);
  EXPECT_EQ(simResultColumns()[12], u"売り5");
  EXPECT_EQ(stockNotFoundText(1301), u"株コードが見つかりません[1301]");
}

// Clicking the same column again reverses the order, and a new column starts ascending. Column 0
// sorts by code, column 1 by name (b, a, c), and column 3 by set 0's mean. 7203 has no hit there,
// so its blank mean sorts as 0.
TEST(SimResultSort, SameColumnTurnsTheDirectionRoundEmptyCellsCountAsZero) {
  StockRecord recs[3] = {};
  setStockName(&recs[0], u"b");
  setStockName(&recs[1], u"a");
  setStockName(&recs[2], u"c");
  SimStockResult r[3] = {};
  const int codes[3] = {1301, 7203, 4444};
  const double means[3] = {50, 0, 20};  // the second has no hit in set 0
  for (int k = 0; k < 3; ++k) {
    r[k].stockIndex = k;
    r[k].code = codes[k];
    r[k].stock = &recs[k];
    r[k].bestSell = kNoBestSell;
    r[k].bestBuy = kNoBestBuy;
    r[k].hits[0] = means[k] > 0;
    r[k].mean[0] = means[k];
  }
  std::vector<const SimStockResult*> rows{&r[0], &r[1], &r[2]};
  auto codesOf = [&] {
    std::vector<int> out;
    for (const auto* p : rows) out.push_back(p->code);
    return out;
  };
  SimSortState state;
  sortSimResults(&rows, &state, 0);
  EXPECT_EQ(codesOf(), (std::vector<int>{1301, 4444, 7203}));
  sortSimResults(&rows, &state, 0);
  EXPECT_EQ(codesOf(), (std::vector<int>{7203, 4444, 1301}));
  sortSimResults(&rows, &state, 1);  // another column: ascending again
  EXPECT_EQ(state.direction, 1);
  EXPECT_EQ(codesOf(), (std::vector<int>{7203, 1301, 4444}));
  sortSimResults(&rows, &state, 3);
  EXPECT_EQ(codesOf(), (std::vector<int>{7203, 4444, 1301}));
  sortSimResults(&rows, &state, 3);
  EXPECT_EQ(codesOf(), (std::vector<int>{1301, 4444, 7203}));
}

}  // namespace
}  // namespace candora
