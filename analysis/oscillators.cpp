#include "analysis/oscillators.h"

namespace candora {

void psychologicalLine(const StockRecord* s, float* out) {
  DailyBar* const* bars = s->aligned_bars;
  for (int i = s->aligned_count - 1; i >= 1; --i) {
    if (i < kPsyPairs) {
      out[i] = kNoValue;
      continue;
    }
    int up = 0, same = 0;
    for (int t = 0; t < kPsyPairs; ++t) {
      const int32_t later = bars[i - t]->close;
      const int32_t earlier = bars[i - t - 1]->close;
      if (later > earlier) ++up;
      else if (later == earlier) ++same;
    }
    out[i] = static_cast<float>((0.5 * same + up) / kPsyPairs * 100);
  }
  if (s->aligned_count > 0) out[0] = kNoValue;
}

void relativeStrength(const StockRecord* s, float* out) {
  DailyBar* const* bars = s->aligned_bars;
  for (int i = s->aligned_count - 1; i >= 1; --i) {
    if (i < kRsiPairs) {
      out[i] = kNoValue;
      continue;
    }
    // 64-bit sums: fourteen moves of large prices overflow 32 bits.
    int64_t up = 0, down = 0;
    for (int t = 0; t < kRsiPairs; ++t) {
      const int64_t d = static_cast<int64_t>(bars[i - t]->close) - bars[i - t - 1]->close;
      if (d > 0) up += d;
      else down -= d;
    }
    out[i] = up + down == 0 ? 0.0f
                            : static_cast<float>(static_cast<double>(up) /
                                                 static_cast<double>(up + down) * 100);
  }
  if (s->aligned_count > 0) out[0] = kNoValue;
}

}  // namespace candora
