/*
 * Keeps the open chart views in a function-local list and the active view in a function-local
 * pointer, both created on first use. readoutLines sizes the readout panes to match the lines
 * readoutTexts produces.
 */
#include "chart/chart_view.h"

#include <algorithm>

#include "plugin/host/plugin_host.h"

namespace candora {

std::vector<ChartView*>& chartWindows() {
  static std::vector<ChartView*> views;
  return views;
}

ChartView*& activeChart() {
  static ChartView* active = nullptr;
  return active;
}

void addChartWindow(ChartView* view) { chartWindows().push_back(view); }

void removeChartWindow(ChartView* view) {
  auto& views = chartWindows();
  views.erase(std::remove(views.begin(), views.end(), view), views.end());
  // The active pointer never outlives its view: removing the active view hands activity to the
  // oldest remaining chart.
  if (activeChart() == view) activeChart() = views.empty() ? nullptr : views.front();
}

int readoutLines(const ChartOptions& o, const PluginHost* plugins, int pane) {
  int lines = 0;
  switch (pane) {
    // Five is the date line plus the four price lines.
    case kPaneCandle: lines = 5 + (o.mv5 != 0) + (o.mv25 != 0) + (o.mv75 != 0); break;
    case kPaneVolume: lines = 1 + (o.vmv5 != 0) + (o.vmv25 != 0) + (o.vmv75 != 0); break;
    case kPaneIndicator1: lines = (o.psyco12 != 0) + (o.rsi != 0); break;
    case kPaneIndicator2: lines = o.oneDay != 0; break;
    default: return 0;
  }
  if (plugins)
    for (const PluginEntry* e : plugins->active)
      for (int l = 0; l < e->object->line_count; ++l)
        lines += e->object->visible[l] == 1 && e->object->location[l] == static_cast<uint32_t>(pane);
  return lines;
}

}  // namespace candora
