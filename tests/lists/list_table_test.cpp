// The list contents' own operations: plug-in columns through the list view,
// joining rows, and the copy command's text and memory check.
#include "lists/list_table.h"

#include <gtest/gtest.h>

#include "lists/list_fixture.h"
#include "lists/list_rows.h"
#include "platform/codepage.h"

namespace candora {
namespace {

using testing::FakePluginHost;
using testing::ListMarket;

// Splits text into lines at CR LF and fields at commas outside quotes.
std::vector<std::vector<std::string>> parseCsv(const std::u16string& text, bool* crlfOnly) {
  std::vector<std::vector<std::string>> rows;
  *crlfOnly = true;
  std::vector<std::string> fields(1);
  bool inQuotes = false;
  const std::string s = toUtf8(text);
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      inQuotes = !inQuotes;
    } else if (c == ',' && !inQuotes) {
      fields.emplace_back();
    } else if (c == '\r' && !inQuotes) {
      if (i + 1 >= s.size() || s[i + 1] != '\n') *crlfOnly = false;
      rows.push_back(fields);
      fields.assign(1, "");
      ++i;
    } else if (c == '\n') {
      *crlfOnly = false;
    } else {
      fields.back() += c;
    }
  }
  if (fields.size() > 1 || !fields[0].empty()) rows.push_back(fields);
  return rows;
}

TEST(ListCopyTest, ThreeRowsOfTwentyColumnsGiveThreeCrLfLinesOfTwentyFields) {
  ListMarket m;
  FakePluginHost plugins;
  ListTable t;
  setListColumns(&t, kListAll, defaultLayouts().widths[kListAll], &plugins.host);
  fillStockList(&t, ListSource{&m.t.store, &m.statements, &plugins.host}, m.listDate(), nullptr);
  ASSERT_EQ(t.columnCount(), 20);
  std::u16string text;
  long long bytes = 0;
  // Row 1 is the stock without a series: its empty cells still count as fields.
  ASSERT_TRUE(clipboardText(t, {0, 1, 3}, false, 1 << 30, &text, &bytes));
  bool crlf = false;
  const auto rows = parseCsv(text, &crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& r : rows) EXPECT_EQ(r.size(), 20u);
  EXPECT_EQ(rows[2][0], "1304");
  EXPECT_EQ(text.substr(text.size() - 2), u"\r\n");
  // Cells, one per column and two per row, two more; two bytes each.
  long long cells = 0;
  for (int r : {0, 1, 3})
    for (int c = 0; c < 20; ++c) cells += static_cast<long long>(t.cell(r, c).size());
  EXPECT_EQ(bytes, (cells + 3 * 20 + 3 * 2 + 2) * 2);
}

TEST(ListCopyTest, QuotedCellsKeepTheirCommasInOneField) {
  ListMarket m;
  ListTable t;
  setListColumns(&t, kListStatementDetail, defaultLayouts().widths[kListStatementDetail], nullptr);
  fillStatementDetail(&t, ListSource{&m.t.store, &m.statements, nullptr}, 3);
  ASSERT_EQ(toUtf8(t.cell(0, 3)), "1,234百万");
  std::u16string text;
  long long bytes = 0;
  ASSERT_TRUE(clipboardText(t, {0, 2}, true, 1 << 30, &text, &bytes));
  bool crlf = false;
  const auto rows = parseCsv(text, &crlf);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& r : rows) EXPECT_EQ(r.size(), 19u);
  EXPECT_EQ(rows[0][3], "1,234百万");
  EXPECT_EQ(toUtf8(text.substr(0, 10)), "\"2023/3\",\"");
  long long cells = 0;
  for (int r : {0, 2})
    for (int c = 0; c < 19; ++c) cells += static_cast<long long>(t.cell(r, c).size());
  EXPECT_EQ(bytes, (cells + 2 * 19 * 3 + 2 * 2 + 2) * 2);
}

TEST(ListCopyTest, TooLargeACopyGivesTheMemoryMessageAndNoText) {
  ListTable t;
  t.addColumn(ListColumn{u"a", 64, false, -1});
  t.addColumn(ListColumn{u"b", 64, false, -1});
  const int r = t.addRow(0);
  t.setCell(r, 0, std::u16string(200, u'y'));  // read into 128 characters
  std::u16string text = u"old";
  long long bytes = 0;
  // 127 + 0 cell characters, 2 per column, 2 for the row, 2 more.
  EXPECT_FALSE(clipboardText(t, {0}, false, 265, &text, &bytes));
  EXPECT_EQ(bytes, (127 + 2 + 2 + 2) * 2);
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(clipboardText(t, {0}, false, 266, &text, &bytes));
  EXPECT_EQ(text, std::u16string(127, u'y') + u",\r\n");
  EXPECT_EQ(toUtf8(copyMemoryMessage(266)), "メモリが足りません(必要バイト数 266)");
}

TEST(ListTableTest, PluginColumnsTakeTheirLineNumbersAndRowsTheirTexts) {
  FakePluginHost plugins;
  plugins.plugin.widths_[1][kListExtract] = 0;
  ListTable t;
  setListColumns(&t, kListExtract, defaultLayouts().widths[kListExtract], &plugins.host);
  ASSERT_EQ(t.columnCount(), 20);
  EXPECT_EQ(t.column(19).width, 0);  // hidden in the extract list only
  EXPECT_EQ(t.column(18).width, 64);
  TableListView view(&t);
  const int row = t.addRow(7);
  view.setItemText(row, 19, u"x");
  view.setItemText(row, 20, u"beyond");  // no such column: ignored
  view.setItemText(row + 1, 0, u"no such row");
  EXPECT_EQ(t.cell(0, 19), u"x");
  EXPECT_EQ(t.param(0), 7);
  // Columns come before rows; a late insertion is refused.
  view.insertColumn(20, u"late", 64, kAlignLeft);
  EXPECT_EQ(t.columnCount(), 20);
  EXPECT_EQ(joinRow(t, 0, {19, 0}, false), u"x,");
  EXPECT_EQ(joinRow(t, 0, {19}, true), u"\"x\"");
}

}  // namespace
}  // namespace candora
