// Price and volume moving averages over the aligned series. Both keep a
// single-precision running sum, so their cost does not depend on n.
#pragma once

#include "store/records.h"

namespace candora {

// out[j] for j < min(n, aligned_count) is -1; from n on, the average of the
// adjusted prices n..1 entries back plus the current one (the first value, at
// index n, averages entries 1..n).
void priceAverage(const StockRecord* s, int n, float* out);

// Volume average; the first value is at index n - 1. A stock with repeated
// (carried) days sums each window afresh, counting only the days that have a
// bar of their own.
void volumeAverage(const StockRecord* s, int n, float* out);

}  // namespace candora
