/*
 * Implements the shared NamiBase operations for plug-ins that keep no result table. Cells, list
 * rows, conditions, pane ranges and curves each call the derived class's dayValue for every day
 * they need, so calc_stock has nothing to store. draw_line finds its stock through stockAt, so it
 * draws nothing until after_load has kept the stock table.
 */
#include "plugin/base/day_value_plugin.h"

#include "plugin/base/text16.h"

namespace candora {

char16_t* DayValuePlugin::format_cell(char16_t* buffer, int32_t length, const StockRecord* stock,
                                      int32_t, int32_t day, int32_t line) {
  if (!buffer || length <= 0 || !stock || day < 0 || day >= stock->aligned_count || line < 0 ||
      line >= line_count)
    return nullptr;
  double v;
  // A day without a value gets an empty text rather than null; null is kept for a day or line
  // outside the stock.
  if (!dayValue(stock, day, line, &v)) return format16(buffer, length, "%s", "");
  return format16(buffer, length, "%.3f", v);
}

int32_t DayValuePlugin::fill_row(const StockRecord* stocks, NamiListView* list, int32_t item,
                                 int32_t first, int32_t stockIndex, int32_t day) {
  // A null table or a negative index fills no cell, but the next free column is still returned.
  const StockRecord* s = stocks && stockIndex >= 0 ? &stocks[stockIndex] : nullptr;
  for (int32_t l = 0; s && list && l < line_count; ++l) {
    double v;
    char16_t text[48];
    if (dayValue(s, day, l, &v)) list->setItemText(item, first + l, format16(text, 48, "%.3f", v));
  }
  return first + line_count;
}

int32_t DayValuePlugin::test_condition(const StockRecord* stock, int32_t set, int32_t, int32_t day,
                                       int32_t line) {
  RangeRecord* r = condition(set, line);
  if (!r) return 1;
  double v;
  // A missing stock or value is tested as kTinyValue, just above 0: it passes a lower bound of 0
  // but fails an upper bound of 0.
  if (!stock || !dayValue(stock, day, line, &v)) v = kTinyValue;
  return rangePasses(*r, v) ? 1 : 0;
}

void DayValuePlugin::value_range(const StockRecord* stock, int32_t first, int32_t last, int32_t,
                                 int32_t* minimum, int32_t* maximum, int32_t line) {
  if (!stock) return;
  auto value = [&](int32_t d, double* v) { return dayValue(stock, d, line, v); };
  widenRange(value, first, last, margin_, minimum, maximum);
}

int32_t DayValuePlugin::draw_line(NamiChartContext* ctx, int32_t stockIndex, int32_t first, int32_t last) {
  const StockRecord* stock = stockAt(stockIndex);
  if (!ctx || !stock || ctx->line < 0 || ctx->line >= line_count) return 0;
  auto value = [&](int32_t d, double* v) { return dayValue(stock, d, ctx->line, v); };
  drawValueLine(ctx, value, first, last, colors[ctx->line]);
  return 0;
}

}  // namespace candora
