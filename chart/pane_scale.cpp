#include "chart/pane_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace candora {
namespace {

// Candidate steps are decimal fractions that doubles hold inexactly; a
// quotient a hair above a whole number must not round up to the next one.
constexpr double kSlack = 1e-9;
double ceilSlack(double x) { return std::ceil(x - kSlack); }
double floorSlack(double x) { return std::floor(x + kSlack); }

ScaleRange degenerate(double a, double b) {
  // Nothing found at all, or only zeros (a volume pane without trades):
  // 0 to 1, with no negative label in a pane of counts.
  if (a > b || (a == 0 && b == 0)) return {0, 1, 1};
  return {std::floor(a) - 1, std::ceil(b) + 1, 1};
}

// The shared rule; whole truncates the chosen candidate's results.
ScaleRange scaleRule(double a, double b, int c, bool whole) {
  const double d = b - a;
  if (!(d > 0) || !std::isfinite(d)) return degenerate(a, b);
  const double base = std::pow(10.0, std::floor(std::log10(d)));
  const double steps[] = {10 * base, 5 * base, 2 * base, base, base / 2, base / 5, base / 10};
  int chosen = 6;  // none stopped: the last candidate
  double lo[7], hi[7];
  for (int k = 0; k < 7; ++k) {
    const double s = steps[k];
    hi[k] = ceilSlack(std::ceil(b) / s) * s;
    lo[k] = floorSlack(std::floor(a) / s) * s;
    const double n = (hi[k] - lo[k]) / s;
    if (n > c + kSlack) {
      if (k == 0) {
        const double half = d > 1 ? std::trunc(d / 2) : 1;
        return {std::floor(a), std::ceil(b), half};
      }
      chosen = k - 1;
      break;
    }
  }
  ScaleRange r{lo[chosen], hi[chosen], steps[chosen]};
  if (whole) {
    r.low = std::trunc(r.low);
    r.high = std::trunc(r.high);
    r.step = std::max(1.0, std::trunc(r.step));
  }
  return r;
}

int32_t clampInt(double v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
}

}  // namespace

ScaleRange readableScale(double a, double b, int c) { return scaleRule(a, b, c, true); }
ScaleRange readableScaleF(double a, double b, int c) { return scaleRule(a, b, c, false); }

int mostLabels(int top, int bottom, int labelHeight, int fontHeight) {
  const int v = fontHeight > 0 ? (bottom - labelHeight - top) / fontHeight : 0;
  return v >= 3 ? v - 2 : 1;
}

void setPaneScale(PaneScale* s, const ScaleRange& range, int top, int bottom, int margin) {
  s->low = clampInt(range.low);
  s->high = clampInt(range.high);
  if (s->high <= s->low) s->high = s->low + 1;  // a float range narrower than 1
  s->span = s->high - s->low;
  s->step = std::max(1, clampInt(range.step));
  s->margin = margin;
  s->plotHeight = bottom - margin - top;
  s->drawHeight = bottom - top - 2 * margin;
  s->bottom = bottom;
  s->topLineY = valueToY(*s, s->high);
}

int32_t yToValue(const PaneScale& s, int32_t y) {
  if (y < valueToY(s, s.high) || y > valueToY(s, s.low)) return kNoPaneValue;
  if (s.drawHeight <= 0) return s.low;
  const double z = s.low + static_cast<double>(s.bottom - s.margin - y) * s.span / s.drawHeight;
  return static_cast<int32_t>((z * 10 + 5) / 10);
}

}  // namespace candora
