/*
 * Tests the condition types. EXTRA_RANGE passes a value inside its inclusive bounds.
 * EXTRA_STR_LIST passes a string equal to one of its references. ConditionSets holds one condition
 * object per slot for each set. Flags count as on only when they equal exactly 1, and a condition
 * that is not on passes every value. showInList writes one condition's cells into one table
 * column.
 */
#include "analysis/conditions.h"

#include <gtest/gtest.h>

#include "plugin/plugin_fixture.h"
#include "store/market_names.h"

namespace candora {
namespace {

EXTRA_RANGE range(int32_t enabled, int32_t lowerOn, double lower, int32_t upperOn, double upper) {
  EXTRA_RANGE r;
  r.enabled = enabled;
  r.lower_on = lowerOn;
  r.lower = lower;
  r.upper_on = upperOn;
  r.upper = upper;
  return r;
}

// A flag of 2 counts as off, so both of those cases pass a value outside the bounds. The -1 marker
// is compared like any other number.
TEST(RangeCondition, BoundsAreInclusiveAndOnlyFlagsOfOneCount) {
  struct Case {
    const char* what;
    EXTRA_RANGE r;
    double value;
    int expected;
  } cases[] = {
      {"lower 100 passes 100", range(1, 1, 100, 0, 0), 100, 1},
      {"lower 100 rejects 99.99", range(1, 1, 100, 0, 0), 99.99, 0},
      {"upper 5 passes 5", range(1, 0, 0, 1, 5), 5, 1},
      {"upper 5 rejects 5.01", range(1, 0, 0, 1, 5), 5.01, 0},
      {"no bound on passes anything", range(1, 0, 0, 0, 0), -1e300, 1},
      {"disabled passes outside its bounds", range(0, 1, 100, 1, 200), 1, 1},
      {"lower above upper passes nothing", range(1, 1, 10, 1, 5), 7, 0},
      {"a flag of 2 is not on", range(1, 2, 100, 2, 200), 1, 1},
      {"enabled 2 is not on", range(2, 1, 100, 0, 0), 1, 1},
      {"-1 (no value) is a number like any", range(1, 1, -1, 1, -1), -1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.testReal(c.value), c.expected) << c.what;
    EXPECT_EQ(c.r.isEnabled(), c.r.enabled == 1) << c.what;
  }
  // Integers compare as doubles: no overflow at the 32-bit limits.
  EXTRA_RANGE big = range(1, 1, 2147483647.0, 0, 0);
  EXPECT_EQ(big.testInt(INT32_MAX), 1);
  EXPECT_EQ(big.testInt(INT32_MIN), 0);
}

// An enabled list passes only whole matches. Prefixes, longer texts and null are refused. testInt
// and testReal always pass for a list.
TEST(StringListCondition, MatchesWholeStringsOnlyAndEmptyEnabledListRejectsAll) {
  const char16_t* first = internMarketName(u"東証1部");
  EXTRA_STR_LIST l;
  l.enabled = 1;
  l.setReferences({first});
  EXPECT_EQ(l.testString(internMarketName(u"東証1部")), 1);
  EXPECT_EQ(l.testString(internMarketName(u"東証2部")), 0);
  EXPECT_EQ(l.testString(internMarketName(u"ETF & REIT")), 0);
  EXPECT_EQ(l.testString(u"東証1"), 0);     // no prefix match
  EXPECT_EQ(l.testString(u"東証1部 "), 0);  // nor a longer text
  EXPECT_EQ(l.testString(nullptr), 0);
  EXPECT_EQ(l.testInt(5), 1);
  EXPECT_EQ(l.testReal(-5), 1);

  // An enabled list with no references passes nothing. A disabled list passes anything, even
  // strings it doesn't hold.
  l.setReferences({});
  EXPECT_EQ(l.testString(first), 0);
  l.enabled = 0;
  l.setReferences({first});
  EXPECT_EQ(l.testString(internMarketName(u"東証2部")), 1);
}

// setReferences keeps at most kMaxListStrings entries, and at() past the count gives null.
TEST(StringListCondition, HoldsAtMostFifteenStrings) {
  std::vector<const char16_t*> many(20, u"x");
  EXTRA_STR_LIST l;
  l.setReferences(many);
  EXPECT_EQ(l.count(), kMaxListStrings);
  EXPECT_EQ(l.at(kMaxListStrings), nullptr);
}

// Slots 0 and 1 are null in every set. Slots kFirstSlot to kLastSlot hold conditions that start
// disabled, lists at 2, 5 and 6 and ranges elsewhere. range() and list() give null for the wrong
// kind or an index out of range.
TEST(ConditionSets, EighteenSlotsPerSetWithListsInTwoFiveAndSix) {
  ConditionSets sets;
  for (int set = 0; set < kSets; ++set) {
    EXPECT_EQ(sets.slot[set][0], nullptr);
    EXPECT_EQ(sets.slot[set][1], nullptr);
    for (int s = kFirstSlot; s <= kLastSlot; ++s) {
      ASSERT_NE(sets.slot[set][s], nullptr);
      const bool list = s == 2 || s == 5 || s == 6;
      EXPECT_EQ(sets.slot[set][s]->kind() == ConditionKind::kStringList, list) << s;
      EXPECT_FALSE(sets.slot[set][s]->isEnabled());
      EXPECT_EQ(sets.range(set, s) != nullptr, !list);
      EXPECT_EQ(sets.list(set, s) != nullptr, list);
    }
    EXPECT_FALSE(anyBuiltInEnabled(sets, set));
  }
  // Each set owns separate objects, so enabling set 4's RSI leaves set 3 unaffected.
  EXPECT_NE(sets.slot[0][3], sets.slot[1][3]);
  sets.range(4, kSlotRsi)->enabled = 1;
  EXPECT_TRUE(anyBuiltInEnabled(sets, 4));
  EXPECT_FALSE(anyBuiltInEnabled(sets, 3));
  EXPECT_EQ(sets.range(0, 18), nullptr);
  EXPECT_EQ(sets.list(10, 2), nullptr);
}

// Bounds show two decimals, so -0.004 shows as "-0.00" with its sign, and a range shows its bounds
// even when their flags are off.
TEST(ConditionCells, RangeShowsFlagsAndTwoDecimalBoundsListShowsItsStrings) {
  testing::RecordingList table;
  EXTRA_RANGE r = range(1, 0, 1234.5, 1, -0.004);
  r.showInList(&table, 7);
  EXPECT_EQ(table.cell(kRowEnabled, 7), u"有効");
  EXPECT_EQ(table.cell(kRowLowerOn, 7), u"無効");
  EXPECT_EQ(table.cell(kRowLower, 7), u"1234.50");
  EXPECT_EQ(table.cell(kRowUpperOn, 7), u"有効");
  EXPECT_EQ(table.cell(kRowUpper, 7), u"-0.00");

  EXTRA_STR_LIST l;
  l.showInList(&table, 2);
  EXPECT_EQ(table.cell(kRowEnabled, 2), u"無効");
  EXPECT_EQ(table.cell(kRowFormula, 2), u"");
  l.enabled = 1;
  l.setReferences({u"陽の丸坊主", u"クロス"});
  l.showInList(&table, 2);
  EXPECT_EQ(table.cell(kRowFormula, 2), u"陽の丸坊主,クロス");
}

}  // namespace
}  // namespace candora
