// The cloud-chart plug-in: the Ichimoku Kinko Hyo's five lines on the candle
// pane, the shaded cloud between the leading spans, and five turn counters
// shown as list columns and tested by range conditions.
#pragma once

#include <cstdint>
#include <memory>

#include "plugin/base/nami_base.h"

namespace candora {

constexpr int kCloudLines = 5;
constexpr int kCloudShift = 26;  // leading spans are drawn this many days ahead

// Counter slots, in column order.
enum CloudCounter { kConvBase = 0, kLagBase = 1, kLagCandle = 2, kCloud = 3, kTwist = 4 };

struct CloudDay {
  float conversion;  // -1 = none
  float base;
  float close;
  float span1;       // computed on this day, drawn 26 days later
  float span2;
  int32_t counters[5];
};
static_assert(sizeof(CloudDay) == 40);

class CLOUDLINE_INDEX final : public NamiBase {
 public:
  explicit CLOUDLINE_INDEX(int32_t sets);

  char16_t* format_cell(char16_t* buffer, int32_t length, const StockRecord* stock,
                        int32_t stockIndex, int32_t day, int32_t value) override;
  void calc_stock(const StockRecord* stock, int32_t stockIndex) override;
  int32_t fill_row(const StockRecord* stocks, NamiListView* list, int32_t item, int32_t first,
                   int32_t stockIndex, int32_t day) override;
  int32_t test_condition(const StockRecord* stock, int32_t set, int32_t stockIndex, int32_t day,
                         int32_t line) override;
  void value_range(const StockRecord* stock, int32_t first, int32_t last, int32_t stockIndex,
                   int32_t* minimum, int32_t* maximum, int32_t line) override;
  int32_t draw_line(NamiChartContext* context, int32_t stockIndex, int32_t first,
                    int32_t last) override;
  int32_t point_at(NamiChartContext* context, int32_t stockIndex, int32_t day, int32_t x,
                   int32_t line) override;

  // The stock's computed days (its row and how many days it holds).
  const CloudDay* days(int32_t stockIndex, int32_t* count) const;

 private:
  // The value line draws on day, false when that day has none.
  bool lineValue(int32_t stockIndex, int32_t day, int32_t line, float* value) const;

  // point_at's previously seen value, one for all lines (UI thread only).
  float lastSeen_ = -1;
};

}  // namespace candora
