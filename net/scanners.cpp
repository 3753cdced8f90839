/*
 * Scans converted page text into numbers and dates without ever failing. parseGroupedInt reads
 * digits past commas, and parseScaledAmount collects number characters and multiplies by kanji
 * units. parseKanjiDate assigns the number before each year, month or day mark. The last two share
 * isNumberChar and copy at most kScratch characters into a local buffer, so an overlong cell is
 * truncated instead of overrunning it.
 */
#include "net/scanners.h"

#include <cstdlib>
#include <cstring>

namespace candora {
namespace {

// Long enough for any number a page cell holds; the rest is dropped so a
// run-away cell cannot overrun the scratch buffer.
constexpr int kScratch = 64;

bool isNumberChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

}  // namespace

int32_t parseGroupedInt(std::u16string_view text) {
  int64_t value = 0;
  for (char16_t c : text) {
    if (c == u',') continue;
    // A sign counts as a non-digit here, so "-5" stops at once and gives 0.
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

double parseScaledAmount(std::u16string_view text) {
  char scratch[kScratch + 1];
  int n = 0;
  double factor = 1;
  for (char16_t c : text) {
    if (isNumberChar(c)) {
      // Characters past kScratch are dropped silently; the kept ones stay in text order whatever
      // lies between them.
      if (n < kScratch) scratch[n++] = static_cast<char>(c);
    } else if (c == u'万') {
      // Units multiply wherever they appear: "12百万円" keeps "12" and a factor of 100 * 10000,
      // giving 12000000.
      factor *= 10000;
    } else if (c == u'千') {
      factor *= 1000;
    } else if (c == u'百') {
      factor *= 100;
    }
  }
  scratch[n] = 0;
  // strtod reads the longest valid prefix of the kept characters; with none it gives 0, so the
  // result is 0 whatever the factor.
  return std::strtod(scratch, nullptr) * factor;
}

std::tm parseKanjiDate(std::u16string_view text) {
  std::tm t;
  // Zeroing first leaves the seconds, minutes, weekday and day-of-year fields at 0.
  std::memset(&t, 0, sizeof t);
  int year = 1900, month = 1, day = 1;
  char scratch[kScratch + 1];
  int n = 0;
  for (char16_t c : text) {
    if (isNumberChar(c)) {
      if (n < kScratch) scratch[n++] = static_cast<char>(c);
      continue;
    }
    // Each mark closes the number gathered before it. "2008年3月31日" assigns 2008 at 年, 3 at 月 and
    // 31 at 日, and digits not followed by a mark are never used.
    int* field = c == u'年' ? &year : c == u'月' ? &month : c == u'日' ? &day : nullptr;
    if (!field) continue;
    scratch[n] = 0;
    *field = static_cast<int>(std::strtol(scratch, nullptr, 10));
    n = 0;
  }
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  // -1 lets mktime decide whether daylight saving applies to the date.
  t.tm_isdst = -1;
  return t;
}

}  // namespace candora
