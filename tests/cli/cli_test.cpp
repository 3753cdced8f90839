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

#include "cli/cli_fixture.h"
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

using testing::binDir;
using testing::cli;
using testing::RecordingMessages;
using testing::CliRun;
using testing::lines;
using testing::readFileBytes;
using testing::StoredFolder;
using testing::TempFolder;
using testing::writeFileBytes;

// SetUp wrote the same store in binary and in text form. `info` prints four lines: the stock
// count, the bar total summed in SetUp, and the store's first and last dates.
TEST_F(StoredFolder, InfoAndBars) {
  CliRun r = cli(dir.path(), "info");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "stocks 3\nbars " + std::to_string(total) + "\nfirst 2008/01/01\nlast 2008/06/30\n");

  // The plain call reads the binary files and `--text` reads the text files. Equal output shows
  // that both files SetUp wrote hold the same bars for 7203.
  CliRun bin = cli(dir.path(), "bars 7203");
  CliRun text = cli(dir.path(), "bars 7203 --text");
  ASSERT_EQ(bin.status, 0) << bin.err;
  EXPECT_EQ(bin.out, text.out);
  const auto rows = lines(bin.out);
  // There is one row per stored bar. Each row starts with a zero-padded date and has seven
  // comma-separated fields, so six commas.
  ASSERT_EQ(static_cast<int>(rows.size()), bars7203);
  EXPECT_EQ(rows[0].substr(0, 11), "2008/01/01,");
  EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), ','), 6);

  // Exit statuses differ by cause. A well-formed code with no stock gives 1. A missing code, a
  // code with letters, or an unknown command is wrong usage and gives 2.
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
  // Row 0 is the header. The remaining rows equal the bar count only because 1301 was built with a
  // bar on every weekday of the range.
  EXPECT_EQ(static_cast<int>(rows.size()) - 1, bars1301);  // trades every market day
  // The first day has no change and no averages; day 75 has all three.
  EXPECT_EQ(rows[1].find(",,,,,,,,,"), rows[1].find(",1,") + 2);
  // rows[75] is the 75th day. It is the first day with a 75-day average, so all 19 columns are
  // filled and the row has 18 commas.
  const std::string d75 = rows[75];
  EXPECT_EQ(std::count(d75.begin(), d75.end(), ','), 18);

  // Listing cloudline.so in extdll.csv turns that plug-in on. Its columns show up as 5 more
  // commas, both in the header and in the data of row 60.
  writeFileBytes(dir.file("extdll.csv"), "cloudline.so\r\n");
  CliRun with = cli(dir.path(), "series 1301");
  ASSERT_EQ(with.status, 0) << with.err;
  rows = lines(with.out);
  EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), ','), 18 + 5);
  EXPECT_EQ(std::count(rows[60].begin(), rows[60].end(), ','), 18 + 5);

  // `plugins` prints one line per plug-in: file name, state, then its column titles. golden.so is
  // found but reported inactive because extdll.csv does not name it.
  CliRun plugins = cli(dir.path(), "plugins");
  EXPECT_NE(plugins.out.find("cloudline.so,active,"), std::string::npos);
  // The program folder holds the shipped plug-ins only: nothing refused.
  EXPECT_EQ(plugins.out.find(",refused,"), std::string::npos);
  EXPECT_NE(plugins.out.find("golden.so,inactive,ゴールデン,ゴールデン,ゴールデン\n"), std::string::npos);

  // The other five shipped plug-ins add their lines after cloudline's.
  writeFileBytes(dir.file("extdll.csv"),
                 "cloudline.so\r\ngolden.so\r\nsigmaenv.so\r\nslopepct.so\r\nflowratio.so\r\ntext.so\r\n");
  // The list names all six shipped plug-ins, but not in alphabetical order: golden, sigmaenv,
  // slopepct, flowratio, text.
  CliRun all = cli(dir.path(), "series 1301");
  ASSERT_EQ(all.status, 0) << all.err;
  rows = lines(all.out);
  // The header tail after cloudline's last column follows the file names alphabetically. That is
  // flowratio's three ratios, golden's three, sigmaenv's two, slopepct's three, then text. It is
  // not the order written in extdll.csv.
  EXPECT_EQ(rows[0].substr(rows[0].find("先行2")),
            "先行2,Val/MA5,Val/MA25,Val/MA75,ゴールデン,ゴールデン,ゴールデン,シグマ,ポジション,"
            "MA5増加,MA25増加,MA75増加,テキスト")
      << "file-name order";
  // The 18 base commas plus 17 plug-in columns: 5 cloudline + 3 flowratio + 3 golden + 2 sigmaenv
  // + 3 slopepct + 1 text. That makes 36 cells in all.
  EXPECT_EQ(std::count(rows[100].begin(), rows[100].end(), ','), 18 + 17);
  std::vector<std::string> cells;
  std::stringstream row(rows[100]);
  for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
  ASSERT_EQ(cells.size(), 36u);
  // Cells 0–18 are the base columns, 19–23 cloudline, and 24–26 flowratio. So cells[24] is the
  // first ratio, and three decimals leave four characters from the point to the end.
  EXPECT_EQ(cells[24].size() - cells[24].find('.'), 4u) << "ratios \"%.3f\": " << rows[100];
  // Cells 27–29 are golden, so cells[30] is sigmaenv's first column. One decimal leaves two
  // characters counted from the point.
  EXPECT_EQ(cells[30].size() - cells[30].find('.'), 2u) << "sigma \"%.1f\"";
  // Cells 32–34 are slopepct's three columns and cell 35 is the text plug-in's only column. The
  // two must hold the same text.
  EXPECT_EQ(cells[35], cells[32]) << "the text line repeats the ma5 slope";
  plugins = cli(dir.path(), "plugins");
  for (const char* line : {"flowratio.so,active,Val/MA5,Val/MA25,Val/MA75\n", "sigmaenv.so,active,シグマ,ポジション\n",
                           "slopepct.so,active,MA5増加,MA25増加,MA75増加\n", "text.so,active,テキスト\n",
                           "golden.so,active,ゴールデン,ゴールデン,ゴールデン\n"})
    EXPECT_NE(plugins.out.find(line), std::string::npos) << line;
}

TEST_F(StoredFolder, SaveAndExport) {
  TempFolder out;
  // Export writes one CSV per stock, named by its code. Naming a code that is not stored with
  // `--code` ends with status 1.
  CliRun e = cli(dir.path(), "export '" + out.path() + "'");
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_TRUE(fileExists(out.file("1301.csv")));
  EXPECT_TRUE(fileExists(out.file("998407.csv")));
  EXPECT_EQ(cli(dir.path(), "export '" + out.path() + "' --code 4444").status, 1);

  // Saving a store that was only read rewrites value.bin byte for byte. holidays.csv is not among
  // the files SetUp wrote, so its presence shows the save ran.
  const std::string before = readFileBytes(dir.file("value.bin"));
  CliRun s = cli(dir.path(), "save");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(readFileBytes(dir.file("value.bin")), before);  // a read and a save change nothing
  EXPECT_TRUE(fileExists(dir.file("holidays.csv")));

  // A start date later than the stored prices is refused with status 1. A valid `--from` makes
  // len.csv's first line the new start and the old end, as year,month,day triples ending in CRLF.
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
  // 4294968597 is 2^32 + 1301. A parser that cut it to 32 bits would quietly read it as the stored
  // stock 1301 instead of failing.
  const char* const cases[] = {
      "load --from",          "load --to 2008/06/30 --from", "load --threads 4x", "load --threads",
      "load --ranking 1,2,3", "load --ranking 1,",           "load --codes",      "bars 4294968597",
      "bars 1301x",           "series 4294968597",           "export x --code 4294968597",
      "save --from",
  };
  for (const char* args : cases) {
    // The price host points at port 9 on the loopback address. A case that got past parsing would
    // fail the load with status 1 rather than 2, so the status tells the two apart.
    CliRun r = cli(dir.path(), args, "CANDORA_PRICE_HOST=http://127.0.0.1:9");
    EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

TEST(CliStore, UnreadableFolderSaysWhy) {
  TempFolder dir;
  writeFileBytes(dir.file("plainfile"), "x");
  // The data path names a plain file, so the store read fails and the system's reason text must
  // appear. An empty folder is reported as holding no store.
  CliRun notFolder = cli(dir.file("plainfile"), "info");
  EXPECT_EQ(notFolder.status, 1);
  EXPECT_NE(notFolder.err.find("cannot read the store: Not a directory"), std::string::npos) << notFolder.err;
  CliRun empty = cli(dir.path(), "bars 1301");
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("no store"), std::string::npos) << empty.err;
}

// --- the store is never mixed or thrown away -----------------------------------

// Adds stored statements (consolidate.csv and len.csv's second line) and a
// split.csv naming 1301 to a stored folder.
void addStatementsAndSplits(const std::string& folder) {
  PriceStore store{};
  RecordingMessages m;
  // The load must find all three stocks SetUp wrote. They are then saved back together with a
  // statement store.
  ASSERT_EQ(loadStoredFolder(&store, folder, StoreFormat::kBinary, nullptr, m), 3);
  StatementStore st;
  // Stock 0 gets one period: sales 123456 over 12 months. Stock 1's count is set to -1, and the
  // statements are dated 2008/7/1. The later test shows this date as len.csv's second line.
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
// The image gathers the files a save switches, both binary store files and side files. Comparing
// two images compares all six at once.
Image storeImage(const std::string& folder) {
  Image image;
  for (const char* name : {"value.bin", "index_bin.csv", "quick_bin.bin", "len.csv", "split.csv", "consolidate.csv"})
    image[name] = readFileBytes(joinPath(folder, name));
  return image;
}

void copyFolder(const std::string& from, const std::string& to) {
  // Copying "from/." with `cp -a` brings every entry, hidden ones too, with its attributes into
  // the existing target folder.
  ASSERT_EQ(std::system(("cp -a '" + from + "/.' '" + to + "'").c_str()), 0);
}

TEST_F(StoredFolder, SaveKeepsTheStatementsAndSplitCsv) {
  addStatementsAndSplits(dir.path());
  const std::string statements = readFileBytes(dir.file("consolidate.csv"));
  const std::string len = readFileBytes(dir.file("len.csv"));
  ASSERT_EQ(len, "2008,1,1,2008,6,30\r\n2008,7,1,2008,7,1\r\n");
  // Saving in either format must keep consolidate.csv, split.csv and len.csv's second line exactly
  // as they were.
  for (const char* args : {"save", "save --text"}) {
    CliRun s = cli(dir.path(), args);
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(readFileBytes(dir.file("len.csv")), len) << args;
    EXPECT_EQ(readFileBytes(dir.file("consolidate.csv")), statements) << args;
    EXPECT_EQ(readFileBytes(dir.file("split.csv")), "1301\r\n") << args;
  }
  // `--from` rewrites only len.csv's first line. The statements line after it is kept unchanged.
  CliRun from = cli(dir.path(), "save --from 2008/03/03");
  ASSERT_EQ(from.status, 0) << from.err;
  EXPECT_EQ(readFileBytes(dir.file("len.csv")), "2008,3,3,2008,6,30\r\n2008,7,1,2008,7,1\r\n");
}

std::string rename_killer() {
  // The preload library sits in test-lib next to the folder holding candora-cli.
  return binDir() + "/../test-lib/kill_at_rename.so";
}

// The reference copy, saved in full, gives the new image. Each round saves a fresh copy and has
// the preloaded library kill the process at the at-th rename. Rounds stop at the first save that
// exits 0, which happens once `at` is past the save's last rename.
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
  // Without the library nothing would be killed, and every round would only test a plain save.
  ASSERT_TRUE(fileExists(rename_killer()));
  // Sanitizer runtimes insist on coming first; the preloaded library does not mind.
  const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  // Any ASAN_OPTIONS already set are kept and extended, so sanitizer builds accept a library
  // preloaded ahead of their runtime.
  const std::string preload = "ASAN_OPTIONS='" + asan + ":verify_asan_link_order=0' LD_PRELOAD='" + rename_killer() + "'";
  bool survived = false;
  for (int at = 1; at <= 40 && !survived; ++at) {
    TempFolder d;
    copyFolder(dir.path(), d.path());
    CliRun killed = cli(d.path(), "save --from 2008/03/03", preload + " CANDORA_KILL_AT_RENAME=" + std::to_string(at));
    survived = killed.status == 0;
    // The shell that runs the command reports a child killed by a signal as 128 plus the signal
    // number. Any other failure is an error.
    ASSERT_TRUE(survived || killed.status == 128 + SIGKILL) << at << " " << killed.err;
    // The next reader runs before the files are compared. The image must then equal the old one or
    // the new one, never a mix, and the bars must match that image.
    CliRun info = cli(d.path(), "info");  // the next reader settles the folder
    ASSERT_EQ(info.status, 0) << at << " " << info.err;
    const Image now = storeImage(d.path());
    ASSERT_TRUE(now == oldImage || now == newImage) << "killed at rename " << at;
    EXPECT_EQ(cli(d.path(), "bars 7203").out, now == oldImage ? oldBars : newBars) << at;
    // commit.csv must not remain after a reader has settled the folder.
    EXPECT_FALSE(fileExists(d.file("commit.csv"))) << at;
    if (survived) {
      EXPECT_EQ(now, newImage);
    }
  }
  // If no save survived 40 kill points, its later renames were never tested. That fails the test.
  EXPECT_TRUE(survived);
}

TEST_F(StoredFolder, SaveKilledAtRandomMomentsLeavesTheOldStoreOrTheNew) {
  addStatementsAndSplits(dir.path());
  TempFolder reference;
  copyFolder(dir.path(), reference.path());
  const Image oldImage = storeImage(dir.path());
  // One full save is timed. The random kill delays then run from zero to that duration plus 1000
  // microseconds, so some kills land after the save is done.
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(cli(reference.path(), "save --from 2008/03/03").status, 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  const Image newImage = storeImage(reference.path());
  const std::string program = binDir() + "/candora-cli";
  // The fixed seed gives the same 16 delays on every run.
  std::mt19937 random(29);
  std::uniform_int_distribution<long> pick(0, span.count() + 1000);
  for (int round = 0; round < 16; ++round) {
    TempFolder d;
    copyFolder(dir.path(), d.path());
    // The program is forked and executed directly, not through a shell. That way SIGKILL hits the
    // saving process itself.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execl(program.c_str(), program.c_str(), "--data", d.path().c_str(), "save", "--from", "2008/03/03",
            static_cast<char*>(nullptr));
      // _exit runs only if execl failed. It leaves without running the parent's exit handlers or
      // flushing its copied buffers.
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(pick(random)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A reader runs first, as in the rename test. After it, the folder must hold the old image or
    // the new one.
    ASSERT_EQ(cli(d.path(), "info").status, 0) << round;
    const Image now = storeImage(d.path());
    ASSERT_TRUE(now == oldImage || now == newImage) << "round " << round;
  }
}

// Every case must fail with status 1 and its own message. It must also leave the binary files, the
// text files and the side files untouched.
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
  // Each case gets its own copies. `other` has its binary files removed, so it holds only text
  // files for the case that loads from another folder.
  for (const Case& c : cases) {
    TempFolder d, other;
    copyFolder(dir.path(), d.path());
    copyFolder(dir.path(), other.path());
    for (const char* name : {"index_bin.csv", "value.bin", "quick_bin.bin"}) std::remove(other.file(name).c_str());
    for (const char* name : c.remove) std::remove(d.file(name).c_str());
    if (c.len) writeFileBytes(d.file("len.csv"), c.len);
    std::string args = c.args;
    // The OTHER placeholder becomes the quoted path of the text-only copy.
    if (args.find("OTHER") != std::string::npos) args.replace(args.find("OTHER"), 5, "'" + other.path() + "'");
    const Image before = storeImage(d.path());
    // The text store files are compared separately, because the image covers the binary files and
    // side files only.
    const std::string textBefore = readFileBytes(d.file("index.csv")) + readFileBytes(d.file("value.csv"));
    CliRun r = cli(d.path(), args, env);
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find(toUtf8(c.says)), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_EQ(storeImage(d.path()), before) << c.what;
    EXPECT_EQ(readFileBytes(d.file("index.csv")) + readFileBytes(d.file("value.csv")), textBefore) << c.what;
    // A save writes holidays.csv and SetUp did not, so its absence shows no save followed the
    // failed load.
    EXPECT_FALSE(fileExists(d.file("holidays.csv"))) << c.what;  // no save ran
  }
}

TEST_F(StoredFolder, DamagedValueFileEndsWithTheFatalMessage) {
  // A one-line value.csv does not match what the text store expects. Reading it ends with status 1
  // and the fatal message.
  writeFileBytes(dir.file("value.csv"), "2008,1,1,1,1,1\r\n");
  CliRun r = cli(dir.path(), "bars 1301 --text");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("OKをクリックするとキャンドラは終了します。"), std::string::npos);
}

// The result maps each code, as text, to the bar rows the CLI prints for it.
std::map<std::string, std::vector<std::string>> barsOf(const std::string& data, const std::vector<int>& codes) {
  std::map<std::string, std::vector<std::string>> out;
  for (int c : codes) out[std::to_string(c)] = lines(cli(data, "bars " + std::to_string(c)).out);
  return out;
}

// All three hosts point at the same simulator.
std::string siteEnv(const testing::SiteSim& sim) {
  return "CANDORA_PRICE_HOST=" + sim.url() + " CANDORA_RANKING_HOST=" + sim.url() +
         " CANDORA_PROFILE_HOST=" + sim.url();
}

// The codes first to last, inclusive, are written one per CRLF line. The result is a `--codes`
// argument with a leading space, ready to append.
std::string codeListArg(const TempFolder& dir, int first, int last) {
  std::string codes;
  for (int c = first; c <= last; ++c) codes += std::to_string(c) + "\r\n";
  writeFileBytes(dir.file("codes.csv"), codes);
  return " --codes '" + dir.file("codes.csv") + "'";
}

// A code counts as stored when `bars` prints at least one row for it.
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
  // The same stock count and seed are used for every start. The site answers the same each time,
  // so the later loads can be compared with the first.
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
  // With no `--from` and no `--source`, the load extends the stored range up to the new end date.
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
  // Standard error gives the number of short stocks followed by the suffix counted here, and every
  // short code. missed.csv keeps each code with the range it lacks: 2026/8/1 to 2026/8/31.
  const std::string count = std::to_string(kept.size()) + "銘柄";
  EXPECT_NE(second.err.find(count), std::string::npos) << second.err;
  for (int code : kept) EXPECT_NE(second.err.find(std::to_string(code)), std::string::npos) << code;
  const std::string missed = readFileBytes(data.file("missed.csv"));
  EXPECT_NE(missed.find(std::to_string(kept[0]) + ",2026,8,1,2026,8,31\r\n"), std::string::npos) << missed;

  // The next load, from a sound site and with nothing newer to fetch, fills the gaps.
  sim.stop();
  ASSERT_TRUE(sim.start({"--stocks", "2000", "--seed", "3"}));
  // The end date is unchanged, so only the gaps in missed.csv are fetched. Afterwards no failure
  // message is printed and missed.csv is gone.
  CliRun third = cli(data.path(), "load --to 2026/08/31 --threads 4", siteEnv(sim));
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(third.err.find("銘柄の株価を最新にできませんでした"), std::string::npos) << third.err;
  EXPECT_FALSE(fileExists(data.file("missed.csv")));
  CliRun whole = cli(ref.path(), "load --source internet --from 2026/06/01 --to 2026/08/31 --threads 4" + list,
                     siteEnv(sim));
  ASSERT_EQ(whole.status, 0) << whole.err;
  // A reference store loaded over the whole range in one go must hold the same rows for the stored
  // codes.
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
  // These files are snapshotted after the sound first load. Every failed load must leave them byte
  // for byte.
  for (const char* f : {"len.csv", "value.bin", "index.bin", "quick.bin"}) files[f] = readFileBytes(data.file(f));
  struct Case { const char* what; std::vector<std::string> sim; };
  // A case with no simulator arguments uses the price host at port 1 on loopback, where nothing
  // listens. Only that case also tries a load from the internet with an explicit range.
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
      // Each load must end with status 1 and the failure text. It must change none of the snapshot
      // files and leave no missed.csv.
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
  // The cases are a Monday–Friday week, a single day inside it, and a range reaching past both
  // ends of that week.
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
      // At least one stock must have rows in the range, so the comparison is not between empty
      // lists.
      compared += !want.empty();
    }
    EXPECT_GT(compared, 0) << c.from;
  }
  TempFolder data;
  // A start date after the end date ends with status 1 and a message.
  CliRun backwards = cli(data.path(), "load --source internet --from 2024/06/27 --to 2024/06/26" + list, siteEnv(sim));
  EXPECT_EQ(backwards.status, 1);
  EXPECT_NE(backwards.err.find("読み込み終了日より開始日を新しくできません。"), std::string::npos);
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
    // Each call writes a new numbered file. Earlier paths stay valid for the commands that still
    // name them.
    std::string text;
    for (int c : codes) text += std::to_string(c) + "\r\n";
    const std::string path = lists.file("codes" + std::to_string(++files) + ".csv");
    writeFileBytes(path, text);
    return path;
  }
  std::vector<int> storedCodes() {
    std::vector<int> codes;
    // index_bin.csv holds one stock per line. atoi takes the number at the start of each line.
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
  // Of the 100 requested codes, only those the site has are stored. More than five must be.
  CliRun first = cli(data.path(), "load --source internet --from 2026/06/01 --to 2026/06/30 --codes '" + codeFile(all) + "'", env);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::vector<int> stored = storedCodes();
  ASSERT_GT(stored.size(), 5u);
  const std::string before = readFileBytes(data.file("index_bin.csv")) + readFileBytes(data.file("value.bin"));

  const std::vector<int> three(stored.begin(), stored.begin() + 3);
  // Two loads are tried with a list naming only three stored stocks: one extending the stored
  // data, one from the internet. Both must refuse to save with status 1, mention `--replace`, and
  // leave the binary files unchanged.
  for (const char* source : {"", " --source internet --from 2026/06/01"}) {
    CliRun shrink = cli(data.path(), std::string("load --to 2026/07/15 --codes '") + codeFile(three) + "'" + source, env);
    EXPECT_EQ(shrink.status, 1) << source;
    EXPECT_NE(shrink.err.find("銘柄あります。保存すると失われるため保存しませんでした。"), std::string::npos) << shrink.err;
    EXPECT_NE(shrink.err.find("--replace"), std::string::npos);
    EXPECT_EQ(readFileBytes(data.file("index_bin.csv")) + readFileBytes(data.file("value.bin")), before) << source;
  }
  // Every stored stock listed (and one more): nothing is lost, so it saves.
  std::vector<int> more = stored;
  // A list naming every stored stock plus one more loses nothing, so the load saves with status 0.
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
  // `--statements` also writes consolidate.csv and adds a second line to len.csv.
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
  // The statements line of len.csv is kept while its price line moves to the new end date.
  EXPECT_EQ(after[1], len[1]);
  EXPECT_NE(after[0], len[0]);  // the prices moved on
}

}  // namespace
}  // namespace candora
