/*
 * Checks that allocResultTable places every row in one zeroed block, days × width apart (row 2
 * starts 2 × 7 × 40 past row 0). resultRow gives nullptr outside 0..stocks-1 and after
 * freeResultTable. Sizes that are not positive or are too large leave both pointers null.
 */
#include "plugin/base/result_table.h"

#include <gtest/gtest.h>

namespace candora {
namespace {

TEST(ResultTable, RowsPointIntoOneZeroedBlock) {
  ResultTable t{};
  ASSERT_TRUE(allocResultTable(&t, 3, 7, 40));
  EXPECT_EQ(resultRow(&t, 2) - resultRow(&t, 0), 2 * 7 * 40);
  for (int i = 0; i < 3 * 7 * 40; ++i) ASSERT_EQ(t.block[i], 0);
  EXPECT_EQ(resultRow(&t, 3), nullptr);
  EXPECT_EQ(resultRow(&t, -1), nullptr);
  freeResultTable(&t);
  EXPECT_EQ(resultRow(&t, 0), nullptr);
}

TEST(ResultTable, RefusesWhatCannotBeSized) {
  struct Case {
    int32_t stocks, days;
  } cases[] = {{5564, 20000}, {0, 10}, {10, 0}, {-1, 10}, {65536, 65536}};
  for (const Case& c : cases) {
    ResultTable t{};
    EXPECT_FALSE(allocResultTable(&t, c.stocks, c.days, 40)) << c.stocks << "x" << c.days;
    EXPECT_EQ(t.block, nullptr);
    EXPECT_EQ(t.rows, nullptr);
  }
}

}  // namespace
}  // namespace candora
