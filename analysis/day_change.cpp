/*
 * Sets each bar's change against the previous bar, computing it only when the two bars sit on
 * consecutive market trading days.
 */
#include "analysis/day_change.h"

namespace candora {

void dayChange(StockRecord* s, const SeriesFrame& f) {
  if (s->bar_count <= 0) return;
  DailyBar* bars = s->bars;
  bars[0].change = kNoChange;
  for (int i = 1; i < s->bar_count; ++i) {
    bars[i].change = kNoChange;
    int32_t d = calendarIndex(f, bars[i - 1].day);
    if (d < 0) continue;
    // Steps to the next trading calendar day; bar i must be exactly that day.
    do {
      ++d;
    } while (d < f.calendarCount && !f.days[d].trading);
    if (d >= f.calendarCount || f.days + d != bars[i].day) continue;
    if (bars[i - 1].adjusted == 0) continue;
    bars[i].change =
        (static_cast<double>(bars[i].adjusted) / static_cast<double>(bars[i - 1].adjusted) - 1.0) *
        100.0;
  }
}

}  // namespace candora
