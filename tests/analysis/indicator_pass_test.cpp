/*
 * Tests runIndicatorPass, which splits the store's stocks into contiguous ranges, one range per
 * worker thread. Each stock is adjusted for splits, aligned, given its averages and other series,
 * then passed to the caller's hooks. Messages about bad records are shown on the calling thread
 * after the workers join. The result counts the stocks processed, and stats.stepMs adds up the
 * time of each step over passes.
 */
#include "analysis/indicator_pass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "analysis/split_adjust.h"
#include "analysis/store_fixture.h"

namespace candora {
namespace {

using testing::TestStore;

// Each of n threads gets count/n items, and the last thread also takes the remainder. For 100 over
// 3 that is 33, 33 and 34 items. For 3 over 8, count/n is 0, so seven ranges are empty (first
// above last) and the last takes 0..2.
TEST(PassRange, ContiguousWithTheRemainderOnTheLast) {
  struct Case {
    int count, n;
    std::vector<std::pair<int, int>> ranges;
  } cases[] = {
      {3, 8, {{0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, 2}}},
      {100, 3, {{0, 32}, {33, 65}, {66, 99}}},
      {10, 1, {{0, 9}}},
      {64, 64, {}},
  };
  // 64 items over 64 threads give one item each, so the expected ranges are built in a loop.
  for (int t = 0; t < 64; ++t) cases[3].ranges.push_back({t, t});
  for (const Case& c : cases) {
    for (int t = 0; t < c.n; ++t) {
      // first and last both start at 7, so an empty range that was never written fails the first >
      // last check.
      int first = 7, last = 7;
      passRange(c.count, c.n, t, &first, &last);
      const bool empty = c.ranges[t].first > c.ranges[t].second;
      if (empty) {
        EXPECT_GT(first, last) << c.count << "/" << c.n << " t" << t;
      } else {
        EXPECT_EQ(first, c.ranges[t].first) << c.count << "/" << c.n << " t" << t;
        EXPECT_EQ(last, c.ranges[t].second) << c.count << "/" << c.n << " t" << t;
      }
    }
  }
}

// Every output of the pass with pointers turned into indices, so that two
// stores built alike compare byte for byte.
std::vector<unsigned char> snapshot(const TestStore& t) {
  std::vector<unsigned char> out;
  auto put = [&out](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
  };
  const PriceStore& st = t.store;
  const CalendarDay* cal = st.calendar.days;
  for (int i = 0; i < st.stockCount; ++i) {
    const StockRecord& s = st.stocks[i];
    put(&s.code, 4);
    put(&s.bar_count, 4);
    put(&s.aligned_count, 4);
    put(&s.mean_body, 4);
    // The raw_bars address differs between stores, so only whether it is set goes in.
    const int64_t hasRaw = s.raw_bars != nullptr;
    put(&hasRaw, 8);
    for (int k = 0; k < s.bar_count; ++k) {
      DailyBar b = s.bars[k];
      // The day pointer becomes a calendar index and is cleared in the copy, so the bar's bytes
      // hold no address.
      const int64_t day = b.day - cal;
      b.day = nullptr;
      put(&day, 8);
      put(&b, sizeof b);
    }
    // Only the first aligned_count entries of each series are compared; entries past that are not
    // part of the output.
    for (const float* series : {s.ma5, s.ma25, s.ma75, s.vma5, s.vma25, s.vma75, s.psy12, s.rsi14})
      put(series, sizeof(float) * s.aligned_count);
    for (int j = 0; j < s.aligned_count; ++j) {
      const int64_t bar = s.aligned_bars[j] - s.bars, day = s.aligned_days[j] - cal;
      put(&bar, 8);
      put(&day, 8);
    }
    // Each split's applied flag goes in, so a second pass can be shown to leave them as they were.
    for (PtrNode* n = s.splits.head; n; n = n->next) {
      const auto* e = static_cast<const SplitEntry*>(n->data);
      put(&e->applied, 4);
    }
  }
  return out;
}

// Answers yes to every message and records its text, caption, buttons and thread, so the tests can
// check that messages are shown only on the calling thread.
struct RecordingMessages : Messages {
  Answer show(const std::u16string& text, const std::u16string& caption, Buttons buttons) override {
    texts.push_back(text);
    captions.push_back(caption);
    yesNo.push_back(buttons == Buttons::kYesNo);
    threads.push_back(std::this_thread::get_id());
    return Answer::kYes;
  }
  std::vector<std::u16string> texts, captions;
  std::vector<bool> yesNo;
  std::vector<std::thread::id> threads;
};

TEST(IndicatorPass, OneThreadAndEightThreadsAgreeBitForBit) {
  constexpr int kStocks = 45, kDays = 200;
  TestStore a{kDays, kStocks}, b{kDays, kStocks};
  ASSERT_TRUE(a.ok() && b.ok());
  testing::fillMarket(&a, kStocks, kDays, true);
  testing::fillMarket(&b, kStocks, kDays, true);
  // Both stores are byte-equal before the pass, so any difference afterwards comes from the thread
  // count.
  ASSERT_EQ(snapshot(a), snapshot(b));
  prepareStocks(&a.store);
  prepareStocks(&b.store);
  RecordingMessages ma, mb;
  // One thread against eight: per-stock results must not depend on which thread handles a stock or
  // in what order. fillMarket leaves one stock that is not processed, hence kStocks - 1.
  EXPECT_EQ(runIndicatorPass(&a.store, 1, nullptr, 0, &ma), kStocks - 1);
  EXPECT_EQ(runIndicatorPass(&b.store, 8, nullptr, 0, &mb), kStocks - 1);
  const std::vector<unsigned char> sa = snapshot(a), sb = snapshot(b);
  ASSERT_EQ(sa.size(), sb.size());
  EXPECT_TRUE(std::memcmp(sa.data(), sb.data(), sa.size()) == 0);
  EXPECT_EQ(ma.texts, mb.texts);

  // The store exercises what it should: splits applied, carried days, a late starter.
  int adjusted = 0, carried = 0;
  for (int i = 0; i < kStocks; ++i) {
    const StockRecord& s = a.store.stocks[i];
    if (s.raw_bars) ++adjusted;
    if (s.code != 0 && s.aligned_count != s.bar_count) ++carried;
  }
  EXPECT_GT(adjusted, 0);
  EXPECT_GT(carried, 0);
  // Stock 5 starts trading later than stock 4 in fillMarket, so it has fewer aligned days.
  EXPECT_LT(a.store.stocks[5].aligned_count, a.store.stocks[4].aligned_count);

  // Running again gives the same outputs: the split adjustment does not compound.
  runIndicatorPass(&a.store, 3, nullptr, 0, nullptr);
  EXPECT_TRUE(snapshot(a) == sa);
}

TEST(IndicatorPass, BadRecordsAreReportedOnTheCallingThreadAfterTheJoin) {
  TestStore t{60, 16};
  ASSERT_TRUE(t.ok());
  testing::fillMarket(&t, 16, 60, true);
  t.store.stocks[11].code = 0;
  prepareStocks(&t.store);
  RecordingMessages m;
  // Stock 3 is unprocessable from fillMarket and stock 11 has code 0, so 14 of 16 are processed
  // and two yes/no messages appear.
  EXPECT_EQ(runIndicatorPass(&t.store, 4, nullptr, 0, &m), 14);
  ASSERT_EQ(m.texts.size(), 2u);
  for (size_t i = 0; i < m.texts.size(); ++i) {
    EXPECT_EQ(m.texts[i], u"不適切なデータがありました");
    EXPECT_EQ(m.captions[i], u"エラー");
    EXPECT_TRUE(m.yesNo[i]);
    EXPECT_EQ(m.threads[i], std::this_thread::get_id());
  }
  // A stock that is skipped is never aligned, so its aligned_count stays 0.
  EXPECT_EQ(t.store.stocks[3].aligned_count, 0) << "skipped before unpack";
  EXPECT_GT(t.store.stocks[4].aligned_count, 0);
  // Null messages: still no crash, same count.
  EXPECT_EQ(runIndicatorPass(&t.store, 4, nullptr, 0, nullptr), 14);
}

TEST(IndicatorPass, StockWithoutWorkingCopyKeepsItsBarsAndIsReportedOnce) {
  TestStore t{60, 4};
  ASSERT_TRUE(t.ok());
  StockRecord* a = t.addStock(1301);
  StockRecord* b = t.addStock(1302);
  for (int d : t.weekdays(50)) {
    t.addBar(a, d, 1001);
    t.addBar(b, d, 999);
  }
  t.addSplit(a, 14, 1, 2);
  t.addSplit(b, 14, 1, 2);
  prepareStocks(&t.store);
  // Every working-copy allocation fails. Both stocks are still processed, but only one message is
  // shown for the whole pass, and each stock keeps its unadjusted bars: despite the 1:2 split,
  // first and last close are equal.
  setWorkingCopyAlloc([](size_t) -> void* { return nullptr; });
  RecordingMessages m;
  const int processed = runIndicatorPass(&t.store, 2, nullptr, 0, &m);
  // The default allocator is restored so later tests get real working copies.
  setWorkingCopyAlloc(nullptr);
  EXPECT_EQ(processed, 2);
  ASSERT_EQ(m.texts.size(), 1u);
  EXPECT_EQ(m.texts[0], u"株価を読み込むためのメモリが足りません。");
  EXPECT_EQ(m.captions[0], u"エラー");
  EXPECT_EQ(m.threads[0], std::this_thread::get_id());
  for (StockRecord* s : {a, b}) {
    EXPECT_EQ(s->raw_bars, nullptr);
    EXPECT_EQ(s->bars[0].close, s->bars[s->bar_count - 1].close) << "unadjusted";
    EXPECT_EQ(s->aligned_count, s->bar_count) << "the other steps still ran";
    EXPECT_NE(s->ma5[10], -1.0f);
  }
}

struct HookLog {
  // Thread ranges don't overlap, so each stock's counter is written by one thread only and needs
  // no lock.
  std::vector<int> calls;  // per stock; each slot written by one thread only
  std::vector<int> sawAligned;
};

void recordHook(void* ctx, PriceStore* store, int index) {
  auto* log = static_cast<HookLog*>(ctx);
  ++log->calls[index];
  log->sawAligned[index] = store->stocks[index].aligned_count;
}

TEST(IndicatorPass, HooksRunAfterTheBuiltInStepsAndTimersAdd) {
  TestStore t{60, 20};
  ASSERT_TRUE(t.ok());
  testing::fillMarket(&t, 20, 60, true);
  prepareStocks(&t.store);
  HookLog first{std::vector<int>(20), std::vector<int>(20)};
  HookLog second = first;
  // The null entry in the middle is skipped. Each real hook runs once for every processed stock
  // and already sees that stock's final aligned_count.
  const CalcHook hooks[] = {{recordHook, &first}, {nullptr, nullptr}, {recordHook, &second}};
  EXPECT_EQ(runIndicatorPass(&t.store, 6, hooks, 3, nullptr), 19);
  for (int i = 0; i < 20; ++i) {
    const int want = i == 3 ? 0 : 1;
    EXPECT_EQ(first.calls[i], want) << i;
    EXPECT_EQ(second.calls[i], want) << i;
    if (want) {
      EXPECT_EQ(first.sawAligned[i], t.store.stocks[i].aligned_count) << i;
    }
  }
  double total = 0;
  for (double ms : t.store.stats.stepMs) {
    EXPECT_GE(ms, 0);
    total += ms;
  }
  EXPECT_GT(total, 0);
  // The step times are only added to, never reset, so a later pass can only raise stepMs[1].
  const double before = t.store.stats.stepMs[1];
  runIndicatorPass(&t.store, 2, nullptr, 0, nullptr);
  EXPECT_GE(t.store.stats.stepMs[1], before) << "accumulated over passes";
}

// A store with no stock data gives 0. Thread counts of 500 and 0 are clamped and still process all
// 3 stocks, and a value-initialised PriceStore gives 0.
TEST(IndicatorPass, ThreadCountIsClampedAndEmptyStoresAreFine) {
  TestStore t{30, 3};
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(runIndicatorPass(&t.store, 8, nullptr, 0, nullptr), 0);
  testing::fillMarket(&t, 3, 30, false);
  prepareStocks(&t.store);
  EXPECT_EQ(runIndicatorPass(&t.store, 500, nullptr, 0, nullptr), 3);
  EXPECT_EQ(runIndicatorPass(&t.store, 0, nullptr, 0, nullptr), 3);
  PriceStore empty{};
  EXPECT_EQ(runIndicatorPass(&empty, 4, nullptr, 0, nullptr), 0);
}

}  // namespace
}  // namespace candora
