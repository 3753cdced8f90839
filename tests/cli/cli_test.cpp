// candora-cli as scripts use it: output formats, exit statuses, and loads
// against the simulated site.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "net/sitesim_fixture.h"
#include "platform/data_folder.h"
#include "store/store_writer.h"

namespace candora {
namespace {

using testing::readFileBytes;
using testing::RecordingMessages;
using testing::TempFolder;
using testing::writeFileBytes;

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

std::string binDir() {
  const char* d = std::getenv("CANDORA_BIN_DIR");
  return d && *d ? d : ".";
}

// Runs candora-cli with args; extra environment words go first ("A=b").
CliRun cli(const std::string& data, const std::string& args, const std::string& env = "") {
  TempFolder tmp;
  const std::string out = tmp.file("out"), err = tmp.file("err");
  const std::string cmd = env + " " + binDir() + "/candora-cli --data '" + data + "' " + args + " >'" + out +
                          "' 2>'" + err + "'";
  const int rc = std::system(cmd.c_str());
  return CliRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFileBytes(out), readFileBytes(err)};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// A data folder holding a small store written by the project's writer.
class StoredFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    PriceStore store{};
    ASSERT_TRUE(testing::makeEmptyStore(&store, {2008, 1, 1}, {2008, 6, 30}, 3));
    testing::addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 1);
    testing::addWeekdayStock(&store, {7203, u"トヨタ自動車", u"東証1部"}, 2, 9);
    testing::addWeekdayStock(&store, {998407, u"日経平均", u"指数"}, 3);
    bars1301 = store.stocks[0].bar_count;
    bars7203 = store.stocks[1].bar_count;
    total = bars1301 + bars7203 + store.stocks[2].bar_count;
    RecordingMessages m;
    ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, store.firstDate, m), 0);
    ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kText, store.firstDate, m), 0);
    clearStore(&store);
  }
  TempFolder dir;
  int bars1301 = 0, bars7203 = 0, total = 0;
};

TEST_F(StoredFolder, InfoAndBars) {
  CliRun r = cli(dir.path(), "info");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "stocks 3\nbars " + std::to_string(total) + "\nfirst 2008/01/01\nlast 2008/06/30\n");

  CliRun bin = cli(dir.path(), "bars 7203");
  CliRun text = cli(dir.path(), "bars 7203 --text");
  ASSERT_EQ(bin.status, 0) << bin.err;
  EXPECT_EQ(bin.out, text.out);
  const auto rows = lines(bin.out);
  ASSERT_EQ(static_cast<int>(rows.size()), bars7203);
  EXPECT_EQ(rows[0].substr(0, 11), "2008/01/01,");
  EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), ','), 6);

  EXPECT_EQ(cli(dir.path(), "bars 4444").status, 1);
  EXPECT_EQ(cli(dir.path(), "bars").status, 2);
  EXPECT_EQ(cli(dir.path(), "bars x12").status, 2);
  EXPECT_EQ(cli(dir.path(), "nosuchcommand").status, 2);
}

TEST_F(StoredFolder, SeriesWithAndWithoutThePlugin) {
  CliRun plain = cli(dir.path(), "series 1301");
  ASSERT_EQ(plain.status, 0) << plain.err;
  auto rows = lines(plain.out);
  ASSERT_GT(rows.size(), 80u);
  EXPECT_EQ(rows[0],
            "date,open,high,low,close,volume,adjusted,traded,change,ma5,ma25,ma75,vma5,vma25,vma75,"
            "psy12,rsi14,candle1,candle2");
  EXPECT_EQ(static_cast<int>(rows.size()) - 1, bars1301);  // trades every market day
  // The first day has no change and no averages; day 75 has all three.
  EXPECT_EQ(rows[1].find(",,,,,,,,,"), rows[1].find(",1,") + 2);
  const std::string d75 = rows[75];
  EXPECT_EQ(std::count(d75.begin(), d75.end(), ','), 18);

  writeFileBytes(dir.file("extdll.csv"), "cloudline.so\r\n");
  CliRun with = cli(dir.path(), "series 1301");
  ASSERT_EQ(with.status, 0) << with.err;
  rows = lines(with.out);
  EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), ','), 18 + 5);
  EXPECT_EQ(std::count(rows[60].begin(), rows[60].end(), ','), 18 + 5);

  CliRun plugins = cli(dir.path(), "plugins");
  EXPECT_NE(plugins.out.find("cloudline.so,active,"), std::string::npos);
  EXPECT_NE(plugins.out.find("proxyline.so,refused,"), std::string::npos);
}

TEST_F(StoredFolder, SaveAndExport) {
  TempFolder out;
  CliRun e = cli(dir.path(), "export '" + out.path() + "'");
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_TRUE(fileExists(out.file("1301.csv")));
  EXPECT_TRUE(fileExists(out.file("998407.csv")));
  EXPECT_EQ(cli(dir.path(), "export '" + out.path() + "' --code 4444").status, 1);

  const std::string before = readFileBytes(dir.file("value.bin"));
  CliRun s = cli(dir.path(), "save");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(readFileBytes(dir.file("value.bin")), before);  // a read and a save change nothing
  EXPECT_TRUE(fileExists(dir.file("holidays.csv")));

  CliRun late = cli(dir.path(), "save --from 2009/01/01");
  EXPECT_EQ(late.status, 1);
  EXPECT_NE(late.err.find("ファイルに格納されている株価より新しい日付は指定できません。"), std::string::npos);
  CliRun from = cli(dir.path(), "save --from 2008/03/03");
  ASSERT_EQ(from.status, 0) << from.err;
  EXPECT_EQ(readFileBytes(dir.file("len.csv")), "2008,3,3,2008,6,30\r\n");
}

// Arguments a script could get wrong are wrong usage (exit 2) before any
// load starts: a value flag without its value, a number with trailing text,
// a code beyond 32 bits.
TEST_F(StoredFolder, MalformedArgumentsAreWrongUsage) {
  const char* const cases[] = {
      "load --from",          "load --to 2008/06/30 --from", "load --threads 4x", "load --threads",
      "load --ranking 1,2,3", "load --ranking 1,",           "load --codes",      "bars 4294968597",
      "bars 1301x",           "series 4294968597",           "export x --code 4294968597",
      "save --from",
  };
  for (const char* args : cases) {
    CliRun r = cli(dir.path(), args, "CANDORA_PRICE_HOST=http://127.0.0.1:9");
    EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

TEST(CliStore, UnreadableFolderSaysWhy) {
  TempFolder dir;
  writeFileBytes(dir.file("plainfile"), "x");
  CliRun notFolder = cli(dir.file("plainfile"), "info");
  EXPECT_EQ(notFolder.status, 1);
  EXPECT_NE(notFolder.err.find("cannot read the store: Not a directory"), std::string::npos) << notFolder.err;
  CliRun empty = cli(dir.path(), "bars 1301");
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("no store"), std::string::npos) << empty.err;
}

TEST_F(StoredFolder, DamagedValueFileEndsWithTheFatalMessage) {
  writeFileBytes(dir.file("value.csv"), "2008,1,1,1,1,1\r\n");
  CliRun r = cli(dir.path(), "bars 1301 --text");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("OKをクリックするとキャンドラは終了します。"), std::string::npos);
}

std::map<std::string, std::vector<std::string>> barsOf(const std::string& data, const std::vector<int>& codes) {
  std::map<std::string, std::vector<std::string>> out;
  for (int c : codes) out[std::to_string(c)] = lines(cli(data, "bars " + std::to_string(c)).out);
  return out;
}

std::string siteEnv(const testing::SiteSim& sim) {
  return "CANDORA_PRICE_HOST=" + sim.url() + " CANDORA_RANKING_HOST=" + sim.url() +
         " CANDORA_PROFILE_HOST=" + sim.url();
}

std::string codeListArg(const TempFolder& dir, int first, int last) {
  std::string codes;
  for (int c = first; c <= last; ++c) codes += std::to_string(c) + "\r\n";
  writeFileBytes(dir.file("codes.csv"), codes);
  return " --codes '" + dir.file("codes.csv") + "'";
}

std::vector<int> storedCodes(const std::string& data, int first, int last) {
  std::vector<int> stored;
  for (int c = first; c <= last; ++c)
    if (!lines(cli(data, "bars " + std::to_string(c)).out).empty()) stored.push_back(c);
  return stored;
}

// A faulty site: the stocks whose pages came keep them, the others keep what
// they had; the load names the short stocks on standard error and keeps
// them in missed.csv, and the next load from a sound site fills their gaps
// so that the store equals one loaded from a sound site in one go.
TEST(CliLoad, FaultyPagesAreNamedAndALaterLoadFillsTheirGaps) {
  TempFolder data, ref, codesDir;
  const std::string list = codeListArg(codesDir, 1301, 1460);
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--stocks", "2000", "--seed", "3"}));
  CliRun first = cli(data.path(), "load --source internet --from 2026/06/01 --to 2026/07/31 --threads 4" + list,
                     siteEnv(sim));
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("range 2026/06/01 - 2026/07/31"), std::string::npos);
  EXPECT_FALSE(fileExists(data.file("missed.csv")));
  const std::vector<int> stored = storedCodes(data.path(), 1301, 1460);
  ASSERT_GT(stored.size(), 10u);
  const auto before = barsOf(data.path(), stored);

  // Extend the range while a share of the answers fail.
  sim.stop();
  ASSERT_TRUE(sim.start({"--stocks", "2000", "--seed", "3", "--status", "40", "--cut", "20"}));
  CliRun second = cli(data.path(), "load --to 2026/08/31 --threads 4", siteEnv(sim));
  ASSERT_EQ(second.status, 0) << second.err;
  const auto after = barsOf(data.path(), stored);
  std::vector<int> kept;
  int grown = 0;
  for (const auto& [code, rows] : before) {
    const auto& now = after.at(code);
    // Every stock keeps all it had; a failed one gains nothing, a good one the new days.
    ASSERT_GE(now.size(), rows.size()) << code;
    for (size_t k = 0; k < rows.size(); ++k) ASSERT_EQ(now[k], rows[k]) << code;
    if (now.size() == rows.size()) kept.push_back(std::stoi(code)); else ++grown;
    for (size_t k = rows.size(); k < now.size(); ++k) EXPECT_GT(now[k], "2026/07/31") << code;
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_GT(grown, 0);
  const std::string count = std::to_string(kept.size()) + "銘柄";
  EXPECT_NE(second.err.find(count), std::string::npos) << second.err;
  for (int code : kept) EXPECT_NE(second.err.find(std::to_string(code)), std::string::npos) << code;
  const std::string missed = readFileBytes(data.file("missed.csv"));
  EXPECT_NE(missed.find(std::to_string(kept[0]) + ",2026,8,1,2026,8,31\r\n"), std::string::npos) << missed;

  // The next load, from a sound site and with nothing newer to fetch, fills the gaps.
  sim.stop();
  ASSERT_TRUE(sim.start({"--stocks", "2000", "--seed", "3"}));
  CliRun third = cli(data.path(), "load --to 2026/08/31 --threads 4", siteEnv(sim));
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(third.err.find("銘柄の株価を最新にできませんでした"), std::string::npos) << third.err;
  EXPECT_FALSE(fileExists(data.file("missed.csv")));
  CliRun whole = cli(ref.path(), "load --source internet --from 2026/06/01 --to 2026/08/31 --threads 4" + list,
                     siteEnv(sim));
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(barsOf(data.path(), stored), barsOf(ref.path(), stored));
}

// A site that answers nothing fails the load and leaves the folder as it was.
TEST(CliLoad, ASiteThatAnswersNothingFailsAndSavesNothing) {
  TempFolder data, codesDir;
  const std::string list = codeListArg(codesDir, 1301, 1312);
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--stocks", "2000", "--seed", "3"}));
  ASSERT_EQ(cli(data.path(), "load --source internet --from 2026/06/01 --to 2026/07/31" + list, siteEnv(sim)).status,
            0);
  std::map<std::string, std::string> files;
  for (const char* f : {"len.csv", "value.bin", "index.bin", "quick.bin"}) files[f] = readFileBytes(data.file(f));
  struct Case { const char* what; std::vector<std::string> sim; };
  const Case cases[] = {{"closed port", {}}, {"503", {"--status", "100"}}, {"resets", {"--reset", "100"}},
                        {"cut pages", {"--cut", "100"}}, {"no markers", {"--bad-markers", "100"}}};
  for (const Case& c : cases) {
    testing::SiteSim bad;
    std::string env = "CANDORA_PRICE_HOST=http://127.0.0.1:1";
    if (!c.sim.empty()) {
      std::vector<std::string> args = {"--stocks", "2000", "--seed", "3"};
      args.insert(args.end(), c.sim.begin(), c.sim.end());
      ASSERT_TRUE(bad.start(args));
      env = siteEnv(bad);
    }
    std::vector<std::string> loads = {"load --to 2026/08/31"};
    if (c.sim.empty()) loads.push_back("load --source internet --from 2026/06/01 --to 2026/08/31");
    for (const std::string& args : loads) {
      CliRun r = cli(data.path(), args + list, env);
      EXPECT_EQ(r.status, 1) << c.what << ": " << args;
      EXPECT_NE(r.err.find("読み込めませんでした"), std::string::npos) << c.what << "\n" << r.err;
      for (const auto& [f, bytes] : files) EXPECT_EQ(readFileBytes(data.file(f)), bytes) << c.what << " " << f;
      EXPECT_FALSE(fileExists(data.file("missed.csv")));
    }
  }
}

// A range of Monday to Friday keeps its five days, a one-day range its day.
TEST(CliLoad, WeekAndOneDayRangesKeepEveryTradingDay) {
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--stocks", "2000", "--seed", "3"}));
  TempFolder codesDir;
  const std::string list = codeListArg(codesDir, 1301, 1320);
  struct Case { const char* from; const char* to; };
  for (const Case c : {Case{"2024/06/24", "2024/06/28"}, Case{"2024/06/26", "2024/06/26"},
                       Case{"2024/06/22", "2024/06/30"}}) {
    TempFolder data, ref;
    CliRun r = cli(data.path(), std::string("load --source internet --from ") + c.from + " --to " + c.to + list,
                   siteEnv(sim));
    ASSERT_EQ(r.status, 0) << c.from << "\n" << r.err;
    // The same days inside a longer range are the truth.
    CliRun wide = cli(ref.path(), "load --source internet --from 2024/06/01 --to 2024/07/31" + list, siteEnv(sim));
    ASSERT_EQ(wide.status, 0) << wide.err;
    int compared = 0;
    for (int code : storedCodes(ref.path(), 1301, 1320)) {
      std::vector<std::string> want;
      for (const std::string& row : lines(cli(ref.path(), "bars " + std::to_string(code)).out))
        if (row.substr(0, 10) >= c.from && row.substr(0, 10) <= c.to) want.push_back(row);
      EXPECT_EQ(lines(cli(data.path(), "bars " + std::to_string(code)).out), want) << code << " " << c.from;
      compared += !want.empty();
    }
    EXPECT_GT(compared, 0) << c.from;
  }
  TempFolder data;
  CliRun backwards = cli(data.path(), "load --source internet --from 2024/06/27 --to 2024/06/26" + list, siteEnv(sim));
  EXPECT_EQ(backwards.status, 1);
  EXPECT_NE(backwards.err.find("読み込み終了日より開始日を新しくできません。"), std::string::npos);
}

}  // namespace
}  // namespace candora
