#include "platform/dates.h"

#include <cstdlib>
#include <ctime>

namespace candora {

// Noon UTC rather than noon local time: local noon falls on the previous UTC
// date in zones east of UTC+12 (New Zealand summer, Tonga, Kiribati), where
// the UTC breakdown would then return the wrong day. Noon UTC keeps every
// date's day number and breakdown stable in every zone, and nothing stores
// the seconds themselves.
StoreTime makeStoreTime(int year, int month, int day) {
  return daysFromCivil(year, month, day) * kSecondsPerDay + kSecondsPerDay / 2;
}

CivilDate breakDown(StoreTime t) {
  time_t tt = static_cast<time_t>(t);
  struct tm tm = {};
  gmtime_r(&tt, &tm);
  return CivilDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int weekday(StoreTime t) {
  time_t tt = static_cast<time_t>(t);
  struct tm tm = {};
  gmtime_r(&tt, &tm);
  return tm.tm_wday;
}

// Howard Hinnant's days_from_civil.
int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

CivilDate civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool parseSlashDate(const char* text, CivilDate* out) {
  if (!text) return false;
  int parts[3] = {0, 0, 0};
  int idx = 0;
  int digits = 0;
  for (const char* p = text;; ++p) {
    if (*p >= '0' && *p <= '9') {
      if (++digits > 4) return false;
      parts[idx] = parts[idx] * 10 + (*p - '0');
    } else if (*p == '/' || *p == '-' || *p == '\0') {
      if (digits == 0) return false;
      if (*p == '\0') break;
      if (++idx > 2) return false;
      digits = 0;
    } else {
      return false;
    }
  }
  if (idx != 2) return false;
  int y = parts[0], m = parts[1], d = parts[2];
  if (y < 1970 || y > 2200 || m < 1 || m > 12 || d < 1) return false;
  // Reject days the month does not have.
  if (civilFromDays(daysFromCivil(y, m, d)).day != d) return false;
  *out = CivilDate{y, m, d};
  return true;
}

}  // namespace candora
