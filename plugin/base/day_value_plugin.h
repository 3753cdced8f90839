// A plug-in whose lines keep no result table: each day's value is worked out
// from the stock's own arrays when a cell, a range, a curve or a condition
// needs it (the slope, ratio and text plug-ins).
#pragma once

#include "plugin/base/day_lines.h"
#include "plugin/base/nami_base.h"

namespace candora {

class DayValuePlugin : public NamiBase {
 public:
  // margin widens the pane range around each value.
  DayValuePlugin(const PluginDescription& d, int32_t sets, double margin)
      : NamiBase(d, sets), margin_(margin) {}

  // The line's value on a series day of the stock; false when it has none.
  virtual bool dayValue(const StockRecord* stock, int32_t day, int32_t line, double* value) const = 0;

  // Null outside the stock's days or lines; an empty text without a value,
  // else "%.3f".
  char16_t* format_cell(char16_t* buffer, int32_t length, const StockRecord* stock,
                        int32_t stockIndex, int32_t day, int32_t line) override;
  void calc_stock(const StockRecord*, int32_t) override {}
  // One column per line; a day without a value leaves its cell as it is.
  int32_t fill_row(const StockRecord* stocks, NamiListView* list, int32_t item, int32_t first,
                   int32_t stockIndex, int32_t day) override;
  // The range test on the value, or on kTinyValue without one.
  int32_t test_condition(const StockRecord* stock, int32_t set, int32_t stockIndex, int32_t day,
                         int32_t line) override;
  void value_range(const StockRecord* stock, int32_t first, int32_t last, int32_t stockIndex,
                   int32_t* minimum, int32_t* maximum, int32_t line) override;
  // The curve is one polyline drawn here; point_at draws nothing.
  int32_t draw_line(NamiChartContext* context, int32_t stockIndex, int32_t first,
                    int32_t last) override;
  int32_t point_at(NamiChartContext*, int32_t, int32_t, int32_t, int32_t) override { return 0; }

 private:
  double margin_;
};

}  // namespace candora
