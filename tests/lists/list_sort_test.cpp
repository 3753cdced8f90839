// Header clicks: the built-in rules of each list kind, plug-in columns through
// their plug-in, and the lists that do not sort.
#include "lists/list_sort.h"

#include <gtest/gtest.h>

#include "lists/list_fixture.h"
#include "lists/list_rows.h"
#include "platform/codepage.h"

namespace candora {
namespace {

using testing::FakePluginHost;
using testing::ListMarket;

// Column c of every row, in view order.
std::vector<std::string> columnTexts(const ListTable& t, int c) {
  std::vector<std::string> out;
  for (int r = 0; r < t.rowCount(); ++r) out.push_back(toUtf8(t.cell(r, c)));
  return out;
}

// A table of one kind whose rows hold the given texts in column c.
ListTable tableWith(ListKind kind, int c, const std::vector<std::u16string>& texts) {
  ListTable t;
  setListColumns(&t, kind, defaultLayouts().widths[kind], nullptr);
  for (size_t i = 0; i < texts.size(); ++i) {
    const int row = t.addRow(static_cast<int>(i));
    t.setCell(row, c, texts[i]);
  }
  return t;
}

TEST(ListSortTest, PriceSortsAscendingThenDescendingWithEmptyCellsAsZero) {
  ListMarket m;
  ListTable t;
  setListColumns(&t, kListAll, defaultLayouts().widths[kListAll], nullptr);
  fillStockList(&t, ListSource{&m.t.store, nullptr, nullptr}, m.listDate(), nullptr);
  SortState state;
  resetSortState(&state, t);
  const std::vector<std::string> codes0 = columnTexts(t, 0);
  EXPECT_EQ(sortByColumn(&t, kListAll, 3, &state, nullptr), 1);
  const std::vector<std::string> up = columnTexts(t, 3);
  EXPECT_EQ(up[0], "");  // the two stocks without a bar on the day
  EXPECT_EQ(up[1], "");
  EXPECT_EQ(columnTexts(t, 0)[0], "1302");  // equal keys keep their order
  for (size_t i = 3; i < up.size(); ++i) EXPECT_LT(std::stoi(up[i - 1]), std::stoi(up[i]));
  EXPECT_EQ(sortByColumn(&t, kListAll, 3, &state, nullptr), 2);
  const std::vector<std::string> down = columnTexts(t, 3);
  for (size_t i = 1; i + 2 < down.size(); ++i) EXPECT_GT(std::stoi(down[i - 1]), std::stoi(down[i]));
  EXPECT_EQ(down[down.size() - 1], "");
  EXPECT_EQ(sortByColumn(&t, kListAll, 3, &state, nullptr), 1);
}

TEST(ListSortTest, BuiltInColumnsCompareByTheirKindsRules) {
  const struct {
    ListKind kind;
    int column;
    std::vector<std::u16string> cells;
    std::vector<std::string> ascending;
  } cases[] = {
      // code as integers, not as text
      {kListAll, 0, {u"9984", u"1301", u"13010"}, {"1301", "9984", "13010"}},
      // averages as numbers, negatives and empties included
      {kListAll, 7, {u"12.5", u"-3.0", u"", u"2.25"}, {"-3.0", "", "2.25", "12.5"}},
      // names code unit by code unit
      {kListAll, 1, {u"東洋", u"ABC", u"あいう"}, {"ABC", "あいう", "東洋"}},
      // the summary's numbers by whole hundredths: 10.004 and 10.001 are equal
      {kListStatements, 7, {u"10.01", u"10.004", u"10.001", u"10.00"}, {"10.004", "10.001", "10.00", "10.01"}},
      {kListStatements, 0, {u"1305", u"1301"}, {"1301", "1305"}},
      // period ends and announcement days as dates
      {kListStatements, 2, {u"2024/3", u"2023/12", u"", u"2024/12"}, {"", "2023/12", "2024/3", "2024/12"}},
      {kListStatements, 3, {u"2024/5/9", u"2024/5/15", u"2023/12/1"}, {"2023/12/1", "2024/5/9", "2024/5/15"}},
  };
  for (const auto& c : cases) {
    ListTable t = tableWith(c.kind, c.column, c.cells);
    SortState state;
    EXPECT_EQ(sortByColumn(&t, c.kind, c.column, &state, nullptr), 1);
    EXPECT_EQ(columnTexts(t, c.column), c.ascending) << listKindKey(c.kind) << " " << c.column;
    // Descending is the reverse, except that equal cells keep their order.
    EXPECT_EQ(sortByColumn(&t, c.kind, c.column, &state, nullptr), 2);
    std::vector<std::string> down = columnTexts(t, c.column);
    EXPECT_EQ(down.front(), c.ascending.back()) << listKindKey(c.kind) << " " << c.column;
  }
}

TEST(ListSortTest, EqualKeysKeepTheirOrderBothWays) {
  // Names differing only after the 63rd unit are equal.
  const std::u16string x(63, u'x');
  ListTable names = tableWith(kListAll, 1, {x + u"b", x + u"a"});
  SortState byName;
  sortByColumn(&names, kListAll, 1, &byName, nullptr);
  sortByColumn(&names, kListAll, 1, &byName, nullptr);
  EXPECT_EQ(toUtf8(names.cell(0, 1)).back(), 'b');

  ListTable t = tableWith(kListStatements, 7, {u"10.004", u"10.001"});
  SortState state;
  sortByColumn(&t, kListStatements, 7, &state, nullptr);
  EXPECT_EQ(columnTexts(t, 7), (std::vector<std::string>{"10.004", "10.001"}));
  sortByColumn(&t, kListStatements, 7, &state, nullptr);
  EXPECT_EQ(columnTexts(t, 7), (std::vector<std::string>{"10.004", "10.001"}));
}

TEST(ListSortTest, PluginColumnsSortThroughTheirPlugin) {
  ListMarket m;
  FakePluginHost plugins;
  ListTable t;
  setListColumns(&t, kListAll, defaultLayouts().widths[kListAll], &plugins.host);
  fillStockList(&t, ListSource{&m.t.store, nullptr, &plugins.host}, m.listDate(), nullptr);
  SortState state;
  // The first click: the window's direction becomes next_direction(1) = 2,
  // the plug-in's own flips to 2 and it compares descending.
  EXPECT_EQ(sortByColumn(&t, kListAll, 19, &state, &plugins.host), 2);
  EXPECT_EQ(plugins.plugin.directions[1], 2);
  EXPECT_EQ(plugins.plugin.directions[0], 1);
  const std::vector<std::string> down = columnTexts(t, 19);
  EXPECT_EQ(down.back(), "");  // the stock without a series
  for (size_t i = 1; i + 1 < down.size(); ++i) EXPECT_GE(std::stoi(down[i - 1]), std::stoi(down[i]));
  EXPECT_EQ(sortByColumn(&t, kListAll, 19, &state, &plugins.host), 1);
  EXPECT_EQ(plugins.plugin.directions[1], 1);
  EXPECT_EQ(columnTexts(t, 19).front(), "");
}

TEST(ListSortTest, SeriesAndDetailListsDoNotSort) {
  for (ListKind kind : {kListSeries, kListStatementDetail}) {
    ListTable t = tableWith(kind, 2, {u"3", u"1", u"2"});
    SortState state;
    EXPECT_EQ(sortByColumn(&t, kind, 2, &state, nullptr), 0);
    EXPECT_EQ(columnTexts(t, 2), (std::vector<std::string>{"3", "1", "2"}));
  }
  ListTable t = tableWith(kListAll, 0, {u"1"});
  SortState state;
  EXPECT_EQ(sortByColumn(&t, kListAll, 40, &state, nullptr), 0);
}

TEST(ListSortTest, CellReadingsStopAtTheFirstCharacterThatIsNotPartOfTheNumber) {
  EXPECT_EQ(cellInteger(u""), 0);
  EXPECT_EQ(cellInteger(u"-42x"), -42);
  EXPECT_DOUBLE_EQ(cellNumber(u"1.5百万"), 1.5);
  EXPECT_DOUBLE_EQ(cellNumber(u"abc"), 0);
  EXPECT_EQ(cellDateKey(u"2024/3"), 2024 * 512 + 3 * 32);
}

}  // namespace
}  // namespace candora
