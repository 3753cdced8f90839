/*
 * Tests the condition editor model. conditionColumnTitles and fillConditionTable lay one condition
 * set out as a table: fixed columns first, then one column per attribute of each active plug-in.
 * editorForColumn picks the editor a clicked column opens. The range editor turns text fields into
 * EXTRA_RANGE bounds, and the list editor turns picked candidates into EXTRA_STR_LIST references.
 * A FakeConditionPlugin registered on a PluginHost supplies the plug-in columns.
 */
#include "analysis/cond_editors.h"

#include <gtest/gtest.h>

#include "analysis/candles.h"
#include "common/fake_plugin.h"
#include "plugin/plugin_fixture.h"
#include "store/market_names.h"

namespace candora {
namespace {

// Column numbers equal slot numbers. Column 0 holds the row labels, column 1 the stock, the
// built-in slots follow up to 17, and the fake's two attributes become columns 18 and 19, for 20
// titles.
TEST(ConditionTable, TitlesCellsAndPluginColumnsSideBySide) {
  testing::FakeConditionPlugin fake(2);
  // Only one attribute of set 3 is changed here; the other keeps the fake's own values, shown
  // below as disabled with lower 2.00.
  fake.set(3, 0, 1, 1);
  PluginHost host;
  testing::addActivePlugin(&host, &fake);

  const auto titles = conditionColumnTitles(&host);
  ASSERT_EQ(titles.size(), 20u);
  EXPECT_EQ(titles[0], u"条件");
  EXPECT_EQ(titles[1], u"銘柄");
  EXPECT_EQ(titles[2], u"上場");
  EXPECT_EQ(titles[10], u"5日平均");
  EXPECT_EQ(titles[17], u"PER");
  EXPECT_EQ(titles[18], u"fake");

  ConditionSets sets;
  EXTRA_RANGE* rsi = sets.range(3, kSlotRsi);
  rsi->enabled = rsi->upper_on = 1;
  rsi->upper = 30;
  sets.list(3, kSlotCandle1)->setReferences({u"クロス"});
  testing::RecordingList table;
  // Only set 3 is laid out, so the RSI and candle values set above for set 3 are the ones shown.
  fillConditionTable(sets, 3, &host, &table);
  const char16_t* rows[] = {u"抽出", u"計算式", u"下限抽出", u"下限値", u"上限抽出", u"上限値"};
  for (int r = 0; r < kConditionRows; ++r) EXPECT_EQ(table.cell(r, 0), rows[r]);
  EXPECT_EQ(table.cell(kRowEnabled, kSlotRsi), u"有効");
  EXPECT_EQ(table.cell(kRowUpper, kSlotRsi), u"30.00");
  // A slot never touched shows its default bound as 0.00.
  EXPECT_EQ(table.cell(kRowLower, kSlotPrice), u"0.00");
  EXPECT_EQ(table.cell(kRowFormula, kSlotCandle1), u"クロス");
  // The plug-in's row (attributes as columns) lands as a column.
  EXPECT_EQ(table.cell(kRowEnabled, 18), u"有効");
  EXPECT_EQ(table.cell(kRowLower, 18), u"1.00");
  EXPECT_EQ(table.cell(kRowEnabled, 19), u"無効");
  EXPECT_EQ(table.cell(kRowLower, 19), u"2.00");

  // Columns 0 and 1, and column 20 past the last plug-in attribute, open nothing. The list slots
  // 2, 5 and 6 open the list editor, the other built-in slots open the range editor, and plug-in
  // columns open the plug-in editor.
  const struct {
    int column;
    ColumnEditor editor;
  } clicks[] = {{0, ColumnEditor::kNone},  {1, ColumnEditor::kNone},    {2, ColumnEditor::kList},
                {3, ColumnEditor::kRange}, {5, ColumnEditor::kList},    {6, ColumnEditor::kList},
                {17, ColumnEditor::kRange}, {19, ColumnEditor::kPlugin}, {20, ColumnEditor::kNone}};
  for (const auto& c : clicks) EXPECT_EQ(editorForColumn(c.column, &host), c.editor) << c.column;
  testing::dropPlugins(&host);
}

// Only the bounds whose flag is on are parsed. A rejection leaves both bounds at 1 and 2, leaves
// enabled 0, and sets the message for the side that failed. Accepted values are rounded to two
// decimals: 99.996 becomes 100 and 123456789.12345 becomes 123456789.12. The 16-character text and
// the overflowing 1e999 are refused, while unchecked garbage such as "abc" is ignored and that
// bound keeps its value.
TEST(RangeEditor, ChecksTheBoundsInUseAndKeepsTwoDecimals) {
  struct Case {
    const char* what;
    RangeFields fields;
    bool accepted;
    std::u16string message;
    double lower, upper;  // after
  } cases[] = {
      {"plain", {true, true, true, u"100", u" 250.5 "}, true, u"", 100, 250.5},
      {"rounded to what the table shows", {true, true, false, u"99.996", u"0"}, true, u"", 100, 0},
      {"checked lower not a number", {true, true, false, u"1O0", u"5"}, false, kBadLowerText, 1, 2},
      {"checked upper empty", {true, false, true, u"5", u""}, false, kBadUpperText, 1, 2},
      {"16 characters", {true, true, false, u"1234567890.12345", u"5"}, false, kBadLowerText, 1, 2},
      {"15 characters", {true, true, false, u"123456789.12345", u"5"}, true, u"", 123456789.12, 5},
      {"infinity", {true, false, true, u"1", u"1e999"}, false, kBadUpperText, 1, 2},
      {"unchecked garbage keeps the value", {true, false, false, u"abc", u"7"}, true, u"", 1, 7},
  };
  for (const Case& c : cases) {
    EXTRA_RANGE r;
    r.lower = 1;
    r.upper = 2;
    std::u16string message;
    EXPECT_EQ(applyRangeFields(c.fields, &r, &message), c.accepted) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
    EXPECT_DOUBLE_EQ(r.lower, c.lower) << c.what;
    EXPECT_DOUBLE_EQ(r.upper, c.upper) << c.what;
    EXPECT_EQ(r.enabled, c.accepted ? 1 : 0) << c.what;
  }
  // rangeFieldsOf works the other way: both bounds are formatted to two decimals whether their
  // flag is on or not.
  EXTRA_RANGE r;
  r.enabled = r.upper_on = 1;
  r.upper = 12.5;
  const RangeFields f = rangeFieldsOf(r);
  EXPECT_TRUE(f.enabled && f.upperOn && !f.lowerOn);
  EXPECT_EQ(f.upper, u"12.50");
  EXPECT_EQ(f.lower, u"0.00");
}

// listEditorAdd takes a candidate index and puts each new pick at the front. It ignores duplicates
// and unknown indices but still returns true. Once kMaxListStrings are chosen it sets
// kListFullText. applyListEditor writes back the enabled flag and the picks in candidate order,
// not pick order, so 4 comes before 9 although 9 was picked last.
TEST(ListEditor, AddsOnTopRefusesASixteenthAndStoresInCandidateOrder) {
  EXTRA_STR_LIST cond;
  cond.setReferences({kOneCandleNames[4]});
  ListEditor e = openListEditor(cond, kSlotCandle1);
  ASSERT_EQ(e.candidates.size(), static_cast<size_t>(kCandleClasses));
  EXPECT_FALSE(e.enabled);
  std::u16string message;
  EXPECT_TRUE(listEditorAdd(&e, 9, &message));
  EXPECT_TRUE(listEditorAdd(&e, 4, &message));  // already chosen: nothing
  EXPECT_TRUE(listEditorAdd(&e, 99, &message));  // no such candidate: nothing
  ASSERT_EQ(e.chosen.size(), 2u);
  EXPECT_EQ(e.chosen[0], kOneCandleNames[9]);
  e.enabled = true;
  applyListEditor(e, &cond);
  EXPECT_EQ(cond.enabled, 1);
  EXPECT_EQ(cond.joined(), std::u16string(kOneCandleNames[4]) + u"," + kOneCandleNames[9]);

  // Adding every candidate goes past the limit, so the list stops at kMaxListStrings and the
  // full-list message is left behind.
  for (int k = 0; k < kCandleClasses; ++k) listEditorAdd(&e, k, &message);
  EXPECT_EQ(e.chosen.size(), static_cast<size_t>(kMaxListStrings));
  EXPECT_EQ(message, kListFullText);
  listEditorRemove(&e, 0);
  // Index 40 is past the end of the chosen list and removes nothing.
  listEditorRemove(&e, 40);
  EXPECT_EQ(e.chosen.size(), static_cast<size_t>(kMaxListStrings - 1));
  applyListEditor(e, &cond);
  EXPECT_EQ(cond.count(), kMaxListStrings - 1);
  // Each stored string must sit earlier among the candidates than the one after it.
  for (int k = 1; k < cond.count(); ++k)  // candidate order
    EXPECT_LT(std::find(e.candidates.begin(), e.candidates.end(), cond.at(k - 1)),
              std::find(e.candidates.begin(), e.candidates.end(), cond.at(k)));
}

// For the market slot the candidates are the interned market-name pool in pool order, and matching
// takes the whole name.
TEST(ListEditor, MarketCandidatesAreThePoolAndNamesMatchWhole) {
  const char16_t* shortName = internMarketName(u"名証");
  const char16_t* longName = internMarketName(u"名証セントレックス");
  const auto candidates = listCandidates(kSlotMarket);
  EXPECT_EQ(static_cast<int>(candidates.size()), marketNameCount());
  const auto at = [&](const char16_t* p) { return std::find(candidates.begin(), candidates.end(), p); };
  ASSERT_NE(at(shortName), candidates.end());
  EXPECT_LT(at(shortName), at(longName));  // pool order

  EXTRA_STR_LIST cond;
  ListEditor e = openListEditor(cond, kSlotMarket);
  std::u16string message;
  listEditorAdd(&e, static_cast<int>(at(longName) - candidates.begin()), &message);
  applyListEditor(e, &cond);
  // Choosing the longer name does not bring in the name it begins with.
  ASSERT_EQ(cond.count(), 1);
  EXPECT_EQ(cond.at(0), longName);
  // A range slot such as the price slot has no list candidates.
  EXPECT_TRUE(listCandidates(kSlotPrice).empty());
}

}  // namespace
}  // namespace candora
