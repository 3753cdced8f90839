#include "analysis/screening.h"

#include <gtest/gtest.h>

#include "analysis/candles.h"
#include "analysis/screening_fixture.h"
#include "common/fake_plugin.h"
#include "store/market_names.h"

namespace candora {
namespace {

class Screening : public ::testing::Test {
 protected:
  void SetUp() override {
    market = testing::makeScreeningMarket({2008, 1, 1}, {2008, 6, 30});
    ASSERT_TRUE(market);
    store = &market->store;
    makeScreenContext(&ctx, store, nullptr, nullptr);
  }
  std::vector<int> extract(int set, StoreTime date) {
    std::vector<int> out;
    extractStocks(sets, ctx, set, date, &out);
    return out;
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
  const StoreTime last = makeStoreTime(2008, 6, 30);
};

TEST_F(Screening, AlignedIndexIsTheBarsDayInTheSeries) {
  for (int i = 0; i < store->stockCount; ++i) {
    const StockRecord* s = &store->stocks[i];
    ASSERT_GT(s->bar_count, 10);
    for (int c = 0; c < s->bar_count; ++c) {
      const int a = alignedIndexOf(ctx, s, c);
      ASSERT_GE(a, 0);
      EXPECT_EQ(s->aligned_days[a], s->bars[c].day) << s->code << " bar " << c;
    }
    EXPECT_EQ(alignedIndexOf(ctx, s, s->bar_count), -1);
  }
  // The stock that misses days is behind its bar index in the series.
  const StockRecord* gaps = &store->stocks[1];
  EXPECT_GT(alignedIndexOf(ctx, gaps, gaps->bar_count - 1), gaps->bar_count - 1);
}

TEST_F(Screening, PatternOfTwoOrThreeCandlesAgreesWithTheCalendarSearch) {
  for (int i = 0; i < store->stockCount; ++i) {
    const StockRecord* s = &store->stocks[i];
    for (int c = 0; c < s->bar_count; ++c)
      EXPECT_EQ(multiCandleAt(store, s, c), multiCandleClass(store, s, s->bars[c].day->time))
          << s->code << " bar " << c;
  }
}

TEST_F(Screening, OnlyDisabledConditionsExtractNothing) {
  // Disabled conditions that would pass everything.
  sets.range(0, kSlotPrice)->lower_on = 1;
  sets.list(0, kSlotMarket)->setReferences({internMarketName(u"東証1部")});
  EXPECT_FALSE(setActive(sets, nullptr, 0));
  EXPECT_TRUE(extract(0, last).empty());

  enable(0, kSlotPrice);  // lower 0: every stock passes
  const std::vector<int> all = extract(0, last);
  std::vector<int> traded;
  for (int i = 0; i < store->stockCount; ++i)
    if (barIndexOn(&store->stocks[i], last) >= 0) traded.push_back(i);
  EXPECT_EQ(all, traded);
  EXPECT_GE(all.size(), 3u);
}

TEST_F(Screening, StockWithoutABarOnTheDateIsNeverExtracted) {
  enable(0, kSlotPrice);  // passes every bar
  const StockRecord* gaps = &store->stocks[1];
  // A weekday on which the stock that misses days has no bar.
  StoreTime missed = 0;
  for (int k = 0; k + 1 < store->calendar.count && !missed; ++k) {
    const CalendarDay& d = store->calendar.days[k];
    if (d.trading && barIndexOn(gaps, d.time) < 0) missed = d.time;
  }
  ASSERT_NE(missed, 0);
  const std::vector<int> hits = extract(0, missed);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), 0);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), 0), 1);
  // A Sunday: nobody trades. Before the late stock's first bar: not it.
  EXPECT_TRUE(extract(0, makeStoreTime(2008, 6, 29)).empty());
  const std::vector<int> early = extract(0, makeStoreTime(2008, 1, 8));
  EXPECT_EQ(std::count(early.begin(), early.end(), 3), 0);
}

TEST_F(Screening, MarketConditionMatchesTheStocksOwnMarketOnly) {
  EXTRA_STR_LIST* m = sets.list(2, kSlotMarket);
  m->enabled = 1;
  m->setReferences({internMarketName(u"東証1部")});
  EXPECT_EQ(extract(2, last), (std::vector<int>{0, 3}));
  m->setReferences({});
  EXPECT_TRUE(extract(2, last).empty());  // an enabled empty list rejects all
}

TEST_F(Screening, RatiosWithoutUsableStatementsFailOnlyWhenEnabled) {
  StatementStore st;
  auto give = [&](int stock, double bps, double eps) {
    st.counts[stock] = 1;
    stockPeriods(&st, stock)[0].bps = bps;
    stockPeriods(&st, stock)[0].eps = eps;
  };
  give(0, 2.0, 4.0);  // usable
  give(2, 0.0, 0.0);  // zero book value and EPS
  // stock 1 has no statements; stock 3 is checked on its first bar below.
  give(3, 2.0, 4.0);
  makeScreenContext(&ctx, store, &st, nullptr);

  struct Case {
    int slot;
    bool enabled;
    std::vector<int> expected;
  } cases[] = {
      {kSlotPbr, true, {0, 3}},
      {kSlotPer, true, {0, 3}},
      {kSlotPbr, false, {0, 1, 2, 3}},
      {kSlotPer, false, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    ConditionSets fresh;
    fresh.range(0, kSlotPrice)->enabled = 1;  // makes the set active
    fresh.range(0, c.slot)->enabled = c.enabled ? 1 : 0;
    std::vector<int> out;
    extractStocks(fresh, ctx, 0, last, &out);
    std::vector<int> expected;
    for (int i : c.expected)
      if (barIndexOn(&store->stocks[i], last) >= 0) expected.push_back(i);
    EXPECT_EQ(out, expected) << c.slot << " enabled " << c.enabled;
  }

  // The ratio itself: adjusted / bps and adjusted / eps.
  const DailyBar& bar = store->stocks[0].bars[store->stocks[0].bar_count - 1];
  EXTRA_RANGE* pbr = enable(1, kSlotPbr);
  pbr->lower_on = pbr->upper_on = 1;
  pbr->lower = pbr->upper = bar.adjusted / 2.0;
  const int c0 = store->stocks[0].bar_count - 1;
  EXPECT_EQ(evaluateSet(sets, ctx, 0, c0, 1, latestStatement(&st, 0)), 1);
  pbr->lower = pbr->upper = bar.adjusted / 4.0;
  EXPECT_EQ(evaluateSet(sets, ctx, 0, c0, 1, latestStatement(&st, 0)), 0);
  pbr->enabled = 0;
  EXTRA_RANGE* per = enable(1, kSlotPer);
  per->lower_on = per->upper_on = 1;
  per->lower = per->upper = bar.adjusted / 4.0;
  EXPECT_EQ(evaluateSet(sets, ctx, 0, c0, 1, latestStatement(&st, 0)), 1);

  // Aligned index 0 (the late stock's first bar): an enabled ratio fails, a
  // disabled one lets the price condition decide.
  EXTRA_RANGE* ratio = enable(3, kSlotPbr);
  EXPECT_EQ(evaluateSet(sets, ctx, 3, 0, 3, latestStatement(&st, 3)), 0);
  EXPECT_EQ(evaluateSet(sets, ctx, 3, 1, 3, latestStatement(&st, 3)), 1);
  ratio->enabled = 0;
  enable(3, kSlotPrice);
  EXPECT_EQ(evaluateSet(sets, ctx, 3, 0, 3, latestStatement(&st, 3)), 1);
}

TEST_F(Screening, DayChangeWithoutAPreviousDayFailsAnEnabledCondition) {
  const StockRecord* s = &store->stocks[0];
  ASSERT_EQ(s->bars[0].change, kNoChange);
  EXTRA_RANGE* change = enable(0, kSlotChange);
  change->lower_on = 1;
  change->lower = -1000;
  EXPECT_EQ(evaluateSet(sets, ctx, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(evaluateSet(sets, ctx, 0, 5, 0, nullptr), 1);
  change->enabled = 0;
  enable(0, kSlotVolume);
  EXPECT_EQ(evaluateSet(sets, ctx, 0, 0, 0, nullptr), 1);
}

TEST_F(Screening, SeriesConditionsReadTheAlignedIndex) {
  // A bound equal to the series value at the aligned index of the last bar of
  // the stock that misses days (whose bar index differs from it).
  const StockRecord* s = &store->stocks[1];
  const int c = s->bar_count - 1;
  const int a = alignedIndexOf(ctx, s, c);
  ASSERT_NE(a, c);
  struct Case {
    int slot;
    const float* series;
  } cases[] = {{kSlotMa5, s->ma5},     {kSlotMa25, s->ma25}, {kSlotMa75, s->ma75},
               {kSlotVma5, s->vma5},   {kSlotVma25, s->vma25}, {kSlotVma75, s->vma75},
               {kSlotPsy, s->psy12},   {kSlotRsi, s->rsi14}};
  for (const Case& k : cases) {
    ConditionSets fresh;
    EXTRA_RANGE* r = fresh.range(0, k.slot);
    r->enabled = r->lower_on = r->upper_on = 1;
    r->lower = r->upper = k.series[a];
    EXPECT_EQ(evaluateSet(fresh, ctx, 1, c, 0, nullptr), 1) << k.slot;
    r->lower = r->upper = k.series[a] + 0.5;
    EXPECT_EQ(evaluateSet(fresh, ctx, 1, c, 0, nullptr), 0) << k.slot;
  }
  // Slots 5: the one-candle name of the bar.
  EXTRA_STR_LIST* one = sets.list(0, kSlotCandle1);
  one->enabled = 1;
  one->setReferences({kOneCandleNames[oneCandleClass(s->bars[c])]});
  EXPECT_EQ(evaluateSet(sets, ctx, 1, c, 0, nullptr), 1);
  one->setReferences({u"other"});
  EXPECT_EQ(evaluateSet(sets, ctx, 1, c, 0, nullptr), 0);
}

TEST_F(Screening, PluginConditionsMakeASetActiveAndTakePart) {
  testing::FakeConditionPlugin fake(2);
  PluginHost host;
  testing::addActivePlugin(&host, &fake);
  makeScreenContext(&ctx, store, nullptr, &host);

  EXPECT_FALSE(setActive(sets, &host, 4));
  fake.set(4, 1, 1, 1);  // line 1 enabled, passes
  EXPECT_TRUE(setActive(sets, &host, 4));
  std::vector<int> out;
  EXPECT_EQ(runExtraction(sets, store, nullptr, &host, 4, last, &out), 3 + (barIndexOn(&store->stocks[1], last) >= 0));
  EXPECT_EQ(fake.begins.load(), 1);
  // The plug-in is asked about the aligned index of the day.
  const StockRecord* s = &store->stocks[3];
  EXPECT_EQ(evaluateSet(sets, ctx, 3, s->bar_count - 1, 4, nullptr), 1);
  EXPECT_EQ(fake.lastDay, s->aligned_count - 1);

  fake.set(4, 1, 1, 0);  // now it fails
  EXPECT_TRUE(extract(4, last).empty());
  // A failing built-in condition stops before the plug-ins are asked.
  fake.tests = 0;
  EXTRA_RANGE* price = enable(4, kSlotPrice);
  price->upper_on = 1;
  price->upper = -1;
  EXPECT_TRUE(extract(4, last).empty());
  EXPECT_EQ(fake.tests.load(), 0);
  testing::dropPlugins(&host);
}

TEST(ExtractionTexts, TitleAndStatus) {
  EXPECT_EQ(extractListTitle(5, makeStoreTime(2008, 3, 7)), u"売り1抽出銘柄一覧 2008/3/7");
  EXPECT_EQ(extractStatusText(12, 3456), u"12/3456");
  EXPECT_EQ(std::u16string(kExtractWindowTitle), u"抽出結果");
}

}  // namespace
}  // namespace candora
