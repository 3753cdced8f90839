// candora-cli screen and simulate over the small stored folder: 1301 and
// 7203 (東証1部, 7203 missing every ninth weekday) and the index 998407
// (指数), 2008/01/01 to 2008/06/30.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"

namespace candora {
namespace {

using testing::cli;
using testing::CliRun;
using testing::lines;
using testing::StoredFolder;
using testing::writeFileBytes;

// cond.csv lines in code page 932.
void writeConditions(const std::string& folder, const std::u16string& text) {
  writeFileBytes(folder + "/cond.csv", toCodePage(kCp932, text));
}

// Set 0: every bar passes the price condition; set 3: 東証1部 only; set 5:
// the index's market only.
// The first two fields of a row, with their commas.
std::string head2(const std::string& row) { return row.substr(0, row.find(',', row.find(',') + 1) + 1); }

const std::u16string kConditions =
    u"0,TITLE,買い1\r\n3,EXTRA_RANGE,1,0,0.00,0,0.00\r\n"
    u"3,TITLE,買い4\r\n2,EXTRA_STR_LIST,1,東証1部\r\n"
    u"5,TITLE,売り1\r\n2,EXTRA_STR_LIST,1,指数\r\n";

TEST_F(StoredFolder, ScreenListsThePassingStocksOfTheDate) {
  writeConditions(dir.path(), kConditions);
  struct Case {
    std::string args;
    std::string out;
  } cases[] = {
      {"screen 3 --date 2008/01/10", "1301,極洋\n7203,トヨタ自動車\n"},
      {"screen 3 --date 2008/01/11", "1301,極洋\n"},  // 7203 has no bar that day
      {"screen 0 --date 2008/01/10", "1301,極洋\n7203,トヨタ自動車\n998407,日経平均\n"},
      {"screen 5", "998407,日経平均\n"},                 // the last stored date
      {"screen 0 --date 2008/01/12", ""},                // a Saturday
      {"screen 1", ""},                                  // nothing enabled: nothing listed
  };
  for (const Case& c : cases) {
    CliRun r = cli(dir.path(), c.args);
    EXPECT_EQ(r.status, 0) << c.args << r.err;
    EXPECT_EQ(r.out, c.out) << c.args;
  }
  for (const char* bad : {"screen", "screen 10", "screen x", "screen 0 --date 2008/13/45", "screen 0 --date"})
    EXPECT_EQ(cli(dir.path(), bad).status, 2) << bad;
  CliRun outside = cli(dir.path(), "screen 0 --date 2009/01/05");
  EXPECT_EQ(outside.status, 1);
  EXPECT_NE(outside.err.find("outside"), std::string::npos);
}

TEST_F(StoredFolder, ScreenTakesThePluginsConditions) {
  writeConditions(dir.path(), kConditions);
  writeFileBytes(dir.file("extdll.csv"), "cloudline.so\r\n");
  ASSERT_TRUE(makeFolders(dir.file("cloudline")));
  // Set 0: the first counter must reach a million; set 2: a plug-in
  // condition that passes every stock is its only condition.
  writeFileBytes(dir.file("cloudline/cond.csv"),
                 "0,TITLE\r\n1,1,1000000.00,0,0.00\r\n2,TITLE\r\n1,1,-1000000.00,0,0.00\r\n");
  EXPECT_EQ(cli(dir.path(), "screen 0 --date 2008/01/10").out, "");
  EXPECT_EQ(cli(dir.path(), "screen 2 --date 2008/01/10").out, "1301,極洋\n7203,トヨタ自動車\n998407,日経平均\n");
  writeFileBytes(dir.file("extdll.csv"), "");
  EXPECT_EQ(cli(dir.path(), "screen 2 --date 2008/01/10").out, "");
}

TEST_F(StoredFolder, SimulateTheMarketAndOneStock) {
  writeConditions(dir.path(), kConditions);
  writeFileBytes(dir.file("simf.csv"), "TTTTTTTTTTF");
  CliRun r = cli(dir.path(), "simulate");
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = lines(r.out);
  ASSERT_EQ(rows.size(), 1u + 10u + 1u + 1u + 3u) << r.out;
  EXPECT_EQ(rows[0], "set,hits,mean,days");
  EXPECT_EQ(head2(rows[1]), "買い1," + std::to_string(total) + ",");
  EXPECT_EQ(rows[2], "買い2,,,");
  EXPECT_EQ(rows[4].rfind("買い4,", 0), 0u);
  EXPECT_NE(rows[4], "買い4,,,");
  EXPECT_EQ(rows[11], "");
  EXPECT_EQ(rows[12], "code,name,max-min,買い1,買い2,買い3,買い4,買い5,売り1,売り2,売り3,売り4,売り5");
  EXPECT_EQ(rows[13].rfind("1301,極洋,,", 0), 0u) << rows[13];  // buy sets only: no max-min
  EXPECT_EQ(rows[15].rfind("998407,日経平均,0.0,", 0), 0u) << rows[15];  // sets 0 and 5 on the same bars
  EXPECT_EQ(std::count(rows[14].begin(), rows[14].end(), ','), 12);

  // Set 0 switched off: the market run skips it, the one-stock run does not.
  writeFileBytes(dir.file("simf.csv"), "FTTTTTTTTTF");
  rows = lines(cli(dir.path(), "simulate").out);
  ASSERT_GT(rows.size(), 2u);
  EXPECT_EQ(rows[1], "買い1,,,");
  CliRun one = cli(dir.path(), "simulate --code 1301");
  ASSERT_EQ(one.status, 0) << one.err;
  rows = lines(one.out);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0], "set,hits,mean,days,hits...");
  const std::string& buy1 = rows[1];
  EXPECT_EQ(std::count(buy1.begin(), buy1.end(), ','), 3 + bars1301);
  EXPECT_EQ(head2(buy1), "買い1," + std::to_string(bars1301) + ",");
  EXPECT_NE(buy1.find(" 2008/1/1,"), std::string::npos);
  EXPECT_EQ(rows[6], "売り1,,,");

  // At the next day's open the firing on the last bar has no trade.
  rows = lines(cli(dir.path(), "simulate --code 1301 --next-open").out);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(head2(rows[1]), "買い1," + std::to_string(bars1301 - 1) + ",");
  EXPECT_EQ(rows[1].find(" 2008/1/1,"), std::string::npos);

  EXPECT_EQ(cli(dir.path(), "simulate --code 4444").status, 1);
  for (const char* bad : {"simulate --code", "simulate --code x", "simulate 3", "simulate --threads 2"})
    EXPECT_EQ(cli(dir.path(), bad).status, 2) << bad;
}

}  // namespace
}  // namespace candora
