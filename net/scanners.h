// The number and date scanners shared by the page parsers. They read the
// converted (UTF-16) text of one token or cell and never fail: text they do
// not understand gives the documented default.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

namespace candora {

// Digits with thousands commas; any other character ends the scan. No sign:
// "-5" gives 0. Saturates at INT32_MAX instead of overflowing.
int32_t parseGroupedInt(std::u16string_view text);

// Digits, sign and point are kept in order, 万/千/百 multiply, everything
// else is dropped: "12百万円" gives 12000000.
double parseScaledAmount(std::u16string_view text);

// "2008年3月31日" -> 31 March 2008 12:00:00. Missing parts default to 1900,
// January, 1st. Returned as a broken-down local time (tm_year = year - 1900,
// tm_mon 0-11), weekday and day of year left 0.
std::tm parseKanjiDate(std::u16string_view text);

}  // namespace candora
