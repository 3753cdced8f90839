/*
 * Maps figure coordinates to pixels for a laid-out chart and paints a stock's figures with a fixed
 * black pen and font, restoring the canvas afterwards.
 */
#include "chart/drawing_paint.h"

#include <algorithm>

namespace candora {

NamiPoint LayoutMapping::toPixel(int32_t series, int32_t value, int32_t pane) const {
  // A pane number outside the layout's panes falls back to pane 0.
  const int p = pane >= 0 && pane < kPanes ? pane : 0;
  return {seriesX(*l_, series), valueToY(l_->panes[p], value)};
}

NamiPoint LayoutMapping::toPixelPlain(int32_t series, int32_t value) const {
  return toPixel(series, value, l_->currentPane);
}

void paintDrawings(ChartCanvas* c, const ChartLayout& l, int fontHeight) {
  // No stock or no figures leaves the canvas untouched.
  if (!l.stock || l.stock->drawings.count < 1) return;
  c->save();
  c->setPen(kPenSolid, l.penWidth, namiRgb(0, 0, 0));
  c->setNullBrush();
  c->setBackgroundMode(kBackgroundTransparent);
  c->setTextColor(namiRgb(0, 0, 0));
  c->setFontHeight(fontHeight);
  LayoutMapping m(&l);
  drawStockDrawings(c, l.stock, m, l.paneShown);
  c->restore();
}

void foldDrawingsRange(const StockRecord* stock, int pane, double* low, double* high) {
  int32_t lo, hi;
  if (!stock || !drawingsRange(stock, pane, &lo, &hi)) return;
  // With figures at 2 to 8 and low 4, high 6: candle pane gives 2 to 8, volume pane 4 to 8.
  if (pane == kPaneCandle || pane == kPaneIndicator2) *low = std::min(*low, static_cast<double>(lo));
  *high = std::max(*high, static_cast<double>(hi));
}

}  // namespace candora
