/*
 * Tests the consolidated-statements code: parseStatements on generated pages, and the
 * consolidate.csv writer and reader together with the len.csv date line. It also covers staging
 * through StagedFiles and fetchAllStatements against the simulator. page() builds a table in which
 * each value follows (row + 1) * 10 + column, so every parsed field can be checked by formula. The
 * file tests share SmallStore, and a StatementStore's counts are indexed by stock slot. The live
 * test fetches from a normal simulator, then one started with --status 50, then a stopped one, and
 * finally cancels a run through the progress object.
 */
#include "net/statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "net/http_client.h"
#include "net/page_reader.h"
#include "platform/codepage.h"
#include "sitesim_fixture.h"
#include "platform/data_folder.h"
#include "store/price_store.h"
#include "store/store_writer.h"
#include "tools/sitesim/market.h"

namespace candora {
namespace {

// Row labels in page order, so row r of page() carries label r.
const char16_t* const kLabels[17] = {
    u"決算月数", u"売上高", u"営業利益", u"経常利益", u"当期利益", u"EPS（一株当たり利益）",
    u"調整一株当たり利益", u"BPS（一株当たり純資産）", u"総資産", u"自己資本", u"資本金",
    u"有利子負債", u"自己資本比率", u"含み損益", u"ROA（総資産利益率）", u"ROE（自己資本利益率）",
    u"総資産経常利益率"};

std::u16string cell(const std::u16string& text) { return u"<td align=\"right\">" + text + u"</td>\n"; }

// A page with the given period-end cells; every value row gives column k the
// value (row + 1) * 10 + k, except that the first total-assets cell reads
// 1,234百万円.
std::u16string page(const std::vector<std::u16string>& ends) {
  std::u16string p =
      u"<html>\n<head>\n<title>トヨタ自動車【7203】：連結決算推移</title>\n</head>\n<body>\n"
      u"<table>\n<tr><td width=\"25%\">連結決算推移</td></tr>\n<tr>\n<td>決算期</td>\n";
  for (const auto& e : ends) p += cell(e);
  p += u"</tr>\n<tr>\n<td>決算発表日</td>\n";
  // The announcement day is 10 plus the column, giving the 10th and 12th for columns 0 and 2. A
  // dash column gets a dash.
  for (size_t k = 0; k < ends.size(); ++k)
    p += cell(ends[k] == u"－" ? u"－" : u"2008年5月" + fromUtf8(std::to_string(k + 10)) + u"日");
  for (int row = 0; row < 17; ++row) {
    p += u"</tr>\n<tr>\n<td>" + std::u16string(kLabels[row]) + u"</td>\n";
    for (size_t k = 0; k < ends.size(); ++k) {
      // Row 0 is the months row, so column k reads 10 + k months.
      std::u16string v = fromUtf8(std::to_string((row + 1) * 10 + static_cast<int>(k)));
      if (row == 8 && k == 0) v = u"1,234百万円";
      // A value cell that also holds the next label is still a value.
      if (row == 0 && k + 1 == ends.size()) v += u"</td><!-- 売上高 --><td>";
      p += cell(v);
    }
  }
  p += u"</tr>\n</table>\n</body>\n</html>\n";
  return p;
}

int parseText(const std::u16string& text, StatementPeriod* periods, int step = 0) {
  const std::string bytes = toCodePage(kCp20932, text);
  MemorySource src{bytes.data(), static_cast<int64_t>(bytes.size()), 0, step};
  PageReader r;
  EXPECT_TRUE(initPageReader(&r, readMemorySource, &src));
  const int n = parseStatements(&r, periods);
  destroyPageReader(&r);
  return n;
}

// The dash column is skipped, so the third column lands in p[1] and p[2] stays zeroed. The months
// row gives 10 and 12, and value k, read from row k + 1, is (k + 2) * 10 plus the source column.
// Year and month are zero-based like std::tm, so March gives month 2.
TEST(StatementsPageTest, EmptyColumnIsSkippedAndPeriodsStayPacked) {
  for (int step : {0, 5}) {
    StatementPeriod p[3] = {};
    ASSERT_EQ(parseText(page({u"2008年3月期", u"－", u"2006年3月期"}), p, step), 2) << step;
    EXPECT_EQ(p[0].periodEnd.year + 1900, 2008);
    EXPECT_EQ(p[0].periodEnd.month, 2);
    EXPECT_EQ(p[0].periodEnd.hour, 12);
    EXPECT_EQ(p[1].periodEnd.year + 1900, 2006);
    EXPECT_EQ(p[0].announced.day, 10);
    EXPECT_EQ(p[1].announced.day, 12);  // the third column's cell
    EXPECT_EQ(p[0].months, 10);
    EXPECT_EQ(p[1].months, 12);
    for (int k = 0; k < kStatementValues; ++k) {
      // Value 7 is total assets, which column 0 reads as 1,234百万円 instead.
      if (k != 7) {
        EXPECT_DOUBLE_EQ(*statementValue(&p[0], k), (k + 2) * 10) << k;
      }
      EXPECT_DOUBLE_EQ(*statementValue(&p[1], k), (k + 2) * 10 + 2) << k;
    }
    EXPECT_DOUBLE_EQ(p[0].totalAssets, 1234000000.0);
    // 総資産 is taken in its turn, not out of 総資産経常利益率.
    EXPECT_DOUBLE_EQ(p[0].ordinaryToAssets, 170);
    EXPECT_EQ(p[2].periodEnd.year, 0);  // untouched
  }
}

// A months cell is read as an amount; one that does not fit 32 bits (or is
// no number) must saturate, not overflow the conversion.
TEST(StatementsPageTest, OutlandishMonthsCellsSaturate) {
  struct Case { const char16_t* cell; int32_t months; };
  const Case cases[] = {{u"546百万6", INT32_MAX}, {u"-54600百万", INT32_MIN}, {u"12", 12}};
  for (const Case& c : cases) {
    std::u16string p = page({u"2008年3月期", u"2007年3月期"});
    // The first months cell, 10 in column 0, is swapped for the case's text.
    const std::u16string row0 = u"<td>決算月数</td>\n" + cell(u"10");
    const size_t at = p.find(row0);
    ASSERT_NE(at, std::u16string::npos);
    p.replace(at, row0.size(), u"<td>決算月数</td>\n" + cell(c.cell));
    StatementPeriod periods[3] = {};
    EXPECT_GT(parseText(p, periods), 0);
    EXPECT_EQ(periods[0].months, c.months);
  }
}

TEST(StatementsPageTest, ReturnCodes) {
  const std::u16string good = page({u"2008年3月期", u"2007年3月期", u"2006年3月期"});
  auto edit = [&good](const std::u16string& from, const std::u16string& to) {
    std::u16string p = good;
    p.replace(p.find(from), from.size(), to);
    return p;
  };
  // Four dated columns still keep three periods. A broken title, an unclosed cell, a cut page or
  // another page all give kStatementsMalformed.
  const struct { const char* what; std::u16string text; int result; } cases[] = {
      {"three periods", good, 3},
      {"four dated columns keep three",
       edit(u"<td>決算期</td>\n", u"<td>決算期</td>\n" + cell(u"2009年3月期")), 3},
      {"title without brackets", edit(u"【7203】", u"7203"), kStatementsMalformed},
      {"title with the brackets reversed", edit(u"【7203】", u"】7203【"), kStatementsMalformed},
      {"head cell not closed", edit(u"連結決算推移</td>", u"連結決算推移"), kStatementsMalformed},
      {"value cell not closed", edit(u"<td align=\"right\">42</td>", u"<td align=\"right\">42"),
       kStatementsMalformed},
      {"cut before the table's end", good.substr(0, good.find(u"</table>")), kStatementsMalformed},
      {"another page", u"<html><title>見つかりません</title></html>\n", kStatementsMalformed},
  };
  for (const auto& c : cases) {
    StatementPeriod p[3] = {};
    EXPECT_EQ(parseText(c.text, p), c.result) << c.what;
  }
  StatementPeriod p[3] = {};
  // With a null client the call returns kStatementsNoUrl.
  EXPECT_EQ(parseStatementsPage(nullptr, "http://127.0.0.1:1", p, 7203), kStatementsNoUrl);
  // A code of three digits gets %20 before it in the path, while four digits go in as they are.
  EXPECT_EQ(statementsUrl("http://h", 998), "http://h/consolidate/%20998");
  EXPECT_EQ(statementsUrl("http://h", 7203), "http://h/consolidate/7203");
}

// --- consolidate.csv -----------------------------------------------------------

struct SmallStore {
  PriceStore store{};
  // The comma inside the first name is replaced by the CSV writer, as the header check below
  // shows.
  SmallStore() {
    EXPECT_TRUE(testing::makeEmptyStore(&store, {2008, 1, 7}, {2008, 1, 11}, 4));
    testing::addWeekdayStock(&store, {7203, u"トヨタ,自動車", u"東証1部"}, 1);
    testing::addWeekdayStock(&store, {6758, u"ソニー", u"東証1部"}, 2);
    testing::addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 3);
  }
  ~SmallStore() { clearStore(&store); }
};

StatementPeriod samplePeriod(int k) {
  StatementPeriod p{};
  // BrokenDate fields run seconds, minutes, hour, day, zero-based month, years since 1900. So
  // period k ends in March of 2008 - k and is announced on 9 + k May.
  p.periodEnd = BrokenDate{0, 0, 12, 1, 2, 108 - k, 0, 0, 0};
  p.announced = BrokenDate{0, 0, 12, 9 + k, 4, 108 - k, 0, 0, 0};
  p.months = 12;
  // Value v is 1000 * (v + 1) + k, plus 0.5 for v 4, so that row is written as 5000.50, 5001.50
  // and 5002.50.
  for (int v = 0; v < kStatementValues; ++v) *statementValue(&p, v) = 1000.0 * (v + 1) + k + 0.5 * (v == 4);
  return p;
}

TEST(StatementsFileTest, RoundTripThroughConsolidateCsv) {
  SmallStore s;
  testing::TempFolder dir;
  StatementStore out;
  out.counts[0] = 3;
  out.counts[1] = -3;  // a failed page
  out.counts[2] = 2;
  for (int k = 0; k < 3; ++k) stockPeriods(&out, 0)[k] = samplePeriod(k);
  for (int k = 0; k < 2; ++k) stockPeriods(&out, 2)[k] = samplePeriod(k + 1);
  const std::string path = dir.file(kStatementsFile);
  ASSERT_TRUE(writeStatements(path, &s.store, &out));

  const std::string bytes = testing::readFileBytes(path);
  // The header holds code, name with its comma made full-width, and count, in kCp932 with CRLF.
  const std::string header = toCodePage(kCp932, u"7203,トヨタ，自動車,3\r\n");
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  EXPECT_NE(bytes.find(toCodePage(kCp932, u"決算年月日,2008/3,2007/3,2006/3\r\n")), std::string::npos);
  EXPECT_NE(bytes.find(toCodePage(kCp932, u"（決算発表日）,2008/5/9,2007/5/10,2006/5/11\r\n")),
            std::string::npos);
  EXPECT_NE(bytes.find(toCodePage(kCp932, u"1株当り当期利益,5000.50,5001.50,5002.50\r\n")),
            std::string::npos);
  // A stock without statements still has its block, labels only.
  EXPECT_NE(bytes.find(toCodePage(kCp932, u"6758,ソニー,-3\r\n決算年月日\r\n（決算発表日）\r\n")),
            std::string::npos);

  StatementStore in;
  // readStatements returns 1 here and 0 below for a missing file.
  ASSERT_EQ(readStatements(path, &s.store, &in), 1);
  EXPECT_EQ(in.counts[0], 3);
  EXPECT_EQ(in.counts[1], -3);
  EXPECT_EQ(in.counts[2], 2);
  for (int stock : {0, 2})
    for (int k = 0; k < in.counts[stock]; ++k) {
      const StatementPeriod& a = stockPeriods(&out, stock)[k];
      const StatementPeriod& b = stockPeriods(&in, stock)[k];
      EXPECT_EQ(b.periodEnd.year, a.periodEnd.year);
      EXPECT_EQ(b.periodEnd.month, a.periodEnd.month);
      // Only year and month are written, so the day comes back as 1 and the hour as 12.
      EXPECT_EQ(b.periodEnd.day, 1);
      EXPECT_EQ(b.periodEnd.hour, 12);
      EXPECT_EQ(b.announced.day, a.announced.day);
      EXPECT_EQ(b.months, 12);
      for (int v = 0; v < kStatementValues; ++v)
        EXPECT_DOUBLE_EQ(statementValue(b, v), statementValue(a, v)) << stock << " " << v;
    }
  EXPECT_EQ(readStatements(dir.file("missing.csv"), &s.store, &in), 0);
}

TEST(StatementsFileTest, CountIsCappedAndUnknownBlocksAreSkippedWhole) {
  SmallStore s;
  testing::TempFolder dir;
  // The unknown code 9999 declares 3 periods; its 18 lines and the line after them are skipped as
  // one block.
  std::string text = "9999,unknown,3\r\n";
  for (int k = 0; k < 18; ++k) text += "x,1,2,3\r\n";
  text += "12,a line that looks like a header,1\r\n";  // the block's 19th line
  text += "7203,toyota,5\r\n2008/3,2007/3,2006/3\r\n";  // its first line is the label
  // Drops the line just appended, so the 7203 block is written with a leading label column
  // instead.
  text.resize(text.size() - std::string("2008/3,2007/3,2006/3\r\n").size());
  // 7203 declares 5 periods, capped at 3. Only the first period has an announcement date, and the
  // months read 12, 12 and 6.
  text += "L,2008/3,2007/3,2006/3,2005/3\r\nL,2008/5/9\r\nL,12,12,6\r\n";
  // Sixteen value lines read 0.5 to 15.5, and the last one is ordinaryToAssets.
  for (int k = 0; k < 16; ++k) text += "L," + std::to_string(k) + ".5\r\n";
  text += "1301,kyokuyo,1\r\n";
  testing::writeFileBytes(dir.file(kStatementsFile), text);
  StatementStore in;
  ASSERT_EQ(readStatements(dir.file(kStatementsFile), &s.store, &in), 1);
  EXPECT_EQ(in.counts[0], 3);
  const StatementPeriod* p = stockPeriods(&in, 0);
  EXPECT_EQ(p[2].periodEnd.year + 1900, 2006);
  EXPECT_EQ(p[0].announced.day, 9);
  EXPECT_EQ(p[2].months, 6);
  EXPECT_DOUBLE_EQ(p[0].ordinaryToAssets, 15.5);
  EXPECT_EQ(in.counts[2], 1);  // the header after a complete block
}

// saveStatements appends a date line to len.csv. A missing folder is reported with the
// consolidate.csv path, and a folder named len.csv gives the len.csv message.
TEST(StatementsFileTest, SaveAppendsTheDateOrReportsTheFile) {
  SmallStore s;
  testing::TempFolder dir;
  testing::writeFileBytes(dir.file("len.csv"), "2008,1,7,2008,1,11\r\n");
  StatementStore st;
  st.date = makeStoreTime(2008, 6, 2);
  testing::RecordingMessages messages;
  ASSERT_TRUE(saveStatements(dir.path(), &s.store, &st, &messages));
  // The existing line is kept, and 2008,6,2 is appended twice on one line.
  EXPECT_EQ(testing::readFileBytes(dir.file("len.csv")), "2008,1,7,2008,1,11\r\n2008,6,2,2008,6,2\r\n");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(statementsDateCaption(st.date), u"連結決算 2008/6/2");

  const std::string missing = dir.file("no/such/folder");
  EXPECT_FALSE(saveStatements(missing, &s.store, &st, &messages));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            u"連結決算の保存ファイル[" + fromUtf8(missing) + u"/consolidate.csv]が開けませんでした");
  EXPECT_EQ(messages.shown[0].caption, u"エラー");

  // A len.csv that cannot be opened for appending is reported, not passed over.
  testing::TempFolder blocked;
  // A folder at the len.csv path makes the file impossible to open for appending.
  makeFolders(blocked.file("len.csv"));
  messages.shown.clear();
  EXPECT_FALSE(saveStatements(blocked.path(), &s.store, &st, &messages));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"len.csvファイルが開けません");
  EXPECT_EQ(messages.shown[0].caption, u"エラー");
}

// stageStoreFiles and stageStatements prepare len.csv and consolidate.csv. Nothing appears in the
// folder until commitStaged.
TEST(StatementsFileTest, StagedWithTheStoreTheySwitchTogether) {
  SmallStore s;
  testing::TempFolder dir;
  testing::RecordingMessages messages;
  StatementStore st;
  st.counts[0] = 1;
  stockPeriods(&st, 0)[0] = samplePeriod(0);
  st.date = makeStoreTime(2008, 6, 2);
  StagedFiles staged;
  ASSERT_EQ(stageStoreFiles(&s.store, dir.path(), StoreFormat::kBinary, s.store.firstDate, messages, &staged), 0);
  ASSERT_TRUE(stageStatements(&staged, &s.store, &st, &messages));
  // Nothing is in place before the switch.
  EXPECT_FALSE(fileExists(dir.file("len.csv")));
  EXPECT_FALSE(fileExists(dir.file(kStatementsFile)));
  ASSERT_TRUE(commitStaged(&staged));
  EXPECT_EQ(testing::readFileBytes(dir.file("len.csv")), "2008,1,7,2008,1,11\r\n2008,6,2,2008,6,2\r\n");
  StatementStore back;
  ASSERT_EQ(readStatements(dir.file(kStatementsFile), &s.store, &back), 1);
  EXPECT_EQ(back.counts[0], 1);
  EXPECT_TRUE(messages.shown.empty());

  // Without a staged len.csv the date has nowhere to go.
  StagedFiles alone{dir.path(), {}};
  EXPECT_FALSE(stageStatements(&alone, &s.store, &st, &messages));
  EXPECT_TRUE(messages.sawText(u"len.csvファイルが開けません"));
  abandonStaged(&alone);
}

// --- against the simulator -----------------------------------------------------

class CancelAtStep : public testing::RecordingProgress {
 public:
  // Calls cancel on the at-th call of step, counting in the inherited steps field.
  explicit CancelAtStep(int at) : at_(at) {}
  void step() override {
    if (++steps == at_) cancel();
  }
 private:
  int at_;
};

TEST(StatementsLiveTest, EveryStockGetsItsOwnPageOnThePool) {
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--seed", "9", "--stocks", "40"}));
  sitesim::SimMarket market;
  sitesim::buildMarket(&market, 9, 40);
  PriceStore store{};
  ASSERT_TRUE(testing::makeEmptyStore(&store, {2008, 1, 7}, {2008, 1, 11}, 40));
  // Slot i gets market stock i's code, so counts[i] lines up with market.stocks[i].
  for (int i = 0; i < market.stockCount; ++i)
    testing::addWeekdayStock(&store, {market.stocks[i].code, u"x", u"y"}, i);

  StatementStore st;
  StatementsEnv env;
  env.threads = 8;
  env.profileHost = sim.url();
  env.today = makeStoreTime(2008, 6, 2);
  testing::RecordingProgress progress;
  env.progress = &progress;
  // 0 means the run finished. The progress total is set once, to the stock count, and the
  // statistics text starts with the thread count.
  ASSERT_EQ(fetchAllStatements(&store, store.stockCount, &st, env), 0);
  EXPECT_EQ(st.date, env.today);
  EXPECT_EQ(progress.totals, std::vector<int>{store.stockCount});
  EXPECT_EQ(env.statistics.rfind(u"8スレッド(", 0), 0u);
  HttpClient* client = openWorkerClient(0);
  int young = 0;
  for (int i = 0; i < store.stockCount; ++i) {
    const int32_t code = store.stocks[i].code;
    StatementPeriod one[3] = {};
    // Each page is fetched again on one client and must give the same count as the pooled run.
    const int want = parseStatementsPage(client, sim.url(), one, code);
    EXPECT_EQ(st.counts[i], want) << code;
    if (market.stocks[i].index) {
      EXPECT_EQ(want, kStatementsMalformed) << code;
      continue;
    }
    // Each company has two or three periods, ending in 2008, 2007 and 2006 in turn.
    EXPECT_TRUE(want == 2 || want == 3) << code;
    young += want == 2;
    for (int k = 0; k < want; ++k) {
      EXPECT_EQ(stockPeriods(&st, i)[k].periodEnd.year + 1900, 2008 - k) << code;
      EXPECT_EQ(stockPeriods(&st, i)[k].months, 12);
      EXPECT_DOUBLE_EQ(stockPeriods(&st, i)[k].sales, one[k].sales) << code;
    }
  }
  closeHttpClient(client);
  EXPECT_GT(young, 0);  // a company with an empty third column was met

  // Stored blocks and an outage: a page that fails keeps its stock's stored
  // block; with no page at all nothing changes, the date included.
  sim.stop();
  // With --status 50 some pages fail. A stock with a stored block keeps it when its page fails and
  // takes the page result otherwise.
  ASSERT_TRUE(sim.start({"--seed", "9", "--stocks", "40", "--status", "50"}));
  env.profileHost = sim.url();
  env.today = makeStoreTime(2008, 7, 1);
  testing::RecordingMessages messages;
  env.messages = &messages;
  // Every even slot gets one stored period with sales -7 as a marker, and the date is set to 2
  // June 2008.
  auto markStored = [&](StatementStore* t) {
    clearStatements(t);
    for (int i = 0; i < store.stockCount; i += 2) {  // every other stock has a stored block
      t->counts[i] = 1;
      stockPeriods(t, i)[0].sales = -7;
    }
    t->date = makeStoreTime(2008, 6, 2);
  };
  markStored(&st);
  ASSERT_EQ(fetchAllStatements(&store, store.stockCount, &st, env), 0);
  EXPECT_EQ(st.date, env.today);
  client = openWorkerClient(0);
  int kept = 0, renewed = 0;
  for (int i = 0; i < store.stockCount; ++i) {
    StatementPeriod one[3] = {};
    const int want = parseStatementsPage(client, sim.url(), one, store.stocks[i].code);
    if (want < 0 && i % 2 == 0) {
      EXPECT_EQ(st.counts[i], 1) << i;
      EXPECT_EQ(stockPeriods(&st, i)[0].sales, -7) << i;
      ++kept;
    } else {
      EXPECT_EQ(st.counts[i], want) << i;
      if (want > 0) {
        EXPECT_DOUBLE_EQ(stockPeriods(&st, i)[0].sales, one[0].sales) << i;
      }
      renewed += want >= 0;
    }
  }
  closeHttpClient(client);
  EXPECT_GT(kept, 0);
  EXPECT_GT(renewed, 0);
  // Failures of single pages show no message.
  EXPECT_TRUE(messages.shown.empty());

  sim.stop();  // the site is gone
  markStored(&st);
  StatementStore before = st;
  // With the site stopped no page is read. kStatementsNoneRead is returned, counts, values and
  // date stay as they were, and one message reports the failure.
  EXPECT_EQ(fetchAllStatements(&store, store.stockCount, &st, env), kStatementsNoneRead);
  EXPECT_EQ(st.date, before.date);
  EXPECT_EQ(st.counts, before.counts);
  for (size_t k = 0; k < st.periods.size(); ++k) ASSERT_EQ(st.periods[k].sales, before.periods[k].sales) << k;
  EXPECT_TRUE(messages.sawText(u"連結決算を読み込めませんでした"));
  ASSERT_TRUE(sim.start({"--seed", "9", "--stocks", "40"}));
  env.profileHost = sim.url();

  // Cancelling at the third progress step returns -1, and every count and the date are left at 0.
  CancelAtStep cancelling(3);
  env.progress = &cancelling;
  EXPECT_EQ(fetchAllStatements(&store, store.stockCount, &st, env), -1);
  for (int i = 0; i < store.stockCount; ++i) EXPECT_EQ(st.counts[i], 0);
  EXPECT_EQ(st.date, 0);
  // This store was built with makeEmptyStore directly, so it is cleared by hand.
  clearStore(&store);
}

}  // namespace
}  // namespace candora
