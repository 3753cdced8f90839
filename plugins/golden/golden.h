// The golden-cross plug-in: for each of three pairs of curves (price/ma5,
// ma5/ma25, ma25/ma75) the last of Granville's eight buy and sell signals and
// the days since it appeared, as list columns, arrows on the candle pane and
// screening conditions on the signal kinds.
#pragma once

#include <cstdint>

#include "plugin/base/nami_base.h"

namespace candora {

constexpr int kGoldenLines = 3;
constexpr uint16_t kNoSignal = 255;
// Condition flags: bits 0-3 accept signal kinds 1-4; bit 4 marks a buy condition.
constexpr int32_t kBuyCondition = 16;

struct GoldenSignal {
  uint16_t code;   // 1-4 buy, 5-8 sell, kNoSignal before the first
  uint16_t count;  // days since the code was set, 1 on its day
};
struct GoldenDay {
  GoldenSignal lines[kGoldenLines];
};
static_assert(sizeof(GoldenDay) == 12);

// The signal walk of one line over n days of a fast and a slow curve (-1 =
// no value), written into out[d].lines[line].
void classifyGolden(const float* fast, const float* slow, int32_t n, int line, GoldenDay* out);

class GOLDEN_INDEX final : public NamiBase {
 public:
  explicit GOLDEN_INDEX(int32_t sets);

  char16_t* format_cell(char16_t* buffer, int32_t length, const StockRecord* stock,
                        int32_t stockIndex, int32_t day, int32_t line) override;
  void calc_stock(const StockRecord* stock, int32_t stockIndex) override;
  int32_t fill_row(const StockRecord* stocks, NamiListView* list, int32_t item, int32_t first,
                   int32_t stockIndex, int32_t day) override;
  int32_t edit_condition(const StockRecord* stock, NamiDialogHost* owner, int32_t set,
                         int32_t line) override;
  void fill_condition_row(NamiListView* list, int32_t item, int32_t set, int32_t line) override;
  int32_t test_condition(const StockRecord* stock, int32_t set, int32_t stockIndex, int32_t day,
                         int32_t line) override;
  // Arrows only; point_at and value_range do nothing, so no curve is drawn.
  int32_t draw_line(NamiChartContext* context, int32_t stockIndex, int32_t first,
                    int32_t last) override;
  int32_t point_at(NamiChartContext*, int32_t, int32_t, int32_t, int32_t) override { return 0; }

  const GoldenDay* days(int32_t stockIndex, int32_t* count) const;
};

// The golden-cross dialog's controls as it opens on r, and r after OK: the
// range controls, and check boxes 1600-1603 for flag bits 0-3 (bit 4 kept).
void goldenToFields(const RangeRecord& r, NamiGoldenFields* fields);
void fieldsToGolden(const NamiGoldenFields& fields, RangeRecord* r);

}  // namespace candora
