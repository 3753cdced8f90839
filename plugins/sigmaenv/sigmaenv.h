// The band plug-in: a Bollinger band about the 25-day average. Line 0 is the
// standard deviation, drawn as four band curves on the candle pane; line 1 is
// the price's position inside the band in per cent, in indicator pane 2.
#pragma once

#include "plugin/base/nami_base.h"

namespace candora {

constexpr int kBandDays = 25;

struct BandDay {
  float sigma;     // kTinyValue = none
  float position;  // kTinyValue = none, also where sigma is 0
};
static_assert(sizeof(BandDay) == 8);

class SIGMAENV_INDEX final : public NamiBase {
 public:
  explicit SIGMAENV_INDEX(int32_t sets);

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
  int32_t point_at(NamiChartContext*, int32_t, int32_t, int32_t, int32_t) override { return 0; }

  const BandDay* days(int32_t stockIndex, int32_t* count) const;

 private:
  // Value 0 (sigma) or 1 (position) of a day; false when the day has none.
  bool bandValue(int32_t stockIndex, int32_t day, int32_t value, float* out) const;
};

}  // namespace candora
