// Lines made of one value per series day, as the band, slope, ratio and text
// plug-ins draw and scale them: polylines through the days that have a value
// and the pane range those values need.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/nami_index.h"

namespace candora {

// The smallest normal float: marks a missing band value, and is the value a
// slope or ratio condition tests on a day without one (a rate of about 0).
constexpr float kTinyValue = 1.1754944e-38f;

// A value converted to int (toward zero) for a pane's range, held inside
// int32 so that a wild value cannot overflow the conversion.
int32_t paneInt(double v);

// The day-on-day change of an average in per cent. It exists from day 1 on
// when the day before has a value (not -1); a quotient that is not finite
// (an average of 0) counts as none.
bool averageRate(const float* average, int32_t count, int32_t day, double* rate);

// Widens min and max by each value of days first..last ± margin; value(day, &v)
// says whether the day has one.
template <class Value>
void widenRange(Value value, int32_t first, int32_t last, double margin, int32_t* minimum,
                int32_t* maximum) {
  if (!minimum || !maximum) return;
  for (int32_t d = first; d <= last; ++d) {
    double v;
    if (!value(d, &v)) continue;
    int32_t hi = paneInt(v + margin), lo = paneInt(v - margin);
    if (hi > *maximum) *maximum = hi;
    if (lo < *minimum) *minimum = lo;
  }
}

// Polylines through days first..last of the value in ctx's pane, with the pen
// already selected. A day without a value breaks the line, so nothing is drawn
// for it; a run of a single day draws nothing.
template <class Value>
void polylineRuns(NamiChartContext* ctx, Value value, int32_t first, int32_t last) {
  std::vector<NamiPoint> run;
  auto flush = [&] {
    if (run.size() >= 2) ctx->canvas->polyline(run.data(), static_cast<int32_t>(run.size()));
    run.clear();
  };
  for (int32_t d = first; d <= last; ++d) {
    double v;
    if (!value(d, &v)) {
      flush();
      continue;
    }
    run.push_back({namiDayX(ctx, d), namiValueToY(ctx->scale, v)});
  }
  flush();
}

// One value line with a solid pen of the chart's width in color, the
// canvas's selection kept around it.
template <class Value>
void drawValueLine(NamiChartContext* ctx, Value value, int32_t first, int32_t last, int32_t color) {
  if (!ctx || !ctx->canvas || !ctx->scale) return;
  ctx->canvas->save();
  ctx->canvas->setPen(kPenSolid, ctx->lineWidth, color);
  polylineRuns(ctx, value, first, last);
  ctx->canvas->restore();
}

}  // namespace candora
