#include "net/downloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "net/page_reader.h"
#include "net/price_history.h"
#include "net/progress_estimate.h"
#include "platform/ui.h"
#include "platform/codepage.h"
#include "sitesim_fixture.h"
#include "store/price_store.h"
#include "store/ptr_list.h"
#include "tools/sitesim/market.h"

namespace candora {
namespace {

constexpr uint64_t kSeed = 5;
constexpr int kSimStocks = 60;

// --- the estimate and the statistics line ---------------------------------

TEST(ProgressEstimateTest, EndTimeIsJapanTimeWith24TakenOff) {
  // 2008-06-02 15:30:00 UTC; 10 of 40 done in 20 s: 60 s remain.
  const int64_t now = static_cast<int64_t>(daysFromCivil(2008, 6, 2)) * 86400 + 15 * 3600 + 30 * 60;
  const ProgressEstimate e = estimateProgress(10, 40, 1000, 21000, now);
  EXPECT_EQ(e.hour, 0);
  EXPECT_EQ(e.minute, 31);
  EXPECT_EQ(e.second, 0);
  EXPECT_EQ(e.line, u"進行状況: 10/40(25%) 経過時間 20秒 推定終了時刻 0:31:0(残り60秒)");
  EXPECT_EQ(e.title, u"終了予定 0:31:0");
  // Before 15:00 UTC no day is taken off.
  EXPECT_EQ(estimateProgress(1, 1, 0, 0, now - 3600).hour, 23);
}

TEST(ProgressEstimateTest, StatisticsLineInBothFormsAndWithoutStocks) {
  const ThroughputFigures f = throughputFigures(10, 20000, 5000);
  EXPECT_DOUBLE_EQ(f.latency, 2.0);
  EXPECT_DOUBLE_EQ(f.throughput, 0.5);
  EXPECT_DOUBLE_EQ(f.speedup, 4.0);
  EXPECT_EQ(statisticsLine(4, true, f),
            u"4スレッド レイテンシ 2.00秒/銘柄  スループット 0.50秒/銘柄 高速化 4.00");
  EXPECT_EQ(statisticsLine(16, false, f),
            u"16スレッド(レイテンシ 2.00秒/銘柄  スループット 0.50秒/銘柄 高速化 4.00)");
  // Before any job has finished there is nothing to divide by.
  const ThroughputFigures none = throughputFigures(0, 0, 300);
  EXPECT_EQ(statisticsLine(1, true, none),
            u"1スレッド レイテンシ 0.00秒/銘柄  スループット 0.00秒/銘柄 高速化 0.00");
}

// --- against the simulator ---------------------------------------------------

// One stock as a run leaves it: identity and bars in day order.
struct Snapshot {
  std::u16string name;
  std::u16string market;
  std::vector<std::tuple<int, int, int, int, int, int, int>> bars;
  int splits = 0;
  bool operator==(const Snapshot&) const = default;
};

std::map<int32_t, Snapshot> snapshot(const PriceStore& store) {
  std::map<int32_t, Snapshot> out;
  for (int i = 0; i < store.stockCount; ++i) {
    const StockRecord& s = store.stocks[i];
    Snapshot& o = out[s.code];
    o.name = s.name;
    o.market = s.market ? s.market : u"";
    for (int k = 0; k < s.bar_count; ++k) {
      const DailyBar& b = s.bars[k];
      o.bars.emplace_back(dateKey(b.day->year, b.day->month, b.day->day), b.open, b.high, b.low,
                          b.close, b.volume, b.adjusted);
    }
    std::sort(o.bars.begin(), o.bars.end());
    o.splits = s.splits.count;
  }
  return out;
}

struct LiveStore {
  PriceStore store{};
  LiveStore(CivilDate first, CivilDate last, int expected) {
    const StoreTime a = makeStoreTime(first.year, first.month, first.day);
    const StoreTime b = makeStoreTime(last.year, last.month, last.day);
    EXPECT_TRUE(allocateStore(&store, static_cast<int32_t>(dayNumber(b) - dayNumber(a) + 1), expected));
    EXPECT_TRUE(buildCalendar(&store, a, b));
  }
  ~LiveStore() { clearStore(&store); }
};

// Cancels at its first step, i.e. right after the first hand-out.
class CancellingProgress : public Progress {
 public:
  void setTotal(int t) override { total = t; }
  void setText(const std::u16string&) override {}
  void setSubText(const std::u16string& t) override { sub = t; }
  void step() override {
    if (++steps == 1) cancel();
  }
  void enableCancel(bool on) override { cancelEnabled = on; }
  int total = 0, steps = 0;
  bool cancelEnabled = false;
  std::u16string sub;
};

class CountingProgress : public CancellingProgress {
 public:
  void step() override { ++steps; }
};

const CivilDate kFirst{2008, 1, 7}, kLast{2008, 3, 14};  // one 68-day window
StoreTime t(CivilDate d) { return makeStoreTime(d.year, d.month, d.day); }

class DownloaderLiveTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sitesim::buildMarket(&market_, kSeed, kSimStocks);
    sim_ = new testing::SiteSim;
    ASSERT_TRUE(sim_->start({"--seed", std::to_string(kSeed), "--stocks", std::to_string(kSimStocks)}));
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }

  DownloaderEnv env(int threads, const std::string& host) {
    DownloaderEnv e;
    e.threads = threads;
    e.priceHost = host;
    return e;
  }

  // The first n stock codes of the simulated market, then an index and a
  // code the site does not know.
  static std::vector<int32_t> someCodes(int n) {
    std::vector<int32_t> codes;
    for (int i = 0; i < market_.stockCount && static_cast<int>(codes.size()) < n; ++i)
      if (!market_.stocks[i].index) codes.push_back(market_.stocks[i].code);
    codes.push_back(998407);
    codes.push_back(1300);
    codes.push_back(0);
    return codes;
  }

  // The bars the simulator shows for code over [first, last].
  static Snapshot truth(int32_t code, CivilDate first = kFirst, CivilDate last = kLast) {
    const sitesim::SimStock* s = sitesim::findSimStock(market_, code);
    std::vector<sitesim::SimBar> bars;
    std::vector<sitesim::SimSplit> splits;
    sitesim::simHistory(market_, *s, daysFromCivil(first.year, first.month, first.day),
                        daysFromCivil(last.year, last.month, last.day), &bars, &splits);
    Snapshot o;
    o.name = fromUtf8(s->name);
    o.market = s->market.empty() ? u"ETF & REIT" : fromUtf8(s->market);
    for (const auto& b : bars) {
      const CivilDate d = civilFromDays(b.day);
      o.bars.emplace_back(dateKey(d.year, d.month, d.day), b.open, b.high, b.low, b.close, b.volume,
                          b.adjusted);
    }
    o.splits = static_cast<int>(splits.size());
    return o;
  }

  static testing::SiteSim* sim_;
  static sitesim::SimMarket market_;
};
testing::SiteSim* DownloaderLiveTest::sim_ = nullptr;
sitesim::SimMarket DownloaderLiveTest::market_;

TEST_F(DownloaderLiveTest, CodeListAndScanGiveTheSameTableOnOneAndSixteenThreads) {
  const std::vector<int32_t> codes = someCodes(30);
  const int listed = static_cast<int>(codes.size()) - 1;
  std::map<int32_t, Snapshot> first;
  for (int threads : {1, 16}) {
    LiveStore ls(kFirst, kLast, listed);
    DownloadRequest req{0, t(kFirst), t(kLast), 0, listed};
    DownloaderEnv e = env(threads, sim_->url());
    CountingProgress progress;
    e.progress = &progress;
    const int n = downloadPrices(&req, &ls.store, codes.data(), e);
    EXPECT_EQ(n, listed - 1) << threads;  // all but the unknown code
    EXPECT_EQ(ls.store.stockCount, n);
    EXPECT_EQ(progress.total, listed);
    EXPECT_EQ(progress.steps, listed);
    EXPECT_FALSE(progress.cancelEnabled);
    EXPECT_EQ(e.failed, 0);
    EXPECT_EQ(e.noStock, 1) << "a code the site does not list is no failure";
    EXPECT_TRUE(e.missed.empty());
    const std::u16string prefix = threads == 1 ? u"1スレッド(" : u"16スレッド(";
    EXPECT_EQ(e.statistics.rfind(prefix, 0), 0u) << toUtf8(e.statistics);
    const auto snap = snapshot(ls.store);
    for (const auto& [code, s] : snap) EXPECT_TRUE(s == truth(code)) << code;
    if (threads == 1) first = snap;
    else EXPECT_TRUE(snap == first);
  }
  // The scan finds every stock and index of the site, on either thread count.
  std::map<int32_t, Snapshot> scanned;
  for (int threads : {16, 1}) {
    LiveStore ls(kFirst, kLast, kFullMarketStocks);
    DownloadRequest req{0, t(kFirst), t(kLast), 0, kFullMarketStocks};
    DownloaderEnv e = env(threads, sim_->url());
    CountingProgress progress;
    e.progress = &progress;
    EXPECT_EQ(downloadPrices(&req, &ls.store, nullptr, e), market_.stockCount);
    EXPECT_EQ(progress.total, kScanProgressTotal);
    EXPECT_EQ(progress.steps, 8705);
    const auto snap = snapshot(ls.store);
    if (scanned.empty()) scanned = snap;
    else EXPECT_TRUE(snap == scanned);
    for (const auto& [code, s] : first) EXPECT_TRUE(snap.at(code) == s) << code;
  }
}

TEST_F(DownloaderLiveTest, KnownCodeIsRefreshedInPlaceAndNewOneAppended) {
  const std::vector<int32_t> all = someCodes(3);
  const CivilDate mid{2008, 2, 8};
  LiveStore ls(kFirst, kLast, 4);
  // The first stock with the older half of the range.
  const int32_t one[] = {all[0], 0};
  DownloadRequest req{0, t(kFirst), t(mid), 0, 4};
  DownloaderEnv e = env(4, sim_->url());
  ASSERT_EQ(downloadPrices(&req, &ls.store, one, e), 1);
  const int older = ls.store.stocks[0].bar_count;
  // Then both stocks with the newer half.
  const int32_t two[] = {all[1], all[0], 0};
  req = DownloadRequest{1, t(mid) + kSecondsPerDay, t(kLast), 0, 4};
  ASSERT_EQ(downloadPrices(&req, &ls.store, two, e), 2);
  EXPECT_EQ(ls.store.stocks[0].code, all[0]);
  EXPECT_EQ(ls.store.stocks[1].code, all[1]);
  EXPECT_GT(ls.store.stocks[0].bar_count, older);
  EXPECT_TRUE(snapshot(ls.store).at(all[0]) == truth(all[0]));
  EXPECT_TRUE(snapshot(ls.store).at(all[1]).bars.size() < truth(all[1]).bars.size());

  // A refresh run walks the table: the second stock gets its older half too.
  LiveStore fresh(kFirst, kLast, 4);
  req = DownloadRequest{0, t(kFirst), t(kLast), 0, 4};
  const int32_t second[] = {all[1], 0};
  ASSERT_EQ(downloadPrices(&req, &fresh.store, second, e), 1);
  fresh.store.stocks[0].bar_count = 0;
  req = DownloadRequest{1, t(kFirst), t(kLast), 1, 4};
  CountingProgress progress;
  e.progress = &progress;
  ASSERT_EQ(downloadPrices(&req, &fresh.store, nullptr, e), 1);
  EXPECT_EQ(progress.total, 1);
  EXPECT_TRUE(snapshot(fresh.store).at(all[1]) == truth(all[1]));
  EXPECT_EQ(e.statistics.rfind(u"4スレッド レイテンシ", 0), 0u) << toUtf8(e.statistics);
}

TEST_F(DownloaderLiveTest, SplitStocksAreListedOnceAndOwnedByTheTable) {
  // A stock with a split, fetched twice over a range around it.
  const sitesim::SimStock* split = nullptr;
  int64_t day = 0;
  for (int i = 0; i < market_.stockCount && !split; ++i)
    for (const auto& sp : market_.stocks[i].splits)
      if (sp.day - 30 > sitesim::simFirstDay() && sp.day + 30 < sitesim::simLastDay()) {
        split = &market_.stocks[i];
        day = sp.day;
      }
  ASSERT_TRUE(split) << "the simulated market has no split";
  const CivilDate a = civilFromDays(day - 30), b = civilFromDays(day + 30);
  LiveStore ls(a, b, 2);
  const int32_t codes[] = {split->code, split->code, 0};  // listed twice: fetched once
  DownloaderEnv e = env(2, sim_->url());
  for (int run = 0; run < 2; ++run) {
    DownloadRequest req{ls.store.stockCount, t(a), t(b), run, 2};
    ASSERT_EQ(downloadPrices(&req, &ls.store, run ? nullptr : codes, e), 1);
    EXPECT_EQ(e.handedOut, 1);
  }
  EXPECT_EQ(ls.store.splitStocks.count, 1);
  EXPECT_GT(ls.store.stocks[0].splits.count, 0);
  // The scratch records hold nothing once a run is over.
  for (int i = 2; i < ls.store.stockCapacity; ++i) {
    EXPECT_EQ(ls.store.stocks[i].splits.count, 0) << i;
    EXPECT_EQ(ls.store.stocks[i].bar_count, 0) << i;
  }
}

TEST_F(DownloaderLiveTest, NewStocksStopAtTheTablesRoomAndScratchStaysInside) {
  const std::vector<int32_t> codes = someCodes(20);
  struct Case { int allocated; int expected; int threads; int added; };
  const Case cases[] = {
      {5, 5, 4, 5},       // a list longer than its expected count: the rest is dropped
      {10, 5000, 16, 48}, // an expected count far beyond the table: scratch at the end
  };
  for (const Case& c : cases) {
    LiveStore ls(kFirst, kLast, c.allocated);
    DownloadRequest req{0, t(kFirst), t(kLast), 0, c.expected};
    DownloaderEnv e = env(c.threads, sim_->url());
    const int n = downloadPrices(&req, &ls.store, codes.data(), e);
    EXPECT_EQ(n, std::min(c.added, 21)) << c.expected;
    EXPECT_EQ(e.added, n);
    EXPECT_EQ(e.dropped, 21 - n);
  }
}

double secondsOf(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A cancel ends the running transfers rather than waiting for them: the job
// handed out before it stores nothing, and the run returns at once even
// from a server that trickles 8 bytes every 2 s under the real limits.
TEST_F(DownloaderLiveTest, CancelEndsTheRunningTransfers) {
  struct Case { std::vector<std::string> args; };
  const Case cases[] = {{{"--latency-ms", "3000"}}, {{"--trickle", "100", "--trickle-ms", "2000"}}};
  for (const Case& c : cases) {
    testing::SiteSim slow;
    std::vector<std::string> args = {"--seed", std::to_string(kSeed), "--stocks", "20"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_TRUE(slow.start(args));
    const std::vector<int32_t> codes = someCodes(10);
    LiveStore ls(kFirst, kLast, 12);
    ls.store.unsaved = 1;
    DownloadRequest req{0, t(kFirst), t(kLast), 0, 12};
    DownloaderEnv e = env(4, slow.url());
    CancellingProgress progress;
    e.progress = &progress;
    int n = 0;
    const double seconds = secondsOf([&] { n = downloadPrices(&req, &ls.store, codes.data(), e); });
    EXPECT_EQ(n, kDownloadCancelled);
    EXPECT_LT(seconds, 2.5) << c.args[0] << ": the cancel waited for the transfer";
    EXPECT_EQ(e.handedOut, 1);
    EXPECT_EQ(e.stored, 0);
    EXPECT_EQ(ls.store.stockCount, 0);
    EXPECT_EQ(ls.store.unsaved, 0);
    EXPECT_FALSE(progress.cancelEnabled);
  }
}

TEST_F(DownloaderLiveTest, AServerThatStopsAnsweringCannotHangACancel) {
  testing::SiteSim stalled;
  ASSERT_TRUE(stalled.start({"--trickle", "100", "--trickle-ms", "20000"}));
  const std::vector<int32_t> codes = someCodes(4);
  LiveStore ls(kFirst, kLast, 6);
  DownloadRequest req{0, t(kFirst), t(kLast), 0, 6};
  DownloaderEnv e = env(2, stalled.url());
  e.useTimeouts = true;
  e.timeouts.lowSpeedSeconds = 1;
  CancellingProgress progress;
  e.progress = &progress;
  EXPECT_EQ(downloadPrices(&req, &ls.store, codes.data(), e), -1);
  EXPECT_EQ(e.failed, 1);
  EXPECT_EQ(ls.store.stockCount, 0);
}

TEST_F(DownloaderLiveTest, FaultyAnswersLeaveTheirStocksUnchangedAndKeepTheOthers) {
  const std::vector<int32_t> codes = someCodes(40);
  const int listed = static_cast<int>(codes.size()) - 2;  // without the unknown code
  const CivilDate mid{2008, 2, 8};
  LiveStore ls(kFirst, kLast, listed + 1);
  // The older half from a sound site.
  DownloadRequest req{0, t(kFirst), t(mid), 0, listed + 1};
  DownloaderEnv e = env(8, sim_->url());
  ASSERT_EQ(downloadPrices(&req, &ls.store, codes.data(), e), listed);
  const auto before = snapshot(ls.store);

  // The newer half from one that cuts, resets or refuses some answers.
  testing::SiteSim faulty;
  ASSERT_TRUE(faulty.start({"--seed", std::to_string(kSeed), "--stocks", std::to_string(kSimStocks),
                            "--cut", "15", "--reset", "10", "--status", "10", "--bad-markers", "5"}));
  e = env(8, faulty.url());
  req = DownloadRequest{listed, t(mid) + kSecondsPerDay, t(kLast), 1, listed + 1};
  ASSERT_EQ(downloadPrices(&req, &ls.store, nullptr, e), listed);
  EXPECT_GT(e.failed, 0);
  EXPECT_GT(e.stored, 0);
  EXPECT_EQ(e.failed + e.stored, listed);
  int changed = 0;
  for (const auto& [code, s] : snapshot(ls.store)) {
    const bool same = s == before.at(code), whole = s == truth(code);
    EXPECT_TRUE(same || whole) << code << " holds part of a faulty answer";
    changed += !same;
  }
  EXPECT_GT(changed, 0);
  EXPECT_LE(changed, e.stored);
}

// Over several windows a faulty site leaves each stock the bars of the
// windows that came whole (nothing of the others), names the stocks with
// missing days and their missed range, and fetching those ranges again from
// a sound site completes every stock without a day twice.
TEST_F(DownloaderLiveTest, FailedWindowsAreNamedAndFilledLater) {
  const CivilDate first{2007, 6, 1}, last{2008, 3, 14};  // five windows
  const std::vector<int32_t> codes = someCodes(24);
  const int expected = static_cast<int>(codes.size());
  LiveStore ls(first, last, expected);
  testing::SiteSim faulty;
  ASSERT_TRUE(faulty.start({"--seed", std::to_string(kSeed), "--stocks", std::to_string(kSimStocks),
                            "--cut", "15", "--reset", "10", "--status", "10", "--bad-markers", "5"}));
  DownloaderEnv e = env(4, faulty.url());
  e.retryPauseMs = 0;
  DownloadRequest req{0, t(first), t(last), 0, expected};
  ASSERT_GT(downloadPrices(&req, &ls.store, codes.data(), e), 0);
  EXPECT_GT(e.incomplete, 0) << "no stock with both kinds of window; pick another seed";
  ASSERT_FALSE(e.missed.empty());
  std::map<int32_t, MissedRange> missed;
  for (const MissedRange& m : e.missed) EXPECT_TRUE(missed.emplace(m.code, m).second) << "one entry per code";

  for (const auto& [code, s] : snapshot(ls.store)) {
    const Snapshot whole = truth(code, first, last);
    const std::set<std::tuple<int, int, int, int, int, int, int>> all(whole.bars.begin(), whole.bars.end());
    const std::set<std::tuple<int, int, int, int, int, int, int>> have(s.bars.begin(), s.bars.end());
    EXPECT_EQ(have.size(), s.bars.size()) << code << " holds a day twice";
    for (const auto& b : s.bars) EXPECT_TRUE(all.count(b)) << code << " holds a row of a failed page";
    const auto it = missed.find(code);
    for (const auto& b : whole.bars) {
      if (have.count(b)) continue;
      ASSERT_NE(it, missed.end()) << code << " lacks days but is not named";
      const int key = std::get<0>(b);
      const CivilDate a = breakDown(it->second.first), z = breakDown(it->second.last);
      EXPECT_GE(key, dateKey(a.year, a.month, a.day)) << code;
      EXPECT_LE(key, dateKey(z.year, z.month, z.day)) << code;
    }
  }

  // The later load: each named stock's missed range again, from a sound site.
  const std::vector<MissedRange> again = e.missed;
  e = env(4, sim_->url());
  for (const MissedRange& m : again) {
    const int32_t one[] = {m.code, 0};
    req = DownloadRequest{ls.store.stockCount, m.first, m.last, 0, expected};
    ASSERT_GT(downloadPrices(&req, &ls.store, one, e), 0) << m.code;
  }
  EXPECT_TRUE(e.missed.empty());
  const auto filled = snapshot(ls.store);
  EXPECT_EQ(static_cast<int>(filled.size()), expected - 2);  // all but the unknown code
  for (const auto& [code, s] : filled) EXPECT_TRUE(s == truth(code, first, last)) << code;
}

// A site that answers nothing updates no stock: the run says so instead of
// returning the unchanged count, leaves the table as it was and names every
// stock with the whole range.
TEST_F(DownloaderLiveTest, ASiteThatAnswersNothingUpdatesNothing) {
  const std::vector<int32_t> codes = someCodes(3);
  LiveStore ls(kFirst, kLast, 6);
  DownloadRequest req{0, t(kFirst), t(kLast), 0, 6};
  DownloaderEnv e = env(2, sim_->url());
  ASSERT_EQ(downloadPrices(&req, &ls.store, codes.data(), e), 4);
  const auto before = snapshot(ls.store);
  struct Case { const char* host; std::vector<std::string> sim; };
  const Case cases[] = {{"http://127.0.0.1:1", {}}, {nullptr, {"--status", "100"}},
                        {nullptr, {"--cut", "100"}}, {nullptr, {"--bad-markers", "100"}}};
  for (const Case& c : cases) {
    testing::SiteSim bad;
    if (!c.host) ASSERT_TRUE(bad.start(c.sim));
    e = env(2, c.host ? c.host : bad.url());
    e.retryPauseMs = 0;
    req = DownloadRequest{4, t(kFirst), t(kLast), 1, 6};
    EXPECT_EQ(downloadPrices(&req, &ls.store, nullptr, e), kDownloadNothingUpdated) << (c.host ? c.host : c.sim[0]);
    EXPECT_EQ(ls.store.stockCount, 4);
    EXPECT_EQ(e.failed, 4);
    ASSERT_EQ(e.missed.size(), 4u);
    EXPECT_EQ(e.missed[0].first, t(kFirst));
    EXPECT_EQ(e.missed[0].last, t(kLast));
    EXPECT_TRUE(snapshot(ls.store) == before);
  }
  const std::u16string text = incompleteStocksText(e.missed);
  EXPECT_EQ(text.rfind(u"4銘柄", 0), 0u) << toUtf8(text);
  for (int i = 0; i < 3; ++i) EXPECT_NE(text.find(fromUtf8(std::to_string(codes[i]))), std::u16string::npos);
  EXPECT_TRUE(incompleteStocksText({}).empty());
}

// A site that is down is given up on after a run of stocks that got
// nothing: a scan does not ask all 8705 codes of a closed port, and the
// stocks of a list that were not asked for are named like the failed ones.
TEST_F(DownloaderLiveTest, ASiteThatIsDownIsGivenUpOn) {
  std::vector<int32_t> codes;
  for (int32_t c = 1301; c <= 1400; ++c) codes.push_back(c);
  codes.push_back(0);
  for (const bool scan : {false, true}) {
    LiveStore ls(kFirst, kLast, scan ? kFullMarketStocks : 100);
    DownloadRequest req{0, t(kFirst), t(kLast), 0, scan ? kFullMarketStocks : 100};
    DownloaderEnv e = env(4, "http://127.0.0.1:1");
    e.retryPauseMs = 0;
    EXPECT_EQ(downloadPrices(&req, &ls.store, scan ? nullptr : codes.data(), e), kDownloadNothingUpdated);
    EXPECT_LE(e.handedOut, 32 + 4) << scan;
    EXPECT_EQ(ls.store.stockCount, 0);
    if (!scan) {
      EXPECT_EQ(e.failed, 100);
      EXPECT_EQ(e.missed.size(), 100u);
    }
  }
}

// A failed page is asked for again a bounded number of times, no more.
TEST_F(DownloaderLiveTest, AFailedPageIsAskedForAFewTimes) {
  testing::SiteSim refusing;
  ASSERT_TRUE(refusing.start({"--seed", std::to_string(kSeed), "--stocks", "20", "--status", "100"}));
  const int32_t one[] = {someCodes(1)[0], 0};
  LiveStore ls({2007, 12, 1}, kLast, 2);  // two windows
  for (int attempts : {1, 3}) {
    DownloadRequest req{0, t({2007, 12, 1}), t(kLast), 0, 2};
    DownloaderEnv e = env(1, refusing.url());
    e.attempts = attempts;
    e.retryPauseMs = 0;
    const std::string counter = refusing.url() + "/sitesim/requests";
    auto requests = [&] {
      HttpClient* c = openHttpClient(kProgramAgent);
      PageReader r;
      char line[kLineBufferSize] = {};
      if (openPageReader(&r, c, counter.c_str())) nextLine(line, &r);
      destroyPageReader(&r);
      closeHttpClient(c);
      return std::atoi(line);
    };
    const int before = requests();
    EXPECT_EQ(downloadPrices(&req, &ls.store, one, e), kDownloadNothingUpdated);
    EXPECT_EQ(requests() - before, 2 * attempts);
  }
}

}  // namespace
}  // namespace candora
