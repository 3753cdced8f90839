// What the pointer shows over a chart: the status text of the day and value
// under the pointer, the readout panes' lines for a series index, and when
// a pointer move tells the readouts to change. No widgets: the chart area
// and the readout panes draw what these give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_paint.h"

namespace candora {

// Pixels per readout line and the readouts' font height.
constexpr int kReadoutLineHeight = 12;

struct ReadoutLine {
  std::u16string text;
  int32_t color;  // COLORREF
};

// The bar a readout shows for series index i: the aligned bar of that day
// (the stock's own bar, or its latest earlier one when it did not trade),
// found again in the stock's bars by its date. Null when i is -1 or past
// the series.
const DailyBar* readoutBar(const StockRecord* stock, int series);

// The lines of one readout pane (0 candle, 1 volume, 2 indicator 1,
// 3 indicator 2) for series index i (-1: the bare names): built-in lines by
// the options, then the pane's shown plug-in lines.
std::vector<ReadoutLine> readoutTexts(const ChartSource& source, int pane, int series);

// The status text for the pointer at y over series index i: the date of the
// trading day under the pointer and, inside a pane, that pane's value at y.
std::u16string pointerStatusText(const ChartLayout& layout, int series, int y);

// What a pointer move at (x, y) changes besides the cross-hair.
struct PointerStep {
  enum Kind { kNothing, kShow, kClear } kind = kNothing;
  int series = -1;            // kShow: the index the readouts show
  std::u16string status;      // kShow: the status text; kClear: empty
};
// Over a day slot the readouts show its series index; off the slots they are
// cleared once (lastSlot goes back to -1) and then left alone.
PointerStep pointerStep(const ChartLayout& layout, int x, int y, int* lastSlot);

}  // namespace candora
