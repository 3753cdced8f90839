/*
 * Exercises the price-history parser and URL builder. Hand-built pages are encoded with toCodePage
 * and fed through a MemorySource at several chunk sizes into a PageReader. parsePriceHistory then
 * fills one StockRecord of a small PriceStore built by TestStore. Each return value is checked
 * either as a count of header, rows and notes taken or as one of the k* error codes, and the
 * stored bars and split list are compared field by field. The live group starts the site simulator
 * once per suite and builds the same market in-process with buildMarket. It then compares
 * fetchPriceHistory results with simHistory and counts requests through the simulator's
 * /sitesim/requests page.
 */
#include "net/price_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/http_client.h"
#include "net/page_reader.h"
#include "platform/codepage.h"
#include "sitesim_fixture.h"
#include "store/market_names.h"
#include "store/price_store.h"
#include "store/ptr_list.h"
#include "common/store_builder.h"
#include "tools/sitesim/market.h"

namespace candora {
namespace {

// A store whose calendar spans [first, last], with room for a few stocks.
struct TestStore {
  // Value-initialised, so every field starts zeroed before makeEmptyStore fills it.
  PriceStore store{};
  // stocks is the number of stock slots passed to makeEmptyStore; a failed build is reported
  // through EXPECT_TRUE, and the test goes on with whatever the store holds.
  TestStore(CivilDate first, CivilDate last, int stocks = 1) {
    EXPECT_TRUE(testing::makeEmptyStore(&store, first, last, stocks));
  }
  // Each loop iteration in the tests builds and releases its own store, so no state carries from
  // one case or chunk size to the next.
  ~TestStore() { clearStore(&store); }
  // Hands out a pointer into store.stocks, which parse passes as the record to fill.
  StockRecord* target(int i = 0) { return &store.stocks[i]; }
};

// Turns UTF-16 test text into kCp20932 bytes, the form the page reader is given.
std::string euc(const std::u16string& s) { return toCodePage(kCp20932, s); }

// Page head up to the table's header row: the title, the code form field, the name in the yjXL
// bold and the market and code in the yjM bracket. The first test expects the name, the market and
// 7203 to be taken from here.
const std::u16string kHead =
    u"<html><head><title>Yahoo!ファイナンス - 株価・投信・為替時系列データ</title></head><body>\n"
    u"<table><tr><td><small>銘柄コード： </small><input name=s value=\"7203\"></td></tr></table>\n"
    u"<b class=\"yjXL\">トヨタ自動車(株)</b><span class=\"yjM\">[東証1部: 7203]</span>\n"
    u"<table border=0 cellpadding=5 cellspacing=1 width=100%>\n"
    u"<tr bgcolor=\"#eeeeee\"><th><small>日付</small></th><th><small>始値</small></th></tr>\n";

// One data row: the date cell, then the given cells, closed by </tr> and a newline.
std::u16string row(const std::u16string& date, const std::u16string& cells) {
  return u"<tr align=right bgcolor=\"#ffffff\"><td><small>" + date + u"</small></td>" + cells + u"</tr>\n";
}
// Six cells that the first test reads back as open 5000, high 5100, low 4900, close 5050, volume
// 1234000 and adjusted 5050.
const std::u16string kCells =
    u"<td><small>5,000</small></td><td><small>5,100</small></td><td><small>4,900</small></td>"
    u"<td><small><b>5,050</b></small></td><td><small>1,234,000</small></td><td><small>5,050</small></td>";

// step is the MemorySource chunk size, varied by the tests to cut the page at different places.
// The reader is destroyed before returning, so each call is independent.
int parse(const std::string& page, TestStore* ts, int step = 0, int stock = 0) {
  MemorySource src{page.data(), static_cast<int64_t>(page.size()), 0, step};
  PageReader r;
  EXPECT_TRUE(initPageReader(&r, readMemorySource, &src));
  const int rc = parsePriceHistory(&r, &ts->store, ts->target(stock));
  destroyPageReader(&r);
  return rc;
}

// 14 March is listed twice, first with tiny values and then with real ones, and only the later row
// stays as bar 1. A note row with font tags and a colspan cell ties a 1 to 1.5 split to the same
// day.
TEST(PriceHistoryPageTest, RowsSplitNoteAndDuplicateDayInEveryChunking) {
  const std::u16string body =
      kHead + row(u"2008年3月17日", kCells) +
      row(u"2008年3月14日",
          u"<td><small>1</small></td><td><small>2</small></td><td><small>3</small></td>"
          u"<td><small>4</small></td><td><small>5</small></td><td><small>6</small></td>") +
      row(u"2008年3月14日",
          u"<td><small>4,800</small></td><td><small>4,950</small></td><td><small>4,700</small></td>"
          u"<td><small>4,900</small></td><td><small>999</small></td><td><small>4,900</small></td>") +
      u"<tr bgcolor=\"#ffffff\"><td><font size=-1>2008年3月14日</font></td>"
      u"<td colspan=6><font size=-1>分割: 1株 -> 1.5株</font></td></tr>\n"
      u"</table><p>after the table</p></body></html>";
  const std::string page = euc(body);
  // Each step cuts the bytes at different places, including inside multibyte characters and tags,
  // and every step must give the same result.
  for (int step : {0, 1, 2, 3, 5, 13, 64}) {
    TestStore ts({2008, 3, 1}, {2008, 3, 31});
    StockRecord* s = ts.target();
    // The count includes the split note and both rows of the duplicate day, although only two bars
    // remain.
    ASSERT_EQ(parse(page, &ts, step), 5) << step;  // header, four rows
    EXPECT_EQ(std::u16string(s->name), u"トヨタ自動車(株)");
    EXPECT_EQ(std::u16string(s->market), u"東証1部");
    EXPECT_EQ(s->code, 7203);
    ASSERT_EQ(s->bar_count, 2);
    const DailyBar& a = s->bars[0];
    EXPECT_EQ(a.day->day, 17);
    EXPECT_EQ(a.open, 5000);
    EXPECT_EQ(a.high, 5100);
    EXPECT_EQ(a.low, 4900);
    EXPECT_EQ(a.close, 5050);
    EXPECT_EQ(a.volume, 1234000);
    EXPECT_EQ(a.adjusted, 5050);
    const DailyBar& b = s->bars[1];  // the later row of the day listed twice
    EXPECT_EQ(b.day->day, 14);
    EXPECT_EQ(b.open, 4800);
    EXPECT_EQ(b.volume, 999);
    ASSERT_EQ(s->splits.count, 1);
    // splits holds untyped nodes, and each data pointer is a SplitEntry.
    const auto* e = static_cast<SplitEntry*>(s->splits.head->data);
    // Compared as pointers: the split refers to the same calendar day object as the bar.
    EXPECT_EQ(e->day, b.day);
    EXPECT_DOUBLE_EQ(e->before, 1);
    EXPECT_DOUBLE_EQ(e->after, 1.5);
    // A freshly parsed split has not yet been applied to the bars.
    EXPECT_EQ(e->applied, 0);
  }
}

// A minimal head with a stray first title and a blank market, and a row of four cells. The close
// keeps only its integer part, so 12,241.60 becomes 12241, adjusted copies it, and volume stays 0.
TEST(PriceHistoryPageTest, IndexCompletesAtTheCloseAndEtfHasItsMarket) {
  const std::u16string body =
      u"<title>\n<title>Yahoo!ファイナンス - 株価・投信・為替時系列データ</title>銘柄コード： </table>"
      u"<b class=\"yjXL\">日経平均株価</b><span class=\"yjM\">[ : 998407]</span>"
      u"<table border=0 cellpadding=5 cellspacing=1 width=100% >"
      u"<tr bgcolor=\"#eeeeee\"><th>日付</th></tr>" +
      row(u"2008年3月17日",
          u"<td><small>12,100.50</small></td><td><small>12,300.01</small></td>"
          u"<td><small>11,900.99</small></td><td><small><b>12,241.60</b></small></td>") +
      u"</table>";
  TestStore ts({2008, 3, 1}, {2008, 3, 31});
  ASSERT_EQ(parse(euc(body), &ts), 2);
  const StockRecord* s = ts.target();
  EXPECT_EQ(s->code, 998407);
  // With nothing before the colon in the yjM bracket, the market is set to kEtfReit.
  EXPECT_EQ(std::u16string(s->market), kEtfReit);
  ASSERT_EQ(s->bar_count, 1);
  EXPECT_EQ(s->bars[0].close, 12241);
  EXPECT_EQ(s->bars[0].adjusted, 12241);
  EXPECT_EQ(s->bars[0].volume, 0);
}

TEST(PriceHistoryPageTest, ReturnCodes) {
  const std::u16string withRows = kHead + row(u"2008年3月17日", kCells);
  // Each date error returns a code for the missing 年, 月 or 日 mark after the good first row has
  // been stored. A page ending before </table> keeps its row but still reports kPageFailed. A
  // title without the full history text fails before any row, and the no-such-stock notice gives
  // kPageNoStock.
  const struct { const char* what; std::u16string body; int want; int bars; } cases[] = {
      {"header only", kHead + u"</table>", 1, 0},
      {"no year mark", withRows + row(u"2008/3/14", kCells) + u"</table>", kDateNoYear, 1},
      {"no month mark", withRows + row(u"2008年3/14", kCells) + u"</table>", kDateNoMonth, 1},
      {"no day mark", withRows + row(u"2008年3月14", kCells) + u"</table>", kDateNoDay, 1},
      {"ends before </table>", withRows, kPageFailed, 1},
      {"another page", u"<title>Yahoo!ファイナンス</title>" + withRows.substr(withRows.find(u"</title>")) + u"</table>",
       kPageFailed, 0},
      {"empty body", u"", kPageFailed, 0},
      {"the site lists no such stock", kHead.substr(0, kHead.find(u"<b class")) + u"<p>該当する銘柄はありません。</p>",
       kPageNoStock, 0},
      {"cut before the form", kHead.substr(0, kHead.find(u"<input")), kPageFailed, 0},
  };
  for (const auto& c : cases) {
    TestStore ts({2008, 3, 1}, {2008, 3, 31});
    EXPECT_EQ(parse(euc(c.body), &ts), c.want) << c.what;
    EXPECT_EQ(ts.target()->bar_count, c.bars) << c.what;
  }
}

TEST(PriceHistoryPageTest, RowsOutsideTheCalendarOrCapacityAreDropped) {
  // A 3-day calendar (17-19, plus the day after) has room for 3 bars; the
  // page lists a day after the calendar, four days
  // inside and two split notes that cannot be taken.
  std::u16string body = kHead + row(u"2008年3月21日", kCells);
  // Rows for 20, 19, 18 and 17 March, newest first as on the site, after the 21st.
  for (int d = 20; d >= 17; --d) body += row(u"2008年3月" + fromUtf8(std::to_string(d)) + u"日", kCells);
  body += u"<tr bgcolor=\"#ffffff\"><td><font size=-1>2008年3月1日</font></td>"
          u"<td><font size=-1>分割: 1株 -> 2株</font></td></tr>"
          u"<tr bgcolor=\"#ffffff\"><td><font size=-1>2008年3月18日</font></td>"
          u"<td><font size=-1>分割: 0株 -> 2株</font></td></tr></table>";
  TestStore ts({2008, 3, 17}, {2008, 3, 19});
  // Guard slots after the stock's slice belong to the next stock.
  StockRecord* next = ts.target(1);
  // This marker in the next stock's first bar shows whether parsing wrote past this stock's three
  // slots.
  next->bars[0].open = 4242;
  // 8 is the header plus five dated rows plus two notes, so dropped rows still count.
  EXPECT_EQ(parse(euc(body), &ts), 8);
  const StockRecord* s = ts.target();
  EXPECT_EQ(ts.store.dayCapacity, 3);
  ASSERT_EQ(s->bar_count, 3);
  EXPECT_EQ(s->bars[0].day->day, 20);  // the 21st is outside the calendar
  EXPECT_EQ(s->bars[2].day->day, 18);  // the 17th is beyond the capacity
  EXPECT_EQ(next->bars[0].open, 4242);
  EXPECT_EQ(s->splits.count, 0);  // outside the calendar; zero shares
}

// A 200-character name is cut to its first 63 characters.
TEST(PriceHistoryPageTest, FieldsAreCutAtTheirLimits) {
  std::u16string longName(200, u'名');
  std::u16string body = kHead;
  // 9 is the length in UTF-16 units of the name in kHead, so the whole name is replaced.
  body.replace(body.find(u"トヨタ自動車(株)"), 9, longName);
  body += u"</table>";
  TestStore ts({2008, 3, 1}, {2008, 3, 31});
  EXPECT_EQ(parse(euc(body), &ts), 1);
  EXPECT_EQ(std::u16string(ts.target()->name), longName.substr(0, 63));
}

// The window 9 January to 17 March 2008 goes into c=2008&a=1&b=9 for the start and f=2008&d=3&e=17
// for the end. A 300-character host does not fit kUrlUnits, so the call returns false.
TEST(PriceHistoryUrlTest, WindowUrlAndTooLongHost) {
  // kUrlUnits is the buffer size the builder is told through sizeof.
  char url[kUrlUnits];
  ASSERT_TRUE(priceHistoryUrl(url, sizeof url, "http://h:1", makeStoreTime(2008, 1, 9),
                              makeStoreTime(2008, 3, 17), 7203));
  EXPECT_STREQ(url, "http://h:1/t?c=2008&a=1&b=9&f=2008&d=3&e=17&g=d&s=7203&y=0&z=");
  EXPECT_FALSE(priceHistoryUrl(url, sizeof url, std::string(300, 'h'), 0, 0, 1));
}

// --- against the simulator -------------------------------------------------

class PriceHistoryLiveTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. Seed 11 and 4000 stocks go both to the simulator and to
  // buildMarket, so market_ can be compared with what the simulator serves.
  static void SetUpTestSuite() {
    sim_ = new testing::SiteSim;
    ASSERT_TRUE(sim_->start({"--seed", "11", "--stocks", "4000"}));
    sitesim::buildMarket(&market_, 11, 4000);
  }
  // Deleting the SiteSim stops its child process through its destructor.
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  // Each test opens its own worker client 0. The assertion ends the test early if suite setup left
  // no running simulator.
  void SetUp() override {
    ASSERT_TRUE(sim_ && sim_->port() > 0);
    client_ = openWorkerClient(0);
    ASSERT_TRUE(client_);
  }
  void TearDown() override { closeHttpClient(client_); }

  // Reads the counter from the first line of /sitesim/requests, or returns -1 if the page does not
  // open or has no line. Tests take the difference of two readings taken around a fetch.
  long requests() {
    PageReader r;
    if (!openPageReader(&r, client_, (sim_->url() + "/sitesim/requests").c_str())) return -1;
    char line[kLineBufferSize];
    const long n = nextLine(line, &r) >= 0 ? std::atol(line) : -1;
    destroyPageReader(&r);
    return n;
  }

  // Static, so all tests of the suite share one simulator and one market.
  static testing::SiteSim* sim_;
  static sitesim::SimMarket market_;
  HttpClient* client_ = nullptr;
};
testing::SiteSim* PriceHistoryLiveTest::sim_ = nullptr;
sitesim::SimMarket PriceHistoryLiveTest::market_;

// One request covers the end day and the 68 days before it, 69 days in all. 0 and 68 days back
// need one request, 69 days need two, and 365 days back (366 days) need ceil(366 / 69) = 6. The
// return value equals the number of requests.
TEST_F(PriceHistoryLiveTest, WindowsPerRange) {
  const StoreTime to = makeStoreTime(2008, 6, 30);
  const struct { int days; long requests; } cases[] = {{0, 1}, {68, 1}, {69, 2}, {365, 6}};
  for (const auto& c : cases) {
    TestStore ts({2007, 6, 1}, {2008, 6, 30});
    const long before = requests();
    const int read = fetchPriceHistory(client_, sim_->url(), to - c.days * kSecondsPerDay, to,
                                       &ts.store, ts.target(), 1301);
    EXPECT_EQ(requests() - before, c.requests) << c.days;
    EXPECT_EQ(read, c.requests) << c.days;
  }
  TestStore ts({2008, 1, 1}, {2008, 6, 30});
  // A start after the end reads no pages.
  EXPECT_EQ(fetchPriceHistory(client_, sim_->url(), to, to - 1, &ts.store, ts.target(), 1301), 0);
}

// The range 4 January 2006 to 30 December 2008 covers 1092 days, so each fetch is expected to read
// ceil(1092 / 69) = 16 pages.
TEST_F(PriceHistoryLiveTest, FetchedBarsMatchTheSimulatorsMarket) {
  // Stocks with splits, duplicate rows, missing days and an index.
  std::vector<const sitesim::SimStock*> picks;
  const int64_t from = daysFromCivil(2006, 1, 4), to = daysFromCivil(2008, 12, 30);
  bool haveSplit = false, haveDuplicate = false;
  // A stock is taken when it brings the first split, the first duplicate day or an empty list, and
  // at most six are taken this way.
  for (int i = 0; i < market_.stockCount && picks.size() < 6; ++i) {
    const sitesim::SimStock& s = market_.stocks[i];
    bool split = false, dup = false;
    for (const auto& sp : s.splits) split |= sp.day >= from && sp.day <= to;
    // Stops at the first day on which the stock trades and is listed twice.
    for (int64_t d = from; d <= to && !dup; ++d) dup = sitesim::tradesOn(market_, s, d) && sitesim::listedTwice(market_, s, d);
    if ((split && !haveSplit) || (dup && !haveDuplicate) || picks.empty()) {
      picks.push_back(&s);
      haveSplit |= split;
      haveDuplicate |= dup;
    }
  }
  // Code 998407 is appended whatever the scan found.
  picks.push_back(sitesim::findSimStock(market_, 998407));
  ASSERT_TRUE(haveSplit);
  ASSERT_TRUE(haveDuplicate);

  const CivilDate a = civilFromDays(from), b = civilFromDays(to);
  for (const sitesim::SimStock* sim : picks) {
    TestStore ts(a, b);
    StockRecord* s = ts.target();
    const int read = fetchPriceHistory(client_, sim_->url(), makeStoreTime(a.year, a.month, a.day),
                                       makeStoreTime(b.year, b.month, b.day), &ts.store, s, sim->code);
    EXPECT_EQ(read, 16) << sim->code;
    std::vector<sitesim::SimBar> want;
    std::vector<sitesim::SimSplit> splits;
    sitesim::simHistory(market_, *sim, from, to, &want, &splits);
    ASSERT_EQ(s->bar_count, static_cast<int>(want.size())) << sim->code;
    EXPECT_EQ(s->code, sim->code);
    EXPECT_EQ(toUtf8(s->name), sim->name);
    // An empty simulator market is expected back as ETF & REIT.
    EXPECT_EQ(toUtf8(s->market), sim->market.empty() ? "ETF & REIT" : sim->market);
    // Newest first on the pages, windows newest first: descending days.
    for (int i = 0; i < s->bar_count; ++i) {
      // want runs oldest first, so bar i is compared with the i-th entry from the end.
      const sitesim::SimBar& w = want[want.size() - 1 - i];
      const DailyBar& got = s->bars[i];
      const CivilDate wd = civilFromDays(w.day);
      // A date mismatch ends the test, since later bars would all be shifted.
      ASSERT_EQ(dateKey(got.day->year, got.day->month, got.day->day), dateKey(wd.year, wd.month, wd.day))
          << sim->code << " bar " << i;
      EXPECT_EQ(got.open, w.open);
      EXPECT_EQ(got.high, w.high);
      EXPECT_EQ(got.low, w.low);
      EXPECT_EQ(got.close, w.close);
      EXPECT_EQ(got.volume, w.volume);
      EXPECT_EQ(got.adjusted, w.adjusted);
    }
    ASSERT_EQ(s->splits.count, static_cast<int>(splits.size())) << sim->code;
    int k = static_cast<int>(splits.size());
    for (PtrNode* n = s->splits.head; n; n = n->next) {  // newest first as well
      const auto* e = static_cast<SplitEntry*>(n->data);
      // splits runs oldest first too, so k walks it backwards from its end.
      const sitesim::SimSplit& w = splits[--k];
      EXPECT_EQ(daysFromCivil(e->day->year, e->day->month, e->day->day), w.day);
      EXPECT_DOUBLE_EQ(e->before, w.before);
      EXPECT_DOUBLE_EQ(e->after, w.after);
    }
  }
}

// With code 1300 nothing is read and no bars are stored. Loopback port 1 refuses the connection,
// so the single-page call returns kPageFailed.
TEST_F(PriceHistoryLiveTest, UnknownCodeAndClosedPortFail) {
  TestStore ts({2008, 1, 1}, {2008, 3, 31});
  EXPECT_EQ(fetchPriceHistory(client_, sim_->url(), makeStoreTime(2008, 1, 1),
                              makeStoreTime(2008, 3, 31), &ts.store, ts.target(), 1300),
            0);
  EXPECT_EQ(ts.target()->bar_count, 0);
  EXPECT_EQ(parsePriceHistoryPage(client_, "http://127.0.0.1:1/t?s=1", &ts.store, ts.target()),
            kPageFailed);
}

}  // namespace
}  // namespace candora
