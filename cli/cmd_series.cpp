// series and perf: the stored prices run through the indicator pass as a
// load runs them, then one stock's aligned series or the pass's timings.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/candles.h"
#include "analysis/indicator_pass.h"
#include "cli/cli_ui.h"
#include "cli/commands.h"
#include "cli/stored_store.h"
#include "session/performance_rows.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "session/plugin_load_hooks.h"
#include "platform/event.h"
#include "store/store_reader.h"
#include "store/store_writer.h"

namespace candora::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed seconds on the steady clock, so changes to the wall clock do not affect the timings.
double secondsSince(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// %.4f, or an empty field for the no-value marker.
void appendFloat(std::string* line, float v) {
  *line += ',';
  // The comma is added first, so a marker value still leaves an empty field and the columns stay
  // aligned with the header.
  if (v == kNoValue) return;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
  *line += buf;
}

void appendChange(std::string* line, double v) {
  *line += ',';
  // NaN and infinity also become empty fields, as the no-change marker does.
  if (v == kNoChange || !std::isfinite(v)) return;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  *line += buf;
}

// aligned_bars, aligned_days and every indicator series are parallel arrays of aligned_count
// entries, so one index j picks the same day in each.
void printSeries(const PriceStore* store, const PluginHost* plugins, int index) {
  const StockRecord* s = &store->stocks[index];
  std::string header =
      "date,open,high,low,close,volume,adjusted,traded,change,ma5,ma25,ma75,vma5,vma25,vma75,"
      "psy12,rsi14,candle1,candle2";
  // Plug-in columns follow the fixed ones in pluginLineNames order. pluginCells fills each row in
  // the same order.
  for (const std::u16string& h : pluginLineNames(plugins)) header += "," + toUtf8(h);
  std::printf("%s\n", header.c_str());
  std::string line;
  for (int j = 0; j < s->aligned_count; ++j) {
    const DailyBar& b = *s->aligned_bars[j];
    const CalendarDay& d = *s->aligned_days[j];
    // Room for the date and eight integers, each printed with %d.
    char head[160];
    std::snprintf(head, sizeof head, "%04d/%02d/%02d,%d,%d,%d,%d,%d,%d,%d", d.year, d.month, d.day,
                  b.open, b.high, b.low, b.close, b.volume, b.adjusted, b.day == &d ? 1 : 0);
    line = head;
    appendChange(&line, b.change);
    // The order here must match the header's ma5 through rsi14 columns.
    for (const float* series : {s->ma5, s->ma25, s->ma75, s->vma5, s->vma25, s->vma75, s->psy12, s->rsi14})
      appendFloat(&line, series[j]);
    line += ',' + std::to_string(oneCandleClass(b));
    line += ',' + std::to_string(multiCandleClass(store, s, d.time));
    for (const std::u16string& cell : pluginCells(plugins, store, index, j)) line += "," + toUtf8(cell);
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

int cmdSeries(Context& ctx) {
  const char* usage = "series CODE [--text]";
  const std::vector<std::string> pos = positional(ctx, {});
  if (pos.size() != 1) return usageError(usage);
  int32_t code;
  if (!parseCode(pos[0].c_str(), &code)) return usageError(usage);
  const StoreFormat format = hasFlag(ctx, "--text") ? StoreFormat::kText : StoreFormat::kBinary;
  StderrMessages messages;
  PriceStore store{};
  PluginHost plugins;
  PluginLoadHooks hooks(&plugins);
  int rc = 1;
  // openStoredStoreWithPlugins returns -1 on failure, else a stock count of at least 1.
  if (openStoredStoreWithPlugins(ctx, format, &store, messages, &plugins, &hooks) >= 0) {
    const int index = findStockByCode(&store, static_cast<int32_t>(code));
    if (index < 0) {
      std::fprintf(stderr, "%d: not in the store\n", code);
    } else {
      printSeries(&store, &plugins, index);
      rc = 0;
    }
  }
  // Runs whether or not the open succeeded; the plug-ins were discovered either way.
  closeStoredStoreWithPlugins(&store, &plugins);
  return rc;
}

int cmdPerf(Context& ctx) {
  // t0 is taken first, so the wall time covers plug-in discovery, the store read, the pass and the
  // final close.
  const auto t0 = Clock::now();
  if (!positional(ctx, {}).empty()) return usageError("perf [--text]");
  const StoreFormat format = hasFlag(ctx, "--text") ? StoreFormat::kText : StoreFormat::kBinary;
  StderrMessages messages;
  PriceStore store{};
  PluginHost plugins;
  PluginLoadHooks hooks(&plugins);
  if (openStoredStoreWithPlugins(ctx, format, &store, messages, &plugins, &hooks) < 0) {
    closeStoredStoreWithPlugins(&store, &plugins);
    return 1;
  }
  // Cells are joined with bare commas; none is quoted.
  for (const PerformanceRow& row : performanceRows(&store, &plugins)) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) line += (i ? "," : "") + row[i];
    std::printf("%s\n", line.c_str());
  }
  closeStoredStoreWithPlugins(&store, &plugins);
  // Printed after the close, so the cleanup counts toward the wall time.
  std::printf("wall %.3f\n", secondsSince(t0));
  return 0;
}

}  // namespace candora::cli
