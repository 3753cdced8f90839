/*
 * Exercises the shared plug-in base through a cloudline index object built from kConditionSets:
 * per-column sort directions, numeric cell comparison, list-column insertion with stored or
 * default widths, and condition records shown in a list row. Each test builds its own object, so
 * no state carries over between tests.
 */
#include "plugin/base/nami_base.h"

#include <gtest/gtest.h>

#include "plugin/plugin_fixture.h"
#include "plugins/cloudline/cloudline.h"

namespace candora {
namespace {

using testing::RecordingList;

TEST(NamiBase, SortDirections) {
  CLOUDLINE_INDEX p(kConditionSets);
  EXPECT_EQ(p.toggle_direction(2), 2);
  EXPECT_EQ(p.toggle_direction(2), 1);
  EXPECT_EQ(p.toggle_direction(3), 2);
  EXPECT_EQ(p.direction(2), 1) << "columns keep their own directions";
  EXPECT_EQ(p.toggle_direction(99), 1) << "a column the plug-in lacks is left alone";
  // next_direction maps 1 to 2, 2 to 1 and an unset 0 to 1.
  EXPECT_EQ(p.next_direction(1), 2);
  EXPECT_EQ(p.next_direction(2), 1);
  EXPECT_EQ(p.next_direction(0), 1);
}

TEST(NamiBase, NumericCompareFollowsTheColumnsDirection) {
  CLOUDLINE_INDEX p(kConditionSets);
  // As text "9" would sort after "10"; read as numbers it sorts first.
  EXPECT_EQ(p.compare_cells(u"9", u"10", 0), -1) << "numbers, not texts";
  EXPECT_EQ(p.compare_cells(u"-3", u"-3", 0), 0);
  EXPECT_EQ(p.compare_cells(u"x", u"1", 0), -1) << "a non-number counts as 0";
  p.toggle_direction(0);
  EXPECT_EQ(p.compare_cells(u"9", u"10", 0), 1);
}

TEST(NamiBase, InsertColumnsUsesTheKindsWidthsOr64) {
  CLOUDLINE_INDEX p(kConditionSets);
  // column_widths is indexed by column, then kind: only kind 3 of column 1 has a stored width, so
  // kinds -1, 0 and 6 all expect the 64 default.
  p.column_widths[1][3] = 90;
  struct Case {
    int kind;
    int32_t width;
  } cases[] = {{-1, 64}, {3, 90}, {0, 64}, {6, 64}};
  for (const Case& c : cases) {
    RecordingList list;
    // Five columns go in, and the call returns 9, the index after the last one inserted.
    EXPECT_EQ(p.insert_columns(&list, 4, c.kind), 9);
    ASSERT_EQ(list.columns.size(), 5u);
    EXPECT_EQ(list.columns[1].index, 5);
    EXPECT_EQ(list.columns[1].width, c.width) << "kind " << c.kind;
    EXPECT_EQ(list.columns[0].header, u"転/基");
    EXPECT_EQ(list.columns[0].align, kAlignRight);
    if (c.kind == -1)
      for (const auto& col : list.columns) EXPECT_EQ(col.width, 64);
  }
}

TEST(NamiBase, ConditionRecordsAndRow) {
  CLOUDLINE_INDEX p(kConditionSets);
  RangeRecord* r = p.condition(9, 4);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(p.condition(10, 0), nullptr);
  EXPECT_EQ(p.condition(0, 5), nullptr);
  *r = RangeRecord{1, 0, 1, -2.5, 7.25, 0};
  EXPECT_EQ(p.condition_enabled(9, 4), 1);
  EXPECT_EQ(p.condition_enabled(8, 4), 0);
  EXPECT_EQ(p.condition_enabled(-1, 4), 0);
  RecordingList list;
  p.fill_condition_row(&list, 3, 9, 4);
  EXPECT_EQ(list.cell(3, 0), u"有効");
  EXPECT_EQ(list.cell(3, 1), u"<unset>") << "column 1 is the host's";
  EXPECT_EQ(list.cell(3, 2), u"無効");
  EXPECT_EQ(list.cell(3, 3), u"-2.50");
  EXPECT_EQ(list.cell(3, 4), u"有効");
  EXPECT_EQ(list.cell(3, 5), u"7.25");
}

}  // namespace
}  // namespace candora
