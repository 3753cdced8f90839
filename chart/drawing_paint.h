// The screen's object-to-pixel mapping over a chart layout, and painting a
// stock's figures into a laid-out chart.
#pragma once

#include "chart/chart_layout.h"
#include "chart/drawing_objects.h"

namespace candora {

// x = (series - first visible series + 2) * B + L; y from the pane's scale.
class LayoutMapping final : public DrawMapping {
 public:
  explicit LayoutMapping(const ChartLayout* layout) : l_(layout) {}
  NamiPoint toPixel(int32_t series, int32_t value, int32_t pane) const override;
  NamiPoint toPixelPlain(int32_t series, int32_t value) const override;

 private:
  const ChartLayout* l_;
};

// The figures of the layout's stock in its shown panes: black pen P wide,
// hollow brush, texts in a font fontHeight high.
void paintDrawings(ChartCanvas* c, const ChartLayout& layout, int fontHeight);

// Folds the stock's figures of pane into [low, high]: both ends for the
// candle and the second indicator pane, only the top for the others.
void foldDrawingsRange(const StockRecord* stock, int pane, double* low, double* high);

}  // namespace candora
