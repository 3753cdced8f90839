/*
 * Clamps chart values into int32 pane bounds and works out an average's day-on-day change in per
 * cent, refusing missing or non-finite results.
 */
#include "plugin/base/day_lines.h"

#include <cmath>

namespace candora {

int32_t paneInt(double v) {
  if (!(v > INT32_MIN)) return INT32_MIN;  // also NaN
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

bool averageRate(const float* average, int32_t count, int32_t day, double* rate) {
  if (!average || day < 1 || day >= count || average[day - 1] == kNoValue || average[day] == kNoValue)
    return false;
  // For example, 102 after 100 gives (1.02 - 1) * 100, about 2.
  double r = (static_cast<double>(average[day]) / average[day - 1] - 1) * 100;
  if (!std::isfinite(r)) return false;
  *rate = r;
  return true;
}

}  // namespace candora
