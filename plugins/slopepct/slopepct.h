// The moving-average slope plug-in: the day-on-day change of ma5, ma25 and
// ma75 in per cent, worked out from the stock's averages when needed.
#pragma once

#include "plugin/base/day_value_plugin.h"

namespace candora {

class SLOPEPCT_INDEX final : public DayValuePlugin {
 public:
  explicit SLOPEPCT_INDEX(int32_t sets);
  bool dayValue(const StockRecord* stock, int32_t day, int32_t line, double* value) const override;
};

}  // namespace candora
