/*
 * Checks the text scanners on fixed inputs: parseGroupedInt for digits with comma groups,
 * parseScaledAmount for signed decimals with 百万 or 千 multipliers, and parseKanjiDate for 年月日 text
 * read into a std::tm.
 */
#include "net/scanners.h"

#include <gtest/gtest.h>

namespace candora {
namespace {

// A leading minus or letter gives 0, reading stops at the first other character so 12a3 gives 12,
// and 99999999999 saturates to INT32_MAX.
TEST(ScannersTest, GroupedInt) {
  const struct { const char16_t* text; int32_t want; } cases[] = {
      {u"1,234", 1234}, {u"12a3", 12}, {u"-5", 0}, {u"", 0}, {u"x12", 0},
      {u"1,234,567円", 1234567}, {u"99999999999", INT32_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(parseGroupedInt(c.text), c.want);
}

// 百万 multiplies by a million and 千 by a thousand, and % and 円 are passed over. The minus sign is
// kept, unlike in parseGroupedInt.
TEST(ScannersTest, ScaledAmount) {
  const struct { const char16_t* text; double want; } cases[] = {
      {u"12百万円", 12e6}, {u"-56.7", -56.7}, {u"", 0}, {u"3千", 3000},
      {u"1,234百万円", 1234e6}, {u"5.2%", 5.2}, {u"12.34円", 12.34},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(parseScaledAmount(c.text), c.want);
}

// 5000 nines must still give a value above 1e60 instead of failing on the length.
TEST(ScannersTest, ScaledAmountSurvivesOverlongText) {
  std::u16string digits(5000, u'9');
  EXPECT_GT(parseScaledAmount(digits), 1e60);
}

// Missing parts default to 1, empty or dash text gives 1900-01-01, and every case must come back
// at 12:00:00.
TEST(ScannersTest, KanjiDate) {
  const struct { const char16_t* text; int year, month, day; } cases[] = {
      {u"2008年3月31日", 2008, 3, 31}, {u"2008年3月", 2008, 3, 1}, {u"", 1900, 1, 1},
      {u"2007年12月期", 2007, 12, 1}, {u"－", 1900, 1, 1},
  };
  for (const auto& c : cases) {
    const std::tm t = parseKanjiDate(c.text);
    EXPECT_EQ(t.tm_year + 1900, c.year);
    EXPECT_EQ(t.tm_mon + 1, c.month);
    EXPECT_EQ(t.tm_mday, c.day);
    EXPECT_EQ(t.tm_hour, 12);
    EXPECT_EQ(t.tm_min, 0);
    EXPECT_EQ(t.tm_sec, 0);
  }
}

}  // namespace
}  // namespace candora
