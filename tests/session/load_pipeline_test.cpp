/*
 * Drives loadPrices against a scripted download function and checks which day ranges it fetches,
 * what it leaves to save, and what it writes back. FakeSite's lambda records each call as day
 * numbers plus the refresh flag, then fills the store with weekday bars priced by priceOf,
 * doubling code 1301 before its split day. The fixture wraps LoadEnv and SaveEnv around a
 * temporary folder. Tests usually load from the internet, save, clear the store, then load from
 * the data folder. The store is cleared between loads, so each load starts from an empty table.
 */
#include "session/load_pipeline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/recording_ui.h"
#include "platform/codepage.h"
#include "store/market_names.h"
#include "store/ptr_list.h"
#include "store/save_store.h"
#include "store/len_file.h"
#include "store/store_writer.h"

namespace candora {
namespace {

using testing::readFileBytes;
using testing::RecordingMessages;
using testing::TempFolder;

// A deterministic market: a price for every (code, weekday).
int priceOf(int32_t code, int64_t days) { return 100 + static_cast<int>((code * 7 + days * 13) % 50); }

// The expected-calls tables in the tests are compared field by field against these records, so a
// change to how loadPrices splits its fetches shows up here.
struct FetchCall {
  int64_t from, to;  // day numbers
  int refresh;
};

// Stands in for the site: refresh fetches the table's stocks, otherwise the
// listed codes. Code 1301 splits 1:2 on 2008-02-04 when that day is fetched.
class FakeSite {
 public:
  // Used only when the request neither refreshes nor passes a list; 998407 gets the index name and
  // market, the others a stock name.
  std::vector<int32_t> codes = {1301, 1332, 998407};
  std::vector<FetchCall> calls;
  // When set, the lambda returns -1 before touching the store; FailuresAndTheirResults expects
  // loadPrices to report kLoadDownloadFailed for it.
  bool fail = false;

  // The lambda captures this, so the FakeSite must outlive every LoadEnv built from it; the
  // fixture keeps it as a member for that reason.
  DownloadFn fn() {
    return [this](PriceStore* store, DownloadRequest* r, const int32_t* list) {
      calls.push_back({dayNumber(r->from), dayNumber(r->to), r->refresh});
      if (fail) return -1;
      std::vector<int32_t> todo;
      // A refresh takes the stock table's first stockCount codes and ignores any list.
      if (r->refresh) {
        for (int i = 0; i < r->stockCount; ++i) todo.push_back(store->stocks[i].code);
      } else if (list) {
        // The list ends at the first zero code.
        for (const int32_t* c = list; *c; ++c) todo.push_back(*c);
      } else {
        todo = codes;
      }
      for (int32_t code : todo) {
        int i = findStockByCode(store, code);
        // An unknown code is appended at index stockCount and its record is reset before it is
        // named.
        if (i < 0) {
          i = r->stockCount++;
          StockRecord* s = &store->stocks[i];
          resetStockRecord(s);
          s->code = code;
          setStockName(s, code == 998407 ? u"日経平均" : u"銘柄");
          s->market = internMarketName(code == 998407 ? u"指数" : u"東証1部");
        }
        StockRecord* s = &store->stocks[i];
        for (int64_t d = dayNumber(r->from); d <= dayNumber(r->to); ++d) {
          const CivilDate c = civilFromDays(d);
          // Day 0 gives 4, a Thursday, so 0 is Sunday and 6 is Saturday; for example, day 3
          // (1970-01-04) gives 0 and is skipped.
          const int wd = static_cast<int>((d + 4) % 7);  // 1970-01-01 was a Thursday
          if (wd == 0 || wd == 6) continue;
          CalendarDay* day = findCalendarDay(store, c.year, c.month, c.day);
          // Days missing from the store's calendar, and bars beyond dayCapacity, are dropped
          // without notice.
          if (!day || s->bar_count >= store->dayCapacity) continue;
          DailyBar* b = &s->bars[s->bar_count++];
          // Prices before 2008-02-04 are doubled, so halving them for the 1:2 split gives back
          // priceOf.
          const int p = priceOf(code, d) * (code == 1301 && d < daysFromCivil(2008, 2, 4) ? 2 : 1);
          *b = DailyBar{day, p, p + 5, p - 5, p, 1000, p, kNoChange};
          // The split entry is added only when 4 February is actually fetched as a calendar
          // weekday, and again on each fetch that covers it.
          if (code == 1301 && c.month == 2 && c.day == 4) {
            auto* e = static_cast<SplitEntry*>(std::calloc(1, sizeof(SplitEntry)));
            *e = SplitEntry{day, 1, 2, 0};
            ptrListAppend(&s->splits, e);
            addSplitStock(store, s);
          }
        }
      }
      // loadPrices passes this count back as its own result, which is why the tests expect 3.
      return r->stockCount;
    };
  }
};

class LoadPipelineTest : public ::testing::Test {
 protected:
  LoadEnv env(const std::string& folder) {
    LoadEnv e;
    e.messages = &messages;
    e.folder = folder;
    e.download = site.fn();
    e.threads = 2;
    return e;
  }
  int load(PriceStore* store, LoadRequest r, const std::string& folder) {
    LoadEnv e = env(folder);
    // Returns loadPrices' result: the number of stocks, or a negative code such as
    // kLoadDownloadFailed or kLoadFatal.
    return loadPrices(store, r, e);
  }
  LoadRequest internet(CivilDate a, CivilDate b) {
    LoadRequest r;
    r.requestedFirst = makeStoreTime(a.year, a.month, a.day);
    r.requestedLast = makeStoreTime(b.year, b.month, b.day);
    return r;
  }
  // The first pair of dates is what the caller asks for, and the second pair is what the data
  // folder claims to hold.
  LoadRequest stored(CivilDate a, CivilDate b, CivilDate sa, CivilDate sb) {
    LoadRequest r = internet(a, b);
    r.source = LoadSource::kDataFolder;
    r.flags = 1;
    r.storedFirst = makeStoreTime(sa.year, sa.month, sa.day);
    r.storedLast = makeStoreTime(sb.year, sb.month, sb.day);
    return r;
  }
  void save(PriceStore* store, const std::string& folder, StoreFormat f) {
    SaveEnv e;
    e.messages = &messages;
    e.dataFolder = folder;
    SaveRequest r;
    r.first = store->firstDate;
    r.format = f;
    ASSERT_EQ(saveStore(store, r, e).status, 0);
  }
  FakeSite site;
  RecordingMessages messages;
};

// Saves a 14 Jan to 29 Feb store, then asks for ranges around it and checks that only the missing
// days are downloaded, with refresh set.
TEST_F(LoadPipelineTest, RangesFetchOnlyWhatTheStoreLacks) {
  TempFolder dir;
  PriceStore store{};
  ASSERT_EQ(load(&store, internet({2008, 1, 14}, {2008, 2, 29}), dir.path()), 3);
  EXPECT_EQ(store.unsaved, 1);
  save(&store, dir.path(), StoreFormat::kBinary);
  clearStore(&store);

  struct Case {
    CivilDate from, to;
    std::vector<FetchCall> calls;
  };
  const int64_t jan14 = daysFromCivil(2008, 1, 14), feb29 = daysFromCivil(2008, 2, 29);
  const Case cases[] = {
      // Inside the stored range: the union is the stored range, nothing fetched.
      {{2008, 1, 21}, {2008, 2, 15}, {}},
      // Ten days earlier: exactly those days, nothing at the end.
      {{2008, 1, 4}, {2008, 2, 29}, {{jan14 - 10, jan14 - 1, 1}}},
      // Later last date: the newer days only.
      {{2008, 1, 14}, {2008, 3, 7}, {{feb29 + 1, daysFromCivil(2008, 3, 7), 1}}},
  };
  for (const auto& c : cases) {
    site.calls.clear();
    // Reset on each pass, so the check below sees only this load's effect.
    store.unsaved = 0;
    ASSERT_EQ(load(&store, stored(c.from, c.to, {2008, 1, 14}, {2008, 2, 29}), dir.path()), 3);
    ASSERT_EQ(site.calls.size(), c.calls.size());
    for (size_t k = 0; k < c.calls.size(); ++k) {
      EXPECT_EQ(site.calls[k].from, c.calls[k].from);
      EXPECT_EQ(site.calls[k].to, c.calls[k].to);
      EXPECT_EQ(site.calls[k].refresh, c.calls[k].refresh);
    }
    EXPECT_EQ(store.unsaved, c.calls.empty() ? 0 : 1);  // a plain read leaves nothing to save
    // Even when the request starts later (21 Jan), the loaded store still starts at the stored
    // first day.
    EXPECT_LE(dayNumber(store.firstDate), jan14);
    clearStore(&store);
  }
}

TEST_F(LoadPipelineTest, InternetSaveLoadSaveIsByteIdentical) {
  for (StoreFormat f : {StoreFormat::kBinary, StoreFormat::kText}) {
    TempFolder a, b;
    PriceStore store{};
    ASSERT_EQ(load(&store, internet({2008, 1, 7}, {2008, 3, 31}), a.path()), 3);
    save(&store, a.path(), f);
    const StoreTime first = store.firstDate, last = store.lastDate;
    clearStore(&store);

    LoadRequest r = stored({2008, 1, 7}, {2008, 3, 31}, {2008, 1, 7}, {2008, 3, 31});
    r.format = f;
    // Uses the exact first and last dates from the first load, not the requested ones.
    r.storedFirst = first;
    r.storedLast = last;
    ASSERT_EQ(load(&store, r, a.path()), 3);
    save(&store, b.path(), f);
    for (const char* name : {"index.csv", "value.csv", "quick.bin", "index_bin.csv", "value.bin",
                             "quick_bin.bin", "len.csv", "holidays.csv"})
      EXPECT_EQ(readFileBytes(a.file(name)), readFileBytes(b.file(name))) << name;
    // Split entries are not read back; the stock's code line stays.
    EXPECT_EQ(readFileBytes(b.file("split.csv")), "1301\r\n");
    clearStore(&store);
  }
}

TEST_F(LoadPipelineTest, SplitsAdjustOnlyInTheDownloadingRun) {
  TempFolder dir;
  PriceStore store{};
  ASSERT_EQ(load(&store, internet({2008, 1, 21}, {2008, 2, 15}), dir.path()), 3);
  const StockRecord* s = &store.stocks[findStockByCode(&store, 1301)];
  // Only the run that downloaded the split keeps raw_bars; after a reload it is null.
  ASSERT_NE(s->raw_bars, nullptr);
  const DailyBar* old = findBar(s, 2008, 1, 31);
  ASSERT_NE(old, nullptr);
  // priceOf lies between 100 and 149, so raw is even and raw / 2 is exact.
  const int raw = priceOf(1301, daysFromCivil(2008, 1, 31)) * 2;
  EXPECT_EQ(old->close, raw / 2);  // adjusted in this run
  save(&store, dir.path(), StoreFormat::kBinary);
  EXPECT_EQ(readFileBytes(dir.file("split.csv")), "1301\r\n2008,2,4,1.0,2.000\r\n");
  clearStore(&store);

  // Reload twice: split.csv names the stock, but without entries nothing is
  // adjusted again, and the saved raw prices never compound.
  for (int round = 0; round < 2; ++round) {
    // The request equals the stored range, so nothing is fetched and the split is not applied
    // again.
    ASSERT_EQ(load(&store, stored({2008, 1, 21}, {2008, 2, 15}, {2008, 1, 21}, {2008, 2, 15}), dir.path()), 3);
    const StockRecord* t = &store.stocks[findStockByCode(&store, 1301)];
    EXPECT_EQ(store.splitStocks.count, 1);
    EXPECT_EQ(t->raw_bars, nullptr);
    EXPECT_EQ(findBar(t, 2008, 1, 31)->close, raw);
    clearStore(&store);
  }
}

TEST_F(LoadPipelineTest, AnInternetLoadKeepsTheStocksOfSplitCsv) {
  TempFolder dir;
  // 1332 is known to have split only from an earlier run's split.csv.
  testing::writeFileBytes(dir.file("split.csv"), "1332\r\n");
  PriceStore store{};
  ASSERT_EQ(load(&store, internet({2008, 1, 21}, {2008, 2, 15}), dir.path()), 3);
  // Both sources add to splitStocks, so the count is 2.
  EXPECT_EQ(store.splitStocks.count, 2);  // 1301 from this download, 1332 from the file
  save(&store, dir.path(), StoreFormat::kBinary);
  const std::string split = readFileBytes(dir.file("split.csv"));
  EXPECT_NE(split.find("1301\r\n2008,2,4,1.0,2.000\r\n"), std::string::npos);
  EXPECT_NE(split.find("1332\r\n"), std::string::npos);
  clearStore(&store);
}

TEST_F(LoadPipelineTest, FailuresAndTheirResults) {
  TempFolder dir;
  PriceStore store{};
  site.fail = true;
  EXPECT_EQ(load(&store, internet({2008, 1, 7}, {2008, 1, 31}), dir.path()), kLoadDownloadFailed);
  clearStore(&store);

  // No store files: the read message with the folder, result 0.
  EXPECT_EQ(load(&store, stored({2008, 1, 7}, {2008, 1, 31}, {2008, 1, 7}, {2008, 1, 31}), dir.path()), 0);
  EXPECT_TRUE(messages.sawText(u"株価ファイルは下記の場所にあります\n" + fromUtf8(dir.path())));
  clearStore(&store);

  // A damaged value line ends the program.
  testing::writeFileBytes(dir.file("index.csv"), "1301,0,1,a,m\r\n");
  testing::writeFileBytes(dir.file("value.csv"), "2008,1,7,1,1,1,1\r\n");
  LoadRequest r = stored({2008, 1, 7}, {2008, 1, 31}, {2008, 1, 7}, {2008, 1, 31});
  r.format = StoreFormat::kText;
  EXPECT_EQ(load(&store, r, dir.path()), kLoadFatal);
  EXPECT_EQ(store.unsaved, 0);
  clearStore(&store);
}

TEST_F(LoadPipelineTest, StoreWhoseLenDisagreesWithItsIndexStillLoads) {
  TempFolder dir;
  PriceStore store{};
  ASSERT_EQ(load(&store, internet({2008, 1, 7}, {2008, 3, 31}), dir.path()), 3);
  save(&store, dir.path(), StoreFormat::kBinary);
  clearStore(&store);
  // len.csv claims a shorter range than the bars: the calendar bounds hold.
  ASSERT_TRUE(writeLenFile(dir.path(), makeStoreTime(2008, 2, 1), makeStoreTime(2008, 2, 15)));
  site.calls.clear();
  ASSERT_EQ(load(&store, stored({2008, 2, 1}, {2008, 2, 15}, {2008, 2, 1}, {2008, 2, 15}), dir.path()), 3);
  // The request matches len.csv's range, so no download is made.
  EXPECT_TRUE(site.calls.empty());
  for (int i = 0; i < store.stockCount; ++i)
    for (int j = 0; j < store.stocks[i].bar_count; ++j)
      EXPECT_LE(dayNumber(store.stocks[i].bars[j].day->time), daysFromCivil(2008, 2, 16));
  clearStore(&store);
}

}  // namespace
}  // namespace candora
