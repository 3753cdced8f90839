// Painting one chart: each pane's value range and readable scale, axes, grid
// and labels, candles, average lines with their legends, volume bars, both
// indicator panes, plug-in lines and the simulation marks. The screen, the
// image and SVG writers and the tests all paint through here.
#pragma once

#include <string>
#include <vector>

#include "chart/chart_canvas.h"
#include "chart/chart_layout.h"
#include "analysis/simulation.h"
#include "chart/chart_options.h"
#include "store/price_store.h"

namespace candora {

struct PluginHost;


// Everything a painting reads besides the layout.
struct ChartSource {
  const PriceStore* store = nullptr;
  int stockIndex = -1;
  const ChartOptions* options = nullptr;
  const PluginHost* plugins = nullptr;  // may be null: no plug-in lines
  // The stock's result from the last whole-market simulation, or none.
  const SimStockResult* sim = nullptr;
  const StockRecord* stock() const;
};

// Lays the chart out for a drawing width ending at end, with the layout's
// font height, pen width and bar width: lead days in force, horizontal layout
// and visible range (which may move layout->end).
void prepareLayout(ChartLayout* layout, const ChartSource& source, StoreTime end, int width);

// Paints the laid-out chart between top and bottom; markerPen is the width
// of the simulation marks' pens. Nothing but the background without a stock.
void paintChart(ChartCanvas* canvas, ChartLayout* layout, const ChartSource& source, int bottom, int top,
                int markerPen);

// The frame's title for a stock, "%s,%i,%s - チャート", and the status text
// of the visible dates, "%i/%i/%i～%i/%i/%i".
std::u16string chartTitle(const StockRecord* stock);
std::u16string chartStatusText(const ChartLayout& layout);

}  // namespace candora
