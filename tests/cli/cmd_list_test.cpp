// candora-cli list: each list kind from a stored folder, with lvw.csv's
// hidden columns left out, the plug-ins' columns added, and the detail list
// quoted as its copy command quotes it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "net/statements.h"
#include "platform/data_folder.h"
#include "store/len_file.h"
#include "store/store_writer.h"

namespace candora {
namespace {

using testing::readFileBytes;
using testing::RecordingMessages;
using testing::TempFolder;
using testing::writeFileBytes;

// Exit status (-1 if the process did not exit normally), standard output split into lines, and
// standard error.
struct ListRun {
  int status;
  std::vector<std::string> lines;
  std::string err;
};

// Both output streams go to files in a temporary folder and are read back after the process ends.
// getline strips each '\n', so a final newline adds no empty line.
ListRun runList(const std::string& data, const std::string& args) {
  TempFolder tmp;
  const char* bin = std::getenv("CANDORA_BIN_DIR");
  const std::string cmd = std::string(bin && *bin ? bin : ".") + "/candora-cli --data '" + data + "' list " + args +
                          " >'" + tmp.file("out") + "' 2>'" + tmp.file("err") + "'";
  const int rc = std::system(cmd.c_str());
  ListRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, {}, readFileBytes(tmp.file("err"))};
  std::istringstream in(readFileBytes(tmp.file("out")));
  for (std::string l; std::getline(in, l);) r.lines.push_back(l);
  return r;
}

// Counts fields as commas plus one, so an empty line gives 1. Quoted fields with commas inside
// would count extra, so it is applied here only to the unquoted lists.
size_t fields(const std::string& line) { return std::count(line.begin(), line.end(), ',') + 1; }

class ListCommand : public ::testing::Test {
 protected:
  // A store holding 1301 and 7203, plus a statements file with two yearly periods for one stock.
  void SetUp() override {
    PriceStore store{};
    ASSERT_TRUE(testing::makeEmptyStore(&store, {2008, 1, 1}, {2008, 6, 30}, 3));
    testing::addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 1);
    testing::addWeekdayStock(&store, {7203, u"トヨタ自動車", u"東証1部"}, 2, 9);
    RecordingMessages m;
    ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, store.firstDate, m), 0);
    StatementStore st;
    // Statement counts and periods are indexed by the stock's slot in the store, not its code.
    // Slot 1 is 7203, the second stock added, which is why only 7203 shows figures in the summary.
    st.counts[1] = 2;
    for (int k = 0; k < 2; ++k) {
      StatementPeriod& p = stockPeriods(&st, 1)[k];
      // Year 107 with month 2 lists as 2007/3, so the year counts from 1900 and the month from 0.
      // k = 1 gives the older period, 106.
      p.periodEnd.year = 107 - k;
      p.periodEnd.month = 2;
      p.periodEnd.day = 31;
      p.months = 12;
      p.sales = 26289240000000.0;
      // The older period's ordinary profit is lower by 1000000000000, so the two periods are not
      // identical.
      p.ordinaryProfit = 2437222000000.0 - k * 1000000000000.0;
      p.eps = 540.65;
      p.bps = 3768.97;
      p.roe = 14.5;
    }
    // Written before clearStore, because writeStatements takes the store as well as the
    // statements.
    ASSERT_TRUE(writeStatements(dir.file(kStatementsFile), &store, &st));
    clearStore(&store);
  }
  TempFolder dir;
};

TEST_F(ListCommand, AllStocksWithAHiddenColumnAndThePluginColumns) {
  ListRun r = runList(dir.path(), "all");
  ASSERT_EQ(r.status, 0) << r.err;
  // The header, then one row per stock in store order: 1301, then 7203.
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0],
            "code,銘柄,上場,株価,出来高,1足,2足,5日平均,25日平均,75日平均,5日平均,25日平均,75日平均,前日比,"
            "サイコロジカル,RSI,PBR,PER");
  EXPECT_EQ(r.lines[1].rfind("1301,極洋,東証1部,", 0), 0u);
  EXPECT_EQ(fields(r.lines[2]), 18u);

  // The all_list row gives one number per column. The fourth is 0, and the fourth header, 株価, is
  // the one expected to vanish.
  writeFileBytes(dir.file("lvw.csv"), "all_list\r\n48,128,72,0,80,104,104,64,64,64,80,80,80,56,56,56,56,56\r\n");
  writeFileBytes(dir.file("extdll.csv"), "cloudline.so\r\n");
  r = runList(dir.path(), "all --date 2008/06/02");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0].find("株価"), std::string::npos);
  // The 18 columns less the hidden one leave 17, and the plug-in from extdll.csv adds 5, giving
  // 22.
  EXPECT_EQ(fields(r.lines[0]), 17u + 5u);
  EXPECT_EQ(fields(r.lines[1]), 17u + 5u);
}

TEST_F(ListCommand, SeriesStatementsAndDetail) {
  ListRun series = runList(dir.path(), "series 1301");
  ASSERT_EQ(series.status, 0) << series.err;
  EXPECT_EQ(series.lines[0].rfind("日付,始値,高値,安値,終値,出来高,調整後株価,出来,", 0), 0u);
  // Newest first, so row 1 is the last stored day, 2008/06/30, printed without leading zeros.
  EXPECT_EQ(series.lines[1].rfind("2008/6/30,", 0), 0u);  // newest first
  EXPECT_EQ(fields(series.lines[1]), 17u);

  ListRun summary = runList(dir.path(), "statements");
  ASSERT_EQ(summary.status, 0) << summary.err;
  ASSERT_EQ(summary.lines.size(), 3u);
  // 1301 has no statements, so only its code and name are filled.
  EXPECT_EQ(summary.lines[1], "1301,極洋,,,,,,,,,,");
  EXPECT_EQ(summary.lines[2].rfind("7203,トヨタ自動車,2007/3,,0.70,,,14.50,14.50,", 0), 0u) << summary.lines[2];

  ListRun detail = runList(dir.path(), "statement 7203");
  ASSERT_EQ(detail.status, 0) << detail.err;
  ASSERT_EQ(detail.lines.size(), 3u);
  EXPECT_EQ(detail.lines[0].rfind("決算年月日,（決算発表日）,決算月数,売上高,", 0), 0u);
  // Every field is quoted, and sales are shown in millions with separators: 26289240000000 becomes
  // 26,289,240百万.
  EXPECT_EQ(detail.lines[1].rfind("\"2007/3\",\"\",\"12\",\"26,289,240百万\",", 0), 0u) << detail.lines[1];
}

TEST_F(ListCommand, WrongUsageAndUnknownStocks) {
  const struct {
    const char* args;
    int status;
  } cases[] = {
      {"", 2},           {"nothing", 2},          {"series", 2},           {"series abc", 2},
      {"extract 12", 2}, {"all --date 2008/13/1", 2}, {"statements --date 2008/06/02", 2},
      {"series 9999", 1}, {"statement 9999", 1},  {"all --date 2009/01/05", 1},
  };
  // Status 2 is for a malformed command, date or code, or a --date where statements takes none.
  // Status 1 is for a well-formed request the store cannot answer, such as 9999 or 2009/01/05,
  // which is past the stored 2008/06/30.
  for (const auto& c : cases) EXPECT_EQ(runList(dir.path(), c.args).status, c.status) << c.args;
}

}  // namespace
}  // namespace candora
