// Civil dates as candora stores them: a StoreTime is the seconds since the
// epoch of 12:00 local time on the civil date; its DayNumber is that count
// divided by 86400. Noon local time lies on the same UTC date in every zone
// from UTC-11 to UTC+12, so the UTC breakdown gives the civil date back.
#pragma once

#include <cstdint>

namespace candora {

using StoreTime = int64_t;
using DayNumber = int64_t;

constexpr int64_t kSecondsPerDay = 86400;

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Local noon of the civil date (mktime, hour 12).
StoreTime makeStoreTime(int year, int month, int day);
inline DayNumber dayNumber(StoreTime t) { return t / kSecondsPerDay; }
CivilDate breakDown(StoreTime t);
// 0 = Sunday.
int weekday(StoreTime t);

// Days since 1970-01-01 of a civil date, by arithmetic alone. It equals
// dayNumber(makeStoreTime(y, m, d)) for every date after 1970 in the zones
// above, and is what hot loops use instead of mktime.
int64_t daysFromCivil(int year, int month, int day);
CivilDate civilFromDays(int64_t days);

// The key under which two civil dates compare as triples.
constexpr int dateKey(int year, int month, int day) { return year * 512 + month * 32 + day; }

// "YYYY/MM/DD" (also accepts single-digit months and days); false on anything else.
bool parseSlashDate(const char* text, CivilDate* out);

}  // namespace candora
