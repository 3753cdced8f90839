/*
 * Drives plug-in discovery, binding and the per-store calls with the built plug-ins and fixture
 * libraries copied into temporary folders. discoverPlugins scans the program folder, records a
 * state and any message per file, binds the libraries that pass its checks and activates those
 * named in the data folder's extdll.csv. The tests then call allocResults, readData where needed,
 * afterLoad, the indicator pass through calcHooks and freeResults, and end with unloadPlugins or
 * shutdownPlugins. One-thread and eight-thread passes must give identical cells, and settings must
 * survive a write followed by a fresh discovery.
 */
#include "plugin/host/plugin_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "analysis/indicator_pass.h"
#include "analysis/store_fixture.h"
#include "common/recording_ui.h"
#include "platform/codepage.h"
#include "plugin/plugin_fixture.h"

namespace candora {
namespace {

namespace fs = std::filesystem;

using testing::RecordingMessages;

std::string readFile(const std::string& path) { return testing::readFileBytes(path); }

// (text, caption) of every message shown.
std::vector<std::pair<std::u16string, std::u16string>> shownPairs(const RecordingMessages& m) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  for (const auto& s : m.shown) out.push_back({s.text, s.caption});
  return out;
}

// A program folder holding the built plug-ins, the refused kinds and a
// text file posing as a library, and a data folder with extdll.csv.
struct Folders {
  std::string program = testing::tempFolder("prog");
  std::string data = testing::tempFolder("data");

  explicit Folders(const char* enabled) {
    const std::string bin = testing::binFolder();
    fs::copy_file(bin + "/cloudline.so", program + "/cloudline.so");
    // Fixture libraries, each refused for a different reason in the first test.
    for (const char* name : {"proxyline.so", "notplugin.so", "badcheck.so", "noalloc.so", "nullobject.so",
                             "zerocount.so", "throwing.so"})
      fs::copy_file(bin + "/plugin-fixtures/" + name, program + "/" + name);
    std::ofstream(program + "/x.so") << "not a library\n";
    fs::create_directory(program + "/folder.so");
    // A null list leaves extdll.csv absent; binary mode keeps the given line endings.
    if (enabled) std::ofstream(data + "/extdll.csv", std::ios::binary) << enabled;
  }
};

TEST(PluginHost, DiscoveryChecksBindsAndActivates) {
  // Mixes CRLF and bare LF endings and names refused and missing files, yet only cloudline.so can
  // become active.
  Folders f("cloudline.so\r\nproxyline.so\r\nbadcheck.so\nmissing.so\r\n");
  PluginHost host;
  RecordingMessages messages;
  EXPECT_EQ(discoverPlugins(&host, f.program, f.data, &messages), 1);

  struct Expected {
    const char* name;
    PluginFileState state;
    std::u16string message;
  } expected[] = {
      {"badcheck.so", PluginFileState::kRefused, kVersionMismatch},
      {"cloudline.so", PluginFileState::kActive, u""},
      {"noalloc.so", PluginFileState::kRefused, kBadLibrary},
      {"notplugin.so", PluginFileState::kRefused, kNoVersionCheck},
      {"nullobject.so", PluginFileState::kRefused, kBadLibrary},
      {"proxyline.so", PluginFileState::kRefused, kNoVersionCheck},
      {"throwing.so", PluginFileState::kRefused, kBadLibrary},
      {"x.so", PluginFileState::kUnloadable, u""},
      {"zerocount.so", PluginFileState::kRefused, kBadLibrary},
  };
  ASSERT_EQ(host.files.size(), std::size(expected)) << "folders are not libraries";
  std::vector<std::pair<std::u16string, std::u16string>> wantShown;
  for (size_t i = 0; i < host.files.size(); ++i) {
    EXPECT_EQ(host.files[i].name, expected[i].name);
    EXPECT_EQ(host.files[i].state, expected[i].state) << expected[i].name;
    EXPECT_EQ(host.files[i].message, expected[i].message) << expected[i].name;
    // Each refusal is shown once with the file name as text; the unloadable x.so shows nothing.
    if (!expected[i].message.empty()) wantShown.push_back({fromUtf8(expected[i].name), expected[i].message});
  }
  EXPECT_EQ(shownPairs(messages), wantShown) << "file name as text, message as caption; none for x.so";

  // Only cloudline stays bound; refused libraries are not kept in all.
  ASSERT_EQ(host.all.size(), 1u);
  ASSERT_EQ(host.active.size(), 1u);
  const NAMI_INDEX* o = host.active[0]->object;
  EXPECT_EQ(std::u16string(o->dll_name), u"cloudline.so");
  EXPECT_NE(o->module, nullptr);
  EXPECT_EQ(std::vector<uint32_t>(o->file_version, o->file_version + 4), (std::vector<uint32_t>{1, 0, 1, 3}));
  EXPECT_EQ(host.activeLines, 5);
  EXPECT_EQ(pluginLineNames(&host),
            (std::vector<std::u16string>{u"転換線", u"基準線", u"遅行線", u"先行1", u"先行2"}));
  PluginEntry* e = nullptr;
  int line = -1;
  ASSERT_TRUE(pluginLineAt(&host, 4, &e, &line));
  EXPECT_EQ(line, 4);
  EXPECT_FALSE(pluginLineAt(&host, 5, &e, &line));
  EXPECT_EQ(pluginLeadDays(&host, 3, false, false, false), 26);

  // Shutdown empties all and rewrites extdll.csv with every listed name, refused and missing ones
  // included, each ending in CRLF.
  shutdownPlugins(&host);
  EXPECT_TRUE(host.all.empty());
  EXPECT_EQ(readFile(f.data + "/extdll.csv"), "cloudline.so\r\nproxyline.so\r\nbadcheck.so\r\nmissing.so\r\n");
}

TEST(PluginHost, OnlyNamesInExtdllBecomeActive) {
  struct Case {
    const char* extdll;  // nullptr: no file
    size_t active;
  } cases[] = {{nullptr, 0}, {"", 0}, {"Cloudline.so\n", 0}, {"x.so\nproxyline.so\n", 0}, {"cloudline.so", 1}};
  for (const Case& c : cases) {
    Folders f(c.extdll);
    PluginHost host;
    discoverPlugins(&host, f.program, f.data, nullptr);
    EXPECT_EQ(host.active.size(), c.active) << (c.extdll ? c.extdll : "(none)");
    EXPECT_EQ(host.all.size(), 1u) << "bound whether enabled or not";
    // Line names come only from active plug-ins, five for cloudline.
    EXPECT_TRUE(pluginLineNames(&host).size() == 5 * c.active);
    unloadPlugins(&host);
  }
}

// Stocks over ten months, the third with gaps.
void buildStore(testing::TestStore* t, int stocks = 3) {
  std::vector<int> days = t->weekdays(300);
  for (int k = 0; k < stocks; ++k) {
    StockRecord* s = t->addStock(1301 + k);
    int32_t p = 500 + 100 * k;
    for (size_t i = 0; i < days.size(); ++i) {
      // The step (i*7+k*13)%23-11 lies between -11 and 11, so each stock's price wanders the same
      // way on every run.
      p += static_cast<int32_t>((i * 7 + k * 13) % 23) - 11;
      // Stock 2 skips every day with i%17 == 5, giving it gaps in its own bars.
      if (k == 2 && i % 17 == 5) continue;
      t->addBar(s, days[i], {p, p + 6, p - 4, p + 1}, 1000, p + 1);
    }
  }
  prepareStocks(&t->store);
}

// Every cell the plug-in shows for every stock and day.
std::vector<std::u16string> allCells(PluginHost* host, const PriceStore* store) {
  std::vector<std::u16string> out;
  for (int i = 0; i < store->stockCount; ++i)
    for (int d = 0; d <= store->stocks[i].aligned_count; ++d) {
      // For each stock and day the host's cells come first, then the cells fill_row writes
      // straight from the plug-in object.
      for (auto& c : pluginCells(host, store, i, d)) out.push_back(c);
      testing::RecordingList list;
      host->active[0]->object->fill_row(store->stocks, &list, 0, 0, i, d);
      for (auto& cell : list.cells) out.push_back(cell.second);
    }
  return out;
}

TEST(PluginHost, PassOnOneAndEightThreadsGivesTheSameResults) {
  Folders f("cloudline.so\n");
  PluginHost host;
  ASSERT_EQ(discoverPlugins(&host, f.program, f.data, nullptr), 1);
  std::vector<std::u16string> results[2];
  const int threads[2] = {1, 8};
  for (int run = 0; run < 2; ++run) {
    testing::TestStore t(300);
    ASSERT_TRUE(t.ok());
    buildStore(&t);
    // Each run uses a fresh store, so results are allocated anew here and freed at the end of the
    // run.
    ASSERT_TRUE(allocResults(&host, &t.store));
    afterLoad(&host, &t.store);
    std::vector<CalcHook> hooks = calcHooks(&host);
    ASSERT_EQ(hooks.size(), 1u);
    EXPECT_EQ(runIndicatorPass(&t.store, threads[run], hooks.data(), 1, nullptr), 3);
    results[run] = allCells(&host, &t.store);
    const NamiTiming* timing = host.active[0]->object->timings;
    ASSERT_NE(timing, nullptr);
    // Every one of cloudline's five lines must have recorded some calc time.
    for (int l = 0; l < 5; ++l) EXPECT_GT(timing[l].seconds[kTimeCalc], 0);
    freeResults(&host);
  }
  ASSERT_GT(results[0].size(), 3u * 200 * 10);
  EXPECT_EQ(results[0], results[1]);
  // At a stride of ten cells per day, index 25*10+3 is the fourth cell of day 25, still -1.0,
  // while the same cell of day 26 has a value.
  EXPECT_EQ(results[0][25 * 10 + 3], u"-1.0") << "span 1 of stock 0 exists from day 26";
  EXPECT_NE(results[0][26 * 10 + 3], u"-1.0");
  unloadPlugins(&host);
}

TEST(PluginHost, TimingAdditionsFromManyThreadsAddUp) {
  Folders f("cloudline.so\n");
  PluginHost host;
  ASSERT_EQ(discoverPlugins(&host, f.program, f.data, nullptr), 1);
  testing::TestStore t(300, 64);
  ASSERT_TRUE(t.ok());
  buildStore(&t, 8);
  ASSERT_TRUE(allocResults(&host, &t.store));
  // Each thread its own stock, as the pass does, but all add to the same words.
  CalcHook hook = calcHooks(&host)[0];
  std::vector<std::thread> pool;
  for (int k = 0; k < 8; ++k)
    pool.emplace_back([&hook, &t, k] {
      // Eight threads, each on its own stock, call the hook 50 times.
      for (int r = 0; r < 50; ++r) hook.calcStock(hook.ctx, &t.store, k);
    });
  for (auto& th : pool) th.join();
  hook.calcStock(hook.ctx, &t.store, -1);  // out of range: ignored
  hook.calcStock(hook.ctx, &t.store, 8);
  const NamiTiming* timing = host.active[0]->object->timings;
  EXPECT_GT(timing[0].seconds[kTimeCalc], 0);
  EXPECT_DOUBLE_EQ(timing[0].seconds[kTimeCalc], timing[4].seconds[kTimeCalc]);
  unloadPlugins(&host);
}

TEST(PluginHost, SettingsAreWrittenAndReadThroughTheLibrary) {
  Folders f("cloudline.so\n");
  {
    PluginHost host;
    discoverPlugins(&host, f.program, f.data, nullptr);
    // These changes reach disk only through writeSettings before shutdown.
    host.active[0]->object->colors[2] = 255;
    host.active[0]->object->visible[0] = 0;
    writeSettings(&host);
    shutdownPlugins(&host);
  }
  EXPECT_TRUE(fs::exists(f.data + "/cloudline/cond.csv"));
  EXPECT_TRUE(fs::exists(f.data + "/cloudline/lvw.csv"));
  PluginHost host;
  discoverPlugins(&host, f.program, f.data, nullptr);
  // A second discovery reads the stored color and visibility back.
  EXPECT_EQ(host.active[0]->object->colors[2], 255);
  EXPECT_EQ(host.active[0]->object->visible[0], 0);
  unloadPlugins(&host);
}

// The six shipped plug-ins side by side, all enabled: discovered in name
// order with their lines and versions, computed on the indicator threads
// with the same cells on one thread as on eight, settings in six folders.
TEST(PluginHost, EveryShippedPluginRunsThroughTheHost) {
  const char* const names[] = {"cloudline.so", "flowratio.so", "golden.so", "sigmaenv.so", "slopepct.so", "text.so"};
  std::string program = testing::tempFolder("prog6"), data = testing::tempFolder("data6");
  std::string extdll;
  for (const char* name : names) {
    fs::copy_file(testing::binFolder() + "/" + name, program + "/" + name);
    extdll += std::string(name) + "\r\n";
  }
  std::ofstream(data + "/extdll.csv", std::ios::binary) << extdll;
  PluginHost host;
  ASSERT_EQ(discoverPlugins(&host, program, data, nullptr), 6);
  const uint32_t versions[][4] = {{1, 0, 1, 3}, {1, 0, 1, 3}, {1, 0, 1, 3}, {1, 0, 1, 2}, {1, 0, 1, 3}, {1, 0, 1, 3}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(host.files[i].name, names[i]);
    EXPECT_EQ(std::vector<uint32_t>(host.active[i]->object->file_version, host.active[i]->object->file_version + 4),
              std::vector<uint32_t>(versions[i], versions[i] + 4)) << names[i];
  }
  const std::vector<std::u16string> lines = pluginLineNames(&host);
  ASSERT_EQ(lines.size(), 17u);
  // Global line indexes follow plug-in order: cloudline 0-4, flowratio from 5, golden from 8,
  // sigmaenv from 11, slopepct from 13 and text at 16.
  EXPECT_EQ(lines[5], u"Val/MA5");
  EXPECT_EQ(lines[8], u"ゴールデン");
  EXPECT_EQ(lines[11], u"シグマ");
  EXPECT_EQ(lines[13], u"MA5増加");
  EXPECT_EQ(lines[16], u"テキスト");

  std::vector<std::u16string> cells[2];
  for (int run = 0; run < 2; ++run) {
    testing::TestStore t(300);
    ASSERT_TRUE(t.ok());
    buildStore(&t);
    ASSERT_TRUE(allocResults(&host, &t.store));
    readData(&host, &t.store);
    afterLoad(&host, &t.store);
    std::vector<CalcHook> hooks = calcHooks(&host);
    // The first run uses one thread, the second eight; both must process the three stocks.
    EXPECT_EQ(runIndicatorPass(&t.store, run ? 8 : 1, hooks.data(), static_cast<int>(hooks.size()), nullptr), 3);
    for (int i = 0; i < t.store.stockCount; ++i)
      for (int d = 0; d < t.store.stocks[i].aligned_count; ++d)
        for (auto& c : pluginCells(&host, &t.store, i, d)) cells[run].push_back(c);
    // Day 150 of the first stock: every value line has a value.
    std::vector<std::u16string> day150 = pluginCells(&host, &t.store, 0, 150);
    for (int l : {5, 6, 7, 11, 12, 13, 14, 15, 16}) EXPECT_NE(day150[l], u"") << "line " << l;
    for (PluginEntry* e : host.active) {
      testing::RecordingList list;
      // Starting at column 20 for stock 0 on day 150, each plug-in must return a later column as
      // the next one to fill.
      int32_t next = e->object->fill_row(t.store.stocks, &list, 0, 20, 0, 150);
      EXPECT_GT(next, 20) << e->fileName;
    }
    freeResults(&host);
  }
  EXPECT_EQ(cells[0], cells[1]);

  writeSettings(&host);
  // writeSettings leaves chat_opt.csv in each plug-in's own folder.
  for (const char* folder : {"cloudline", "flowratio", "golden", "sigmaenv", "slopepct", "text"})
    EXPECT_TRUE(fs::exists(data + "/" + folder + "/chat_opt.csv")) << folder;
  unloadPlugins(&host);
}

// The text plug-in's source comes from its lvw.csv; it is read after the
// store files and again when a condition set begins.
TEST(PluginHost, TextSourceIsReadAtLoadAndWhenScreeningBegins) {
  std::string program = testing::tempFolder("progtext"), data = testing::tempFolder("datatext");
  fs::copy_file(testing::binFolder() + "/text.so", program + "/text.so");
  std::ofstream(data + "/extdll.csv", std::ios::binary) << "text.so\r\n";
  fs::create_directory(data + "/text");
  const std::string source = data + "/codes.csv";
  // lvw.csv holds key and value lines: all_list gives a width of 80 and text_read_path the source
  // file.
  std::ofstream(data + "/text/lvw.csv", std::ios::binary) << "all_list\r\n80\r\ntext_read_path\r\n" << source << "\r\n";
  // The source is in code page 932, and its second field is quoted because it contains a comma.
  std::ofstream(source, std::ios::binary) << toCodePage(kCp932, u"1302,\"鉄鋼,非鉄\"\r\n");
  PluginHost host;
  ASSERT_EQ(discoverPlugins(&host, program, data, nullptr), 1);
  NAMI_INDEX* text = host.active[0]->object;
  // The option text is the source path read from lvw.csv.
  EXPECT_EQ(fromUtf8(source), text->option_text());
  EXPECT_EQ(text->column_widths[0][0], 80);

  testing::TestStore t(300);
  ASSERT_TRUE(t.ok());
  buildStore(&t);
  ASSERT_TRUE(allocResults(&host, &t.store));
  readData(&host, &t.store);
  auto cell = [&](int stock) {
    testing::RecordingList list;
    text->fill_row(t.store.stocks, &list, 0, 0, stock, 0);
    return list.cell(0, 0);
  };
  // Stock 1 has code 1302 and gets the unquoted field; stock 0, code 1301, has no entry.
  EXPECT_EQ(cell(1), u"鉄鋼,非鉄");
  EXPECT_EQ(cell(0), u"<unset>");
  // Rewriting the source changes nothing until a condition set begins.
  std::ofstream(source, std::ios::binary) << "1301,new\r\n";
  onConditionBegin(&host, &t.store, 0, 10);
  // After onConditionBegin the new file replaces the old entries entirely, so 1302's text is gone.
  EXPECT_EQ(cell(0), u"new");
  EXPECT_EQ(cell(1), u"<unset>");
  EXPECT_GE(text->timings[0].seconds[kTimeSearch], 0);
  freeResults(&host);
  unloadPlugins(&host);
}

}  // namespace
}  // namespace candora
