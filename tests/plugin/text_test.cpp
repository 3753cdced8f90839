/*
 * Checks STR_INDEX, which gives each stock a text from a CSV source file keyed by stock code. It
 * screens stocks by lists of wanted texts, saves those lists and its options, and charts the
 * day-on-day rate of the five-day average. Texts are held once each in a pool in first-seen order,
 * so stocks with equal texts share one pointer. read_data reads the source, and on_condition_begin
 * reads it again; a source that does not open leaves the texts as they were.
 */
#include "plugins/text/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "plugin/plugin_fixture.h"
#include "plugins/text/quoted_fields.h"

namespace candora {
namespace {

using testing::RecordingCanvas;
using testing::RecordingList;
using testing::SeriesStock;
using testing::TestChart;

TEST(TextFields, QuotingRules) {
  // splitQuoted's second argument caps the field count: with 9, an eleven-field line keeps its
  // first nine. An empty line gives one empty field.
  struct Case {
    std::u16string line;
    std::vector<std::u16string> fields;
  } cases[] = {
      {u"1301,\"a,b\",x", {u"1301", u"a,b", u"x"}},
      {u"1301,a\\\"b", {u"1301", u"a\"b"}},                 // \" is a plain quote
      {u"1301,\"ab\"cd,e", {u"1301", u"ab", u"e"}},          // a closing quote ends the text
      {u"1301,ab\"c,d\"e,f", {u"1301", u"ab", u"f"}},        // a quote inside starts quoting
      {u"1301,a\\b", {u"1301", u"a\\b"}},                   // a lone backslash stays
      {u"1,2,3,4,5,6,7,8,9,10,11", {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}},
      {u"", {u""}},
  };
  // In ab"c,d"e the quote after ab opens quoting, so the comma in c,d does not split. The closing
  // quote then ends the text at ab, and e is dropped.
  for (const Case& c : cases) EXPECT_EQ(splitQuoted(c.line, 9), c.fields) << toUtf8(c.line);
  // Text from quoteField, read back by splitQuoted with a limit of 0, comes back unchanged for
  // commas, quotes and the empty text.
  for (std::u16string t : {u"a,b", u"say \"hi\", then go", u"plain", u""})
    EXPECT_EQ(splitQuoted(u"x," + quoteField(t), 0), (std::vector<std::u16string>{u"x", t})) << toUtf8(t);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Stocks 1301-1308 and a second 1301, with a source file read into them.
struct Texts {
  std::vector<StockRecord> stocks;
  STR_INDEX plugin{kConditionSets};
  std::string folder = testing::tempFolder("text");
  Texts() {
    // The ninth stock repeats code 1301, and only the first stock with that code gets the text.
    for (int32_t code : {1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308, 1301}) {
      StockRecord s{};
      s.code = code;
      stocks.push_back(s);
    }
    const std::string source =
        toCodePage(kCp932, u"1301,\"東証,一部\"\r\n"
                           u"1302,銀行\r\n"
                           u"1303,銀行\n"
                           u"9999,どこにもない\r\n"
                           u"code,text\r\n"
                           u"1304,x\r\n"
                           u"1305,a,b,c,d,e,f,g,h,i,j,k\r\n"
                           u"1304,y\r\n") +
        "1306," + std::string(1100, 'z') + "\r\n" +  // longer than a source line
        "1307,after\r\n"
        "1308,end";                                // no line end
    writeFile(folder + "/source.csv", source);
    plugin.setSourcePath(fromUtf8(folder + "/source.csv"));
    EXPECT_TRUE(plugin.alloc_results(static_cast<int32_t>(stocks.size()), 10, kConditionSets));
    int32_t out = 0;
    EXPECT_EQ(plugin.read_data(u"", stocks.data(), static_cast<int32_t>(stocks.size()), kFullMarketCount, &out), 1);
  }
  std::u16string text(int32_t i) const {
    const std::u16string* t = plugin.stockText(i);
    return t ? *t : u"<none>";
  }
};

TEST(Text, SourceGivesEachStockItsText) {
  Texts t;
  const std::u16string want[] = {u"東証,一部", u"銀行", u"銀行", u"y", u"a", u"<none>", u"after", u"end", u"<none>"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(t.text(i), want[i]) << i;
  EXPECT_EQ(t.plugin.stockText(1), t.plugin.stockText(2)) << "equal texts share one pool entry";
  // x stays in the pool even though 1304's text became y.
  EXPECT_EQ(t.plugin.pool().size(), 7) << "東証,一部 銀行 x a y after end";
  EXPECT_EQ(*t.plugin.pool().at(1), u"銀行");

  RecordingList list;
  // Here the fifth argument picks the stock. Stock 0 fills column 4 with its comma-holding text as
  // one cell and returns 5. Stock 5 has no text, so its cell is not written.
  EXPECT_EQ(t.plugin.fill_row(t.stocks.data(), &list, 2, 4, 0, 0), 5);
  EXPECT_EQ(list.cell(2, 4), u"東証,一部");
  EXPECT_EQ(t.plugin.fill_row(t.stocks.data(), &list, 3, 4, 5, 0), 5);
  EXPECT_EQ(list.cell(3, 4), u"<unset>");

  // Read again when screening begins: the file is the truth.
  writeFile(t.folder + "/source.csv", "1302,new\n");
  // Rereading clears texts the file no longer gives, so stock 0 loses 東証,一部.
  t.plugin.on_condition_begin(0, t.stocks.data(), static_cast<int32_t>(t.stocks.size()), 0);
  EXPECT_EQ(t.text(1), u"new");
  EXPECT_EQ(t.text(0), u"<none>");
  t.plugin.setSourcePath(fromUtf8(t.folder + "/missing.csv"));
  t.plugin.on_condition_begin(0, t.stocks.data(), static_cast<int32_t>(t.stocks.size()), 0);
  EXPECT_EQ(t.text(1), u"new") << "a source that does not open changes nothing";
}

TEST(Text, ListConditions) {
  Texts t;
  StrListRecord* r = t.plugin.listCondition(4);
  ASSERT_NE(r, nullptr);
  // A set past the last gives nullptr, and 10 is past it here.
  EXPECT_EQ(t.plugin.listCondition(10), nullptr);
  struct Case {
    StrListRecord record;
    int32_t stock;
    int32_t pass;
  } cases[] = {
      {{1, {}}, 1, 0},                  // switched on, empty list: nothing passes
      {{1, {u"銀行"}}, 1, 1},
      {{1, {u"銀行"}}, 2, 1},
      {{1, {u"銀行"}}, 0, 0},
      {{1, {u"銀行", u"東証,一部"}}, 0, 1},
      {{1, {u"銀行"}}, 5, 0},           // a stock without a text
      {{0, {}}, 5, 1},                  // off: everything passes
  };
  // A switched-on condition passes a stock only if the stock's text is in the list.
  // condition_enabled follows the record's enabled flag.
  for (const Case& c : cases) {
    *r = c.record;
    EXPECT_EQ(t.plugin.condition_enabled(4, 0), c.record.enabled);
    EXPECT_EQ(t.plugin.test_condition(&t.stocks[c.stock], 4, c.stock, 0, 0), c.pass)
        << c.stock << " " << c.record.texts.size();
  }
  EXPECT_EQ(t.plugin.test_condition(&t.stocks[1], 4, 1, 0, 1), 0) << "the plug-in has one line";

  *r = StrListRecord{1, {u"銀行", u"東証,一部"}};
  RecordingList list;
  // fill_condition_row puts 有効 or 無効 in column 0 and the texts in column 1, joined by commas
  // without quoting.
  t.plugin.fill_condition_row(&list, 0, 4, 0);
  EXPECT_EQ(list.cell(0, 0), u"有効");
  EXPECT_EQ(list.cell(0, 1), u"銀行,東証,一部");
  t.plugin.fill_condition_row(&list, 1, 5, 0);
  EXPECT_EQ(list.cell(1, 0), u"無効");
  EXPECT_EQ(list.cell(1, 1), u"");
}

// Plays the list dialog: presses add and remove, then a button.
class ListHost final : public NamiDialogHost {
 public:
  int32_t button = kDialogOk;
  std::vector<std::u16string> candidates, chosenAtEnd;
  std::u16string name, filter;
  int32_t enabledSeen = -1;
  std::u16string chosenPath;
  int32_t rangeDialog(const char16_t*, const char16_t*, NamiRangeFields*) override { return kDialogCancel; }
  int32_t chooseFile(const char16_t*, char16_t*, int32_t) override { return 0; }
  // Candidates are indexed in pool order, and each new choice is shown at the top. The record
  // starts with a; adding 銀行 and then x pushes a to third place, so remove(2) drops it and x, 銀行
  // remain. Adding a text that is already chosen, or removing past the end, returns 0.
  int32_t listDialog(const char16_t* n, const char16_t*, NamiListFields* f) override {
    name = n;
    enabledSeen = f->enabled;
    NamiListChoice* c = f->choice;
    for (int32_t i = 0; i < c->candidateCount(); ++i) candidates.push_back(c->candidate(i));
    EXPECT_EQ(c->add(1), 1);   // 銀行
    EXPECT_EQ(c->add(1), 0);   // already chosen
    EXPECT_EQ(c->add(2), 1);   // x, shown at the top
    EXPECT_EQ(c->remove(2), 1);  // the record's own first text, now third
    EXPECT_EQ(c->remove(9), 0);
    for (int32_t i = 0; i < c->chosenCount(); ++i) chosenAtEnd.push_back(c->chosen(i));
    f->enabled = 1;
    return button;
  }
  int32_t chooseOpenFile(const char16_t* f, char16_t* path, int32_t length) override {
    filter = f;
    if (chosenPath.empty()) return 0;
    // Copies at most length − 1 characters plus a terminator, and returns 0 when no path is set.
    std::u16string p = chosenPath.substr(0, length - 1);
    std::copy(p.begin(), p.end(), path);
    path[p.size()] = 0;
    return 1;
  }
};

TEST(Text, ConditionDialog) {
  for (int32_t button : {kDialogOk, kDialogCancel}) {
    Texts t;
    *t.plugin.listCondition(0) = StrListRecord{0, {u"a"}};
    ListHost host;
    host.button = button;
    EXPECT_EQ(t.plugin.edit_condition(nullptr, &host, 0, 0), button);
    EXPECT_EQ(host.name, u"COND_SET_STR_LIST_DLG");
    EXPECT_EQ(host.enabledSeen, 0);
    EXPECT_EQ(host.candidates,
              (std::vector<std::u16string>{u"東証,一部", u"銀行", u"x", u"a", u"y", u"after", u"end"}))
        << "the pool in its order, each text once";
    EXPECT_EQ(host.chosenAtEnd, (std::vector<std::u16string>{u"x", u"銀行"}));
    const StrListRecord& r = *t.plugin.listCondition(0);
    // Adds and removes change the record as they are made, so they remain after Cancel. Only the
    // enabled flag depends on OK.
    EXPECT_EQ(r.texts, (std::vector<std::u16string>{u"銀行", u"x"})) << "appended; kept on cancel too";
    EXPECT_EQ(r.enabled, button == kDialogOk ? 1 : 0);
  }
}

TEST(Text, OptionIsTheSourcePath) {
  STR_INDEX p(kConditionSets);
  ASSERT_NE(p.option_text(), nullptr) << "an empty path is still a text";
  EXPECT_EQ(std::u16string(p.option_text()), u"");
  ListHost host;
  // edit_options asks the host for a *.csv file. When nothing is chosen the path stays, and a
  // 400-character choice comes back cut to kSourcePathChars.
  p.edit_options(&host);
  EXPECT_EQ(host.filter, u"*.csv");
  EXPECT_EQ(std::u16string(p.option_text()), u"") << "nothing chosen";
  host.chosenPath = u"/home/u/銘柄.csv";
  p.edit_options(&host);
  EXPECT_EQ(std::u16string(p.option_text()), u"/home/u/銘柄.csv");
  host.chosenPath = std::u16string(400, u'p');
  p.edit_options(&host);
  EXPECT_EQ(p.sourcePath().size(), static_cast<size_t>(kSourcePathChars));
}

TEST(Text, SettingsRoundTrip) {
  const std::string data = testing::tempFolder("textsettings");
  const std::u16string data16 = fromUtf8(data);
  STR_INDEX a(kConditionSets);
  *a.listCondition(0) = StrListRecord{1, {u"銀行", u"東証,一部", u"say \"hi\""}};
  std::vector<std::u16string> many;
  for (int i = 0; i < 40; ++i) many.push_back(u"業種" + fromUtf8(std::to_string(i)));
  *a.listCondition(9) = StrListRecord{0, many};  // far longer than 128 bytes
  a.setSourcePath(u"/home/u/銘柄.csv");
  a.column_widths[0][2] = 150;
  a.colors[0] = 99;
  a.writeOptions(data16.c_str());

  const std::string cond = readFile(data + "/text/cond.csv");
  // Each set writes a "set,TITLE" line and one STR_LIST line: the enabled flag, then the texts,
  // quoted wherever they hold a comma or a quote. The whole file is in code page 932.
  const std::u16string firstSets = u"0,TITLE\r\n"
                                    u"STR_LIST,1,銀行,\"東証,一部\",\"say \\\"hi\\\"\"\r\n"
                                    u"1,TITLE\r\nSTR_LIST,0\r\n";
  EXPECT_EQ(cond.rfind(toCodePage(kCp932, firstSets), 0), 0u) << cond;
  // With one column, each list kind's line holds one width, and text_read_path follows the six
  // kinds.
  EXPECT_EQ(readFile(data + "/text/lvw.csv"),
            "all_list\r\n64\r\nextra_list\r\n64\r\nsim_list\r\n150\r\nzikeiretu_list\r\n64\r\n"
            "consolidate_list\r\n64\r\nconsolidate_own_list\r\n64\r\ntext_read_path\r\n" +
                toCodePage(kCp932, u"/home/u/銘柄.csv") + "\r\n");
  EXPECT_EQ(readFile(data + "/text/chat_opt.csv"), "disp\r\n1\r\ncolor\r\n99\r\n");

  STR_INDEX b(kConditionSets);
  EXPECT_EQ(b.readOptions(data16.c_str()), 0);
  EXPECT_EQ(b.listCondition(0)->enabled, 1);
  EXPECT_EQ(b.listCondition(0)->texts, a.listCondition(0)->texts);
  // Set 9's single line, far past 128 bytes, still reads back with all forty texts.
  EXPECT_EQ(b.listCondition(9)->texts, many);
  EXPECT_EQ(b.listCondition(5)->texts.size(), 0u);
  EXPECT_EQ(b.sourcePath(), u"/home/u/銘柄.csv");
  EXPECT_EQ(b.column_widths[0][2], 150);
  EXPECT_EQ(b.column_widths[0][0], 64);
  EXPECT_EQ(b.colors[0], 99);
}

TEST(Text, ChartLineIsTheFiveDaySlope) {
  SeriesStock s(std::vector<SeriesStock::Day>(3, {100, 100, 100}));
  s.setAverages({-1, 100, 101}, {}, {});
  STR_INDEX p(kConditionSets);
  p.after_load(&s.record, 1);
  char16_t buf[32];
  EXPECT_EQ(std::u16string(p.format_cell(buf, 32, &s.record, 0, 2, 0)), u"1.000");
  EXPECT_EQ(std::u16string(p.format_cell(buf, 32, &s.record, 0, 1, 0)), u"");
  EXPECT_EQ(p.format_cell(buf, 32, &s.record, 0, 2, 1), nullptr);
  RecordingCanvas canvas;
  TestChart chart(&canvas, &p, 0, 2, 0);
  p.draw_line(&chart.ctx, 0, 0, 2);
  EXPECT_EQ(canvas.count("polyline"), 0) << "one day with a rate is no line";
  // 101 to 103.02 is a 2 % rise on day 3, so two days now have a rate and one two-point curve is
  // drawn.
  s.setAverages({-1, 100, 101, 103.02f}, {}, {});
  s.record.aligned_count = 4;  // the slope reads only the averages
  RecordingCanvas two;
  TestChart twoChart(&two, &p, 0, 3, 0);
  p.draw_line(&twoChart.ctx, 0, 0, 3);
  ASSERT_EQ(two.count("polyline"), 1);
  EXPECT_EQ(two.find("pen")->args, (std::vector<int32_t>{kPenSolid, 2, 35980}));
  EXPECT_EQ(two.find("polyline")->points.size(), 2u);
  int32_t lo = 1000, hi = -1000;
  p.value_range(&s.record, 0, 2, 0, &lo, &hi, 0);
  // The range spans one unit either side of the single rate, 1.
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 2);
}

TEST(Text, DamagedSettingsAreSkipped) {
  const std::string data = testing::tempFolder("textbad");
  std::filesystem::create_directory(data + "/text");
  // Lines before any title and under set 99 are ignored. Set 1's switch x is not a number. In set
  // 2 the 70000-character line also loses the record after it. Set 3 repeats kept, and set 4's
  // last line has no line end.
  writeFile(data + "/text/cond.csv",
            "STR_LIST,1,before a title\r\n"
            "99,TITLE\r\nSTR_LIST,1,no such set\r\n"
            "1,TITLE\r\nSTR_LIST,x,bad switch\r\n"
            "2,TITLE\r\n" + std::string(70000, 'a') + "\r\nSTR_LIST,1,after the long line\r\n"
            "3,TITLE\r\nSTR_LIST,1,kept,kept,other\r\n"
            "4,TITLE\r\nSTR_LIST,1,cut short");
  // all_list's width is refused while sim_list's 70 is taken, and the 2000-character path line is
  // refused rather than cut.
  writeFile(data + "/text/lvw.csv", "all_list\r\n99999\r\nsim_list\r\n70\r\ntext_read_path\r\n" +
                                        std::string(2000, 'p') + "\r\n");
  STR_INDEX p(kConditionSets);
  p.readOptions(fromUtf8(data).c_str());
  for (int set : {0, 1, 2, 4}) {
    EXPECT_EQ(p.listCondition(set)->enabled, 0) << set;
    EXPECT_TRUE(p.listCondition(set)->texts.empty()) << set;
  }
  EXPECT_EQ(p.listCondition(3)->texts, (std::vector<std::u16string>{u"kept", u"other"})) << "each text once";
  EXPECT_EQ(p.column_widths[0][0], 64) << "a width beyond 32767";
  EXPECT_EQ(p.column_widths[0][2], 70);
  EXPECT_EQ(p.sourcePath(), u"") << "an overlong path line";
}

}  // namespace
}  // namespace candora
