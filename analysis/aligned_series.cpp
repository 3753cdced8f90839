#include "analysis/aligned_series.h"

#include <algorithm>

namespace candora {

SeriesFrame seriesFrame(const PriceStore* store) {
  SeriesFrame f{};
  f.days = store->calendar.days;
  f.calendarCount = f.days ? store->calendar.count : 0;
  if (f.calendarCount <= 0) {
    f.lastIndex = -1;
    return f;
  }
  const int64_t last = dayNumber(store->lastDate) - dayNumber(f.days[0].time);
  f.lastIndex = static_cast<int32_t>(std::clamp<int64_t>(last, -1, f.calendarCount - 1));
  f.maxAligned = std::max(0, std::min(store->calendarDays, store->dayCapacity));
  return f;
}

void unpackSeries(StockRecord* s, const SeriesFrame& f) {
  s->aligned_count = 0;
  if (s->bar_count <= 0) return;
  int32_t i = calendarIndex(f, s->bars[0].day);
  if (i < 0 || i > f.lastIndex) return;
  // Locals: the stores below are of pointer types that could alias the
  // frame's and the record's own pointers, which would force reloads.
  const CalendarDay* const days = f.days;
  const int32_t lastIndex = f.lastIndex, maxAligned = f.maxAligned;
  DailyBar* const bars = s->bars;
  DailyBar** const outBars = s->aligned_bars;
  CalendarDay** const outDays = s->aligned_days;
  const int last = s->bar_count - 1;
  int k = 0, j = 0;
  while (j < maxAligned) {
    // Bar k is never after day i, so this is the step "bar k before day i and
    // bar k + 1 not after it"; as a loop it also passes over a second bar of
    // the same day, keeping the series on the latest bar on or before day i.
    while (k < last && bars[k + 1].day <= days + i) ++k;
    outBars[j] = bars + k;
    outDays[j] = const_cast<CalendarDay*>(days + i);
    ++j;
    do {
      ++i;
    } while (i <= lastIndex && !days[i].trading);
    if (i > lastIndex) break;
  }
  s->aligned_count = j;
}

}  // namespace candora
