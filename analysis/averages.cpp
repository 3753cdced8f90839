/*
 * Computes moving averages over a stock's aligned series, writing one float per aligned entry into
 * out, which must hold aligned_count values. priceAverage keeps one running sum. volumeAverage
 * uses a running sum when the aligned series has exactly as many entries as the stock has bars,
 * and otherwise sums each window afresh so that carried entries add no volume.
 */
#include "analysis/averages.h"

#include <algorithm>

namespace candora {

void priceAverage(const StockRecord* s, int n, float* out) {
  const int count = s->aligned_count;
  if (n < 1) return std::fill(out, out + count, kNoValue);
  DailyBar* const* bars = s->aligned_bars;
  const int m = std::min(n, count);
  const float fn = static_cast<float>(n);
  float sum = 0;
  for (int j = 0; j < m; ++j) {
    sum += static_cast<float>(bars[j]->adjusted);
    out[j] = kNoValue;
  }
  // Example: n = 3 with prices 10, 20, 30, 40. The first loop leaves sum at 60, then j = 3 gives
  // 60 - 10 + 40 = 90, so out[3] = 30.
  for (int j = m; j < count; ++j) {
    sum -= static_cast<float>(bars[j - n]->adjusted);
    sum += static_cast<float>(bars[j]->adjusted);
    out[j] = sum / fn;
  }
}

namespace {

void volumeRunning(const StockRecord* s, int n, float* out) {
  const int count = s->aligned_count;
  DailyBar* const* bars = s->aligned_bars;
  const float fn = static_cast<float>(n);
  // With fewer than n - 1 entries no window can complete. Exactly n - 1 entries also end as all
  // kNoValue, because the single-window step below is skipped.
  if (count < n - 1) {
    std::fill(out, out + count, kNoValue);
    return;
  }
  float sum = 0;
  for (int j = 0; j < n - 1; ++j) {
    sum += static_cast<float>(bars[j]->volume);
    out[j] = kNoValue;
  }
  if (n - 1 < count) {
    sum += static_cast<float>(bars[n - 1]->volume);
    out[n - 1] = sum / fn;
  }
  for (int j = n; j < count; ++j) {
    sum -= static_cast<float>(bars[j - n]->volume);
    sum += static_cast<float>(bars[j]->volume);
    out[j] = sum / fn;
  }
}

// A carried bar must not count its volume again on the days it stands in for.
void volumeWindowed(const StockRecord* s, int n, float* out) {
  DailyBar* const* bars = s->aligned_bars;
  CalendarDay* const* days = s->aligned_days;
  for (int j = s->aligned_count - 1; j >= 0; --j) {
    if (j < n - 1) {
      out[j] = kNoValue;
      continue;
    }
    float sum = 0;
    for (int t = j - n + 1; t <= j; ++t)
      if (bars[t]->day == days[t]) sum += static_cast<float>(bars[t]->volume);
    out[j] = sum / static_cast<float>(n);
  }
}

}  // namespace

void volumeAverage(const StockRecord* s, int n, float* out) {
  if (n < 1) return std::fill(out, out + s->aligned_count, kNoValue);
  if (s->aligned_count == s->bar_count)
    volumeRunning(s, n, out);
  else
    volumeWindowed(s, n, out);
}

}  // namespace candora
