// One pane's value-to-pixel scale and the readable-scale rule that makes it.
// The record is the one plug-ins receive, so the chart hands its own over.
#pragma once

#include <cstdint>

#include "plugin/nami_index.h"

namespace candora {

using PaneScale = NamiPaneScale;

// y to value gives this when y lies outside the pane's value band.
constexpr int32_t kNoPaneValue = -1000000;

// A readable value range: labels from low to high every step.
struct ScaleRange {
  double low;
  double high;
  double step;
};

// The readable scale of [a, b] with at most c labels. The integer form
// truncates its results to whole numbers (a step below 1 becomes 1); the
// floating-point form keeps them. A range without span (a == b, or a above b
// when nothing was found) has no rule of its own: it gets one below to one
// above a (0 to 1 when empty or all zero) instead of a division by zero.
ScaleRange readableScale(double a, double b, int c);
ScaleRange readableScaleF(double a, double b, int c);

// Most labels a pane of the given extent takes: v - 2 when v >= 3, else 1,
// with v = (bottom - labelHeight - top) / fontHeight.
int mostLabels(int top, int bottom, int labelHeight, int fontHeight);

// Fills scale for the pane [top, bottom] with the range; values outside the
// int range are clamped and a step below 1 becomes 1, so the label loops end.
void setPaneScale(PaneScale* scale, const ScaleRange& range, int top, int bottom, int margin);

// y = r(bottom - (v - low) * drawHeight / span - margin), r rounding half up.
inline int32_t valueToY(const PaneScale& s, double v) { return namiValueToY(&s, v); }
// The value at y, or kNoPaneValue above y(high) or below y(low).
int32_t yToValue(const PaneScale& s, int32_t y);

}  // namespace candora
