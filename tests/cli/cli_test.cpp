// candora-cli as scripts use it: output formats, exit statuses, and loads
// against the simulated site.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "net/sitesim_fixture.h"
#include "net/statements.h"
#include "session/load_pipeline.h"
#include "platform/data_folder.h"
#include "store/len_file.h"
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

// --- the store is never mixed or thrown away -----------------------------------

// Adds stored statements (consolidate.csv and len.csv's second line) and a
// split.csv naming 1301 to a stored folder.
void addStatementsAndSplits(const std::string& folder) {
  PriceStore store{};
  RecordingMessages m;
  ASSERT_EQ(loadStoredFolder(&store, folder, StoreFormat::kBinary, nullptr, m), 3);
  StatementStore st;
  st.counts[0] = 1;
  stockPeriods(&st, 0)[0].sales = 123456;
  stockPeriods(&st, 0)[0].months = 12;
  st.counts[1] = -1;
  st.date = makeStoreTime(2008, 7, 1);
  ASSERT_TRUE(saveStatements(folder, &store, &st, &m));
  clearStore(&store);
  writeFileBytes(joinPath(folder, "split.csv"), "1301\r\n");
}

// The files a save switches, as a reader finds them.
using Image = std::map<std::string, std::string>;
Image storeImage(const std::string& folder) {
  Image image;
  for (const char* name : {"value.bin", "index_bin.csv", "quick_bin.bin", "len.csv", "split.csv", "consolidate.csv"})
    image[name] = readFileBytes(joinPath(folder, name));
  return image;
}

void copyFolder(const std::string& from, const std::string& to) {
  ASSERT_EQ(std::system(("cp -a '" + from + "/.' '" + to + "'").c_str()), 0);
}

TEST_F(StoredFolder, SaveKeepsTheStatementsAndSplitCsv) {
  addStatementsAndSplits(dir.path());
  const std::string statements = readFileBytes(dir.file("consolidate.csv"));
  const std::string len = readFileBytes(dir.file("len.csv"));
  ASSERT_EQ(len, "2008,1,1,2008,6,30\r\n2008,7,1,2008,7,1\r\n");
  for (const char* args : {"save", "save --text"}) {
    CliRun s = cli(dir.path(), args);
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(readFileBytes(dir.file("len.csv")), len) << args;
    EXPECT_EQ(readFileBytes(dir.file("consolidate.csv")), statements) << args;
    EXPECT_EQ(readFileBytes(dir.file("split.csv")), "1301\r\n") << args;
  }
  CliRun from = cli(dir.path(), "save --from 2008/03/03");
  ASSERT_EQ(from.status, 0) << from.err;
  EXPECT_EQ(readFileBytes(dir.file("len.csv")), "2008,3,3,2008,6,30\r\n2008,7,1,2008,7,1\r\n");
}

std::string rename_killer() {
  return binDir() + "/../test-lib/kill_at_rename.so";
}

TEST_F(StoredFolder, SaveKilledAtEveryRenameLeavesTheOldStoreOrTheNew) {
  addStatementsAndSplits(dir.path());
  TempFolder reference;
  copyFolder(dir.path(), reference.path());
  const Image oldImage = storeImage(dir.path());
  const std::string oldBars = cli(dir.path(), "bars 7203").out;
  ASSERT_EQ(cli(reference.path(), "save --from 2008/03/03").status, 0);
  const Image newImage = storeImage(reference.path());
  const std::string newBars = cli(reference.path(), "bars 7203").out;
  ASSERT_NE(oldImage, newImage);
  ASSERT_NE(oldBars, newBars);
  ASSERT_TRUE(fileExists(rename_killer()));
  // Sanitizer runtimes insist on coming first; the preloaded library does not mind.
  const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  const std::string preload = "ASAN_OPTIONS='" + asan + ":verify_asan_link_order=0' LD_PRELOAD='" + rename_killer() + "'";
  bool survived = false;
  for (int at = 1; at <= 40 && !survived; ++at) {
    TempFolder d;
    copyFolder(dir.path(), d.path());
    CliRun killed = cli(d.path(), "save --from 2008/03/03", preload + " CANDORA_KILL_AT_RENAME=" + std::to_string(at));
    survived = killed.status == 0;
    ASSERT_TRUE(survived || killed.status == 128 + SIGKILL) << at << " " << killed.err;
    CliRun info = cli(d.path(), "info");  // the next reader settles the folder
    ASSERT_EQ(info.status, 0) << at << " " << info.err;
    const Image now = storeImage(d.path());
    ASSERT_TRUE(now == oldImage || now == newImage) << "killed at rename " << at;
    EXPECT_EQ(cli(d.path(), "bars 7203").out, now == oldImage ? oldBars : newBars) << at;
    EXPECT_FALSE(fileExists(d.file("commit.csv"))) << at;
    if (survived) {
      EXPECT_EQ(now, newImage);
    }
  }
  EXPECT_TRUE(survived);
}

TEST_F(StoredFolder, SaveKilledAtRandomMomentsLeavesTheOldStoreOrTheNew) {
  addStatementsAndSplits(dir.path());
  TempFolder reference;
  copyFolder(dir.path(), reference.path());
  const Image oldImage = storeImage(dir.path());
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(cli(reference.path(), "save --from 2008/03/03").status, 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  const Image newImage = storeImage(reference.path());
  const std::string program = binDir() + "/candora-cli";
  std::mt19937 random(29);
  std::uniform_int_distribution<long> pick(0, span.count() + 1000);
  for (int round = 0; round < 16; ++round) {
    TempFolder d;
    copyFolder(dir.path(), d.path());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execl(program.c_str(), program.c_str(), "--data", d.path().c_str(), "save", "--from", "2008/03/03",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(pick(random)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_EQ(cli(d.path(), "info").status, 0) << round;
    const Image now = storeImage(d.path());
    ASSERT_TRUE(now == oldImage || now == newImage) << "round " << round;
  }
}

TEST_F(StoredFolder, ALoadThatCannotReadTheStoreLeavesItAlone) {
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--stocks", "40", "--seed", "4"}));
  const std::string env = "CANDORA_PRICE_HOST=" + sim.url() + " CANDORA_RANKING_HOST=" + sim.url() +
                          " CANDORA_PROFILE_HOST=" + sim.url();
  struct Case {
    const char* what;
    std::vector<const char*> remove;  // store files taken away first
    const char* len;                  // len.csv's bytes, or nullptr to keep it
    const char* args;
    const char16_t* says;
  };
  const Case cases[] = {
      {"damaged len.csv", {}, "garbage\r\n", "load --from 2026/06/01 --to 2026/06/30", u"株価日付ファイルが異常です。"},
      {"damaged len.csv, internet asked", {}, "garbage\r\n", "load --source internet --from 2026/06/01 --to 2026/06/30",
       u"株価日付ファイルが読めないため読み込みを中止しました。"},
      {"len.csv gone", {"len.csv"}, nullptr, "load --from 2026/06/01 --to 2026/06/30",
       u"株価日付ファイルが読めないため読み込みを中止しました。"},
      {"text asked, binary stored", {"index.csv", "value.csv", "quick.bin"}, nullptr, "load --text",
       u"CSV形式の株価ファイルがありません。"},
      {"binary asked, text stored", {"index_bin.csv", "value.bin", "quick_bin.bin"}, nullptr, "load",
       u"バイナリ形式の株価ファイルがありません。"},
      {"binary asked of another folder holding text", {}, nullptr, "load --source OTHER",
       u"バイナリ形式の株価ファイルがありません。"},
  };
  for (const Case& c : cases) {
    TempFolder d, other;
    copyFolder(dir.path(), d.path());
    copyFolder(dir.path(), other.path());
    for (const char* name : {"index_bin.csv", "value.bin", "quick_bin.bin"}) std::remove(other.file(name).c_str());
    for (const char* name : c.remove) std::remove(d.file(name).c_str());
    if (c.len) writeFileBytes(d.file("len.csv"), c.len);
    std::string args = c.args;
    if (args.find("OTHER") != std::string::npos) args.replace(args.find("OTHER"), 5, "'" + other.path() + "'");
    const Image before = storeImage(d.path());
    const std::string textBefore = readFileBytes(d.file("index.csv")) + readFileBytes(d.file("value.csv"));
    CliRun r = cli(d.path(), args, env);
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find(toUtf8(c.says)), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_EQ(storeImage(d.path()), before) << c.what;
    EXPECT_EQ(readFileBytes(d.file("index.csv")) + readFileBytes(d.file("value.csv")), textBefore) << c.what;
    EXPECT_FALSE(fileExists(d.file("holidays.csv"))) << c.what;  // no save ran
  }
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

TEST(CliLoad, FaultyPagesLeaveTheirStocksAsTheyWere) {
  TempFolder data, codesDir;
  std::string codes;
  for (int c = 1301; c <= 1460; ++c) codes += std::to_string(c) + "\r\n";
  writeFileBytes(codesDir.file("codes.csv"), codes);
  const std::string list = " --codes '" + codesDir.file("codes.csv") + "'";

  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--stocks", "2000", "--seed", "3"}));
  const std::string env = "CANDORA_PRICE_HOST=" + sim.url() + " CANDORA_RANKING_HOST=" + sim.url() +
                          " CANDORA_PROFILE_HOST=" + sim.url();
  CliRun first = cli(data.path(), "load --source internet --from 2026/06/01 --to 2026/07/31 --threads 4" + list, env);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("range 2026/06/01 - 2026/07/31"), std::string::npos);
  const auto info = lines(cli(data.path(), "info").out);
  ASSERT_EQ(info.size(), 4u);
  const int stocks = std::atoi(info[0].c_str() + 7);
  ASSERT_GT(stocks, 10);
  std::vector<int> stored;
  for (int c = 1301; c <= 1460; ++c)
    if (!lines(cli(data.path(), "bars " + std::to_string(c)).out).empty()) stored.push_back(c);
  const auto before = barsOf(data.path(), stored);

  // Extend the range while a share of the answers fail.
  sim.stop();
  ASSERT_TRUE(sim.start({"--stocks", "2000", "--seed", "3", "--status", "40", "--cut", "20"}));
  const std::string env2 = "CANDORA_PRICE_HOST=" + sim.url();
  CliRun second = cli(data.path(), "load --to 2026/08/31 --threads 4", env2);
  ASSERT_EQ(second.status, 0) << second.err;
  const auto after = barsOf(data.path(), stored);
  int kept = 0, grown = 0;
  for (const auto& [code, rows] : before) {
    const auto& now = after.at(code);
    // Every stock keeps all it had; a failed one gains nothing, a good one the new days.
    ASSERT_GE(now.size(), rows.size()) << code;
    for (size_t k = 0; k < rows.size(); ++k) ASSERT_EQ(now[k], rows[k]) << code;
    if (now.size() == rows.size()) ++kept; else ++grown;
    for (size_t k = rows.size(); k < now.size(); ++k) EXPECT_GT(now[k], "2026/07/31") << code;
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(grown, 0);
}

class SimLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.start({"--stocks", "2000", "--seed", "6"}));
    env = "CANDORA_PRICE_HOST=" + sim.url() + " CANDORA_RANKING_HOST=" + sim.url() +
          " CANDORA_PROFILE_HOST=" + sim.url();
  }
  // A code file of the given codes, one a line.
  std::string codeFile(const std::vector<int>& codes) {
    std::string text;
    for (int c : codes) text += std::to_string(c) + "\r\n";
    const std::string path = lists.file("codes" + std::to_string(++files) + ".csv");
    writeFileBytes(path, text);
    return path;
  }
  std::vector<int> storedCodes() {
    std::vector<int> codes;
    for (const std::string& l : lines(readFileBytes(data.file("index_bin.csv")))) codes.push_back(std::atoi(l.c_str()));
    return codes;
  }
  testing::SiteSim sim;
  std::string env;
  TempFolder data, lists;
  int files = 0;
};

TEST_F(SimLoad, ACodeListLoadDoesNotShrinkTheStoreUnasked) {
  std::vector<int> all;
  for (int c = 1301; c <= 1400; ++c) all.push_back(c);
  CliRun first = cli(data.path(), "load --source internet --from 2026/06/01 --to 2026/06/30 --codes '" + codeFile(all) + "'", env);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::vector<int> stored = storedCodes();
  ASSERT_GT(stored.size(), 5u);
  const std::string before = readFileBytes(data.file("index_bin.csv")) + readFileBytes(data.file("value.bin"));

  const std::vector<int> three(stored.begin(), stored.begin() + 3);
  for (const char* source : {"", " --source internet --from 2026/06/01"}) {
    CliRun shrink = cli(data.path(), std::string("load --to 2026/07/15 --codes '") + codeFile(three) + "'" + source, env);
    EXPECT_EQ(shrink.status, 1) << source;
    EXPECT_NE(shrink.err.find("銘柄あります。保存すると失われるため保存しませんでした。"), std::string::npos) << shrink.err;
    EXPECT_NE(shrink.err.find("--replace"), std::string::npos);
    EXPECT_EQ(readFileBytes(data.file("index_bin.csv")) + readFileBytes(data.file("value.bin")), before) << source;
  }
  // Every stored stock listed (and one more): nothing is lost, so it saves.
  std::vector<int> more = stored;
  more.push_back(1401);
  CliRun grow = cli(data.path(), "load --to 2026/07/15 --codes '" + codeFile(more) + "'", env);
  ASSERT_EQ(grow.status, 0) << grow.err;
  EXPECT_GE(storedCodes().size(), stored.size());
  // Asked for: the store becomes the three stocks.
  CliRun replace = cli(data.path(), "load --codes '" + codeFile(three) + "' --replace", env);
  ASSERT_EQ(replace.status, 0) << replace.err;
  EXPECT_EQ(storedCodes(), three);
}

TEST_F(SimLoad, AStatementsFetchThatFailsKeepsTheStoredStatements) {
  std::vector<int> codes;
  for (int c = 1301; c <= 1340; ++c) codes.push_back(c);
  const std::string list = " --codes '" + codeFile(codes) + "'";
  CliRun first = cli(data.path(), "load --source internet --from 2026/06/01 --to 2026/06/30 --statements" + list, env);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string statements = readFileBytes(data.file("consolidate.csv"));
  const auto len = lines(readFileBytes(data.file("len.csv")));
  ASSERT_EQ(len.size(), 2u);
  ASSERT_NE(statements.find(",12,12"), std::string::npos);  // months of fetched periods

  // The company-profile host is down: the prices load and save, the
  // statements stay as they were.
  const std::string outage = "CANDORA_PRICE_HOST=" + sim.url() + " CANDORA_PROFILE_HOST=http://127.0.0.1:1";
  CliRun second = cli(data.path(), "load --to 2026/07/15 --statements" + list, outage);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find("連結決算を読み込めませんでした"), std::string::npos) << second.err;
  EXPECT_EQ(readFileBytes(data.file("consolidate.csv")), statements);
  const auto after = lines(readFileBytes(data.file("len.csv")));
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1], len[1]);
  EXPECT_NE(after[0], len[0]);  // the prices moved on
}

}  // namespace
}  // namespace candora
