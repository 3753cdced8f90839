/*
 * Works out the program's default last date by stepping back from a UTC time over weekends and
 * early mornings, and the default first date from it.
 */
#include "store/default_dates.h"

namespace candora {

StoreTime defaultLastDate(time_t now) {
  struct tm tm = {};
  gmtime_r(&now, &tm);
  int back = 0;
  if (tm.tm_wday == 0) back = 2;
  else if (tm.tm_wday == 6) back = 1;
  else if (tm.tm_hour < 10) back = 1;
  // Going back by day number crosses month ends: a Sunday the 1st becomes the previous month's
  // last Friday.
  const int64_t days = daysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) - back;
  const CivilDate d = civilFromDays(days);
  return makeStoreTime(d.year, d.month, d.day);
}

StoreTime defaultFirstDate(StoreTime last) { return last - kDefaultRangeDays * kSecondsPerDay; }

}  // namespace candora
