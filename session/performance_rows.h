// The rows of the performance table ("パフォーマンス"): the load's own times,
// one row per indicator step, then each active plug-in line's timings. The
// dialog and the companion's perf command show the same rows.
#pragma once

#include <string>
#include <vector>

#include "plugin/host/plugin_host.h"
#include "store/price_store.h"

namespace candora {

// Columns: file, indicator, then the five timing columns; an empty cell is
// a time the row does not have. Times are "%.3f" seconds.
using PerformanceRow = std::vector<std::string>;
std::vector<PerformanceRow> performanceRows(const PriceStore* store, const PluginHost* plugins);

}  // namespace candora
