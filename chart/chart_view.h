// One chart window's state, the process-wide list of open charts and the
// chart that receives the chart menu's commands, and the readout panes'
// line counts. Plain data: the windows themselves live in the program.
#pragma once

#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_paint.h"

class QWidget;

namespace candora {

struct ChartView {
  QWidget* frame = nullptr;        // "mychild2"
  QWidget* area = nullptr;         // "chat_child"
  QWidget* readouts[kPanes] = {};  // candle, volume, indicator 1, indicator 2
  QWidget* statusBar = nullptr;
  int stockIndex = -1;             // -1: no stock shown
  ChartLayout layout;
  StoreTime end = 0;
  StoreTime start = 0;
  int leadDays = 0;
  int readoutIndex = -1;
  int lastSlot = -1;
  bool crossDrawn = false;
  int crossX = 0;
  int crossY = 0;
};

// Every open chart's view, in creation order.
std::vector<ChartView*>& chartWindows();
// The chart the chart menu's commands go to: the last activated one.
ChartView*& activeChart();
void addChartWindow(ChartView* view);
// Removes view; when it was the active chart the first remaining one (or
// none) takes over.
void removeChartWindow(ChartView* view);

// The text lines a readout pane shows: its built-in lines by the options
// (candles 5 + price averages, volume 1 + volume averages, indicator 1 the
// psychological line and RSI, indicator 2 the day change), plus the shown
// plug-in lines of its pane.
int readoutLines(const ChartOptions& options, const PluginHost* plugins, int pane);

}  // namespace candora
