// The day change of every bar: the percentage change of adjusted against
// the stock's previous bar, when that bar is from the market's previous
// trading day.
#pragma once

#include "analysis/aligned_series.h"

namespace candora {

// Works on bars, not on the aligned series. kNoChange for bar 0, after a
// market trading day the stock missed, and after a previous adjusted of 0
// (which would give an infinity or a NaN that later breaks sorting).
void dayChange(StockRecord* s, const SeriesFrame& f);

}  // namespace candora
