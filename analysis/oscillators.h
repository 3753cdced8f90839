// Psychological line and RSI over the aligned series' closes. A carried
// (repeated) bar counts as an unchanged day.
#pragma once

#include "store/records.h"

namespace candora {

constexpr int kPsyPairs = 12;
constexpr int kRsiPairs = 14;

// out[i] = (0.5 * unchanged + rises) / 12 * 100 over the 12 pairs ending at
// i; -1 for i < 12.
void psychologicalLine(const StockRecord* s, float* out);

// out[i] = rises / (rises + falls) * 100 over the 14 pairs ending at i, plain
// sums; 0 when nothing moved; -1 for i < 14.
void relativeStrength(const StockRecord* s, float* out);

}  // namespace candora
