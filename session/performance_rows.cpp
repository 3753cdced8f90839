#include "session/performance_rows.h"

#include <cstdio>

#include "platform/codepage.h"

namespace candora {
namespace {

std::string seconds(double s) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", s);
  return buf;
}

}  // namespace

// Builds the performance table rows as string cells: a totals row, one row per indicator step,
// then one row per line of each active plug-in. Each time is formatted by seconds() as "%.3f".
std::vector<PerformanceRow> performanceRows(const PriceStore* store, const PluginHost* plugins) {
  std::vector<PerformanceRow> rows;
  const StoreStatistics& st = store->stats;
  rows.push_back({"candora", "all", seconds(st.internetSeconds), seconds(st.fileSeconds), "", "",
                  seconds(st.saveMs / 1000)});
  for (int k = 0; k < kIndicatorSteps; ++k)
    rows.push_back({"candora", kIndicatorStepNames[k], "", "", seconds(st.stepMs[k] / 1000), "", ""});
  for (const PluginEntry* e : plugins->active) {
    const NAMI_INDEX* obj = e->object;
    for (int line = 0; line < obj->line_count; ++line) {
      const NamiTiming& t = obj->timings[line];
      // A plug-in row starts with its file and line name cells, then has one cell per entry of
      // t.seconds, so its length follows that array.
      PerformanceRow row = {toUtf8(obj->dll_name), toUtf8(obj->line_names[line])};
      for (double v : t.seconds) row.push_back(seconds(v));
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace candora
