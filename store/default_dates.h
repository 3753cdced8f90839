// The program's notion of today and the default load range.
#pragma once

#include <ctime>

#include "platform/dates.h"

namespace candora {

// From a UTC time: a Sunday goes back 2 days, a Saturday 1, another day
// before 10:00 UTC 1 (the market day whose prices are out). Returned as that
// day's StoreTime.
StoreTime defaultLastDate(time_t now);
// 118 days before the default last date.
StoreTime defaultFirstDate(StoreTime last);

constexpr int kDefaultRangeDays = 118;

}  // namespace candora
