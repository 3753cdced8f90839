// The price-to-average ratio plug-in: how far the day's adjusted price lies
// above or below ma5, ma25 and ma75, in per cent, worked out when needed.
#pragma once

#include "plugin/base/day_value_plugin.h"

namespace candora {

class FLOWRATIO_INDEX final : public DayValuePlugin {
 public:
  explicit FLOWRATIO_INDEX(int32_t sets);
  bool dayValue(const StockRecord* stock, int32_t day, int32_t line, double* value) const override;
};

}  // namespace candora
