#include "analysis/oscillators.h"

namespace candora {

// Both lines keep integer counts over a sliding window of pairs (pair p is
// close p against close p - 1): adding pair i and dropping pair i - n gives
// exactly the plain sums, at one step per day and without a data-dependent
// branch per pair.

void psychologicalLine(const StockRecord* s, float* out) {
  const int count = s->aligned_count;
  if (count <= 0) return;
  DailyBar* const* bars = s->aligned_bars;
  out[0] = kNoValue;
  int up = 0, same = 0;
  for (int i = 1; i < count; ++i) {
    const int32_t c = bars[i]->close, p = bars[i - 1]->close;
    up += c > p;
    same += c == p;
    if (i > kPsyPairs) {
      const int32_t oc = bars[i - kPsyPairs]->close, op = bars[i - kPsyPairs - 1]->close;
      up -= oc > op;
      same -= oc == op;
    }
    out[i] = i < kPsyPairs ? kNoValue
                           : static_cast<float>((0.5 * same + up) / kPsyPairs * 100);
  }
}

void relativeStrength(const StockRecord* s, float* out) {
  const int count = s->aligned_count;
  if (count <= 0) return;
  DailyBar* const* bars = s->aligned_bars;
  out[0] = kNoValue;
  // 64-bit sums: fourteen moves of large prices overflow 32 bits.
  int64_t up = 0, down = 0;
  for (int i = 1; i < count; ++i) {
    const int64_t d = static_cast<int64_t>(bars[i]->close) - bars[i - 1]->close;
    up += d > 0 ? d : 0;
    down += d < 0 ? -d : 0;
    if (i > kRsiPairs) {
      const int64_t od =
          static_cast<int64_t>(bars[i - kRsiPairs]->close) - bars[i - kRsiPairs - 1]->close;
      up -= od > 0 ? od : 0;
      down -= od < 0 ? -od : 0;
    }
    if (i < kRsiPairs)
      out[i] = kNoValue;
    else
      out[i] = up + down == 0 ? 0.0f
                              : static_cast<float>(static_cast<double>(up) /
                                                   static_cast<double>(up + down) * 100);
  }
}

}  // namespace candora
