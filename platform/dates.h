// Civil dates as candora stores them: a StoreTime is the seconds since the
// epoch of 12:00 (UTC) on the civil date; its DayNumber is that count divided
// by 86400, and the UTC breakdown gives the civil date back in every zone.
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

// Noon of the civil date.
StoreTime makeStoreTime(int year, int month, int day);
inline DayNumber dayNumber(StoreTime t) { return t / kSecondsPerDay; }
CivilDate breakDown(StoreTime t);
// 0 = Sunday.
int weekday(StoreTime t);

// Days since 1970-01-01 of a civil date, by arithmetic alone; equals
// dayNumber(makeStoreTime(y, m, d)) for dates from 1970 on.
int64_t daysFromCivil(int year, int month, int day);
CivilDate civilFromDays(int64_t days);

// The key under which two civil dates compare as triples.
constexpr int dateKey(int year, int month, int day) { return year * 512 + month * 32 + day; }

// "YYYY/MM/DD" (also accepts single-digit months and days); false on anything else.
bool parseSlashDate(const char* text, CivilDate* out);

}  // namespace candora
