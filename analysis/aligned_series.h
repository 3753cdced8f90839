// The aligned series: one entry per market trading day from a stock's first
// bar to the store's last date, each pointing at the latest bar on or before
// that day.
#pragma once

#include <cstdint>

#include "store/price_store.h"

namespace candora {

// What the per-stock steps read of the store; built once per pass and only
// read by the indicator threads.
struct SeriesFrame {
  const CalendarDay* days;  // calendar entry 0
  int32_t calendarCount;
  int32_t lastIndex;   // calendar index of the store's last date, clipped to the calendar
  int32_t maxAligned;  // aligned entries a slice can take: min(calendar days, day capacity)
};

SeriesFrame seriesFrame(const PriceStore* store);

// Calendar index of day, or -1 when it is not one of the frame's entries.
inline int32_t calendarIndex(const SeriesFrame& f, const CalendarDay* day) {
  if (!day || !f.days || day < f.days || day >= f.days + f.calendarCount) return -1;
  return static_cast<int32_t>(day - f.days);
}

// Fills aligned_bars, aligned_days and aligned_count from bars (sorted,
// every bar on a calendar day). A stock without bars, or whose first bar is
// outside the calendar or after the last date, gets no entries.
void unpackSeries(StockRecord* s, const SeriesFrame& f);

}  // namespace candora
