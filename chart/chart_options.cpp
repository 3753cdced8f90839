/*
 * Keeps one process-wide set of chart options and moves it to and from a settings file of
 * key,value lines. Reading and writing share one table of keys and member pointers, so the file's
 * line order and the struct's fields stay matched. Menu commands flip pane switches, the legend
 * width and weight presets, and leadDaysInForce merges the option's lead days with those asked for
 * by plug-in lines in the shown panes.
 */
#include "chart/chart_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plugin/host/plugin_host.h"

namespace candora {
namespace {

struct FileLine {
  const char* key;
  // Pointer to the int member a line fills or is written from.
  int ChartOptions::*field;
};

// Reading matches lines by position, not by key, so this order is the file's line order and must
// not change without changing the file.
constexpr FileLine kLines[] = {
    {"chat_rousoku_f", &ChartOptions::candle}, {"chat_vol_f", &ChartOptions::volume},
    {"chat_tec_f", &ChartOptions::indicator1}, {"chat_tec2_f", &ChartOptions::indicator2},
    {"explan_width", &ChartOptions::explanWidth}, {"chat_opt_mv5", &ChartOptions::mv5},
    {"chat_opt_mv25", &ChartOptions::mv25},    {"chat_opt_mv75", &ChartOptions::mv75},
    {"chat_opt_vmv5", &ChartOptions::vmv5},    {"chat_opt_vmv25", &ChartOptions::vmv25},
    {"chat_opt_vmv75", &ChartOptions::vmv75},  {"chat_opt_1day", &ChartOptions::oneDay},
    {"chat_opt_psyco12", &ChartOptions::psyco12}, {"chat_opt_rsi", &ChartOptions::rsi},
};

// Any non-zero switch turns off; a switch at 0 turns on with kPaneOn.
int toggled(int pane) { return pane ? 0 : kPaneOn; }

}  // namespace

bool ChartOptions::paneShown(int pane) const {
  switch (pane) {
    case 0: return true;
    case 1: return volume != 0;
    case 2: return indicator1 != 0;
    case 3: return indicator2 != 0;
    default: return false;
  }
}

ChartOptions& chartOptions() {
  static ChartOptions options;
  return options;
}

int readChartOptions(const std::string& path, ChartOptions* options) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return 0;
  int taken = 0;
  char line[256];
  for (const FileLine& l : kLines) {
    if (!std::fgets(line, sizeof line, fp)) break;
    const char* comma = std::strchr(line, ',');
    // The key before the comma is never compared with the table's key.
    if (!comma) break;
    // strtol keeps a huge number from being undefined behaviour.
    long v = std::strtol(comma + 1, nullptr, 10);
    // Clamped to plus or minus 1,000,000 so narrowing long to int keeps the value's sign and
    // order.
    if (v > 1000000) v = 1000000;
    if (v < -1000000) v = -1000000;
    options->*l.field = static_cast<int>(v);
    ++taken;
    // The rest of an overlong line is not another line.
    while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, fp)) {
    }
  }
  std::fclose(fp);
  return taken;
}

bool writeChartOptions(const std::string& path, const ChartOptions& options) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  bool ok = true;
  // ok comes last in the expression so every line is still written after a failure; the result is
  // false if any line or the close failed.
  for (const FileLine& l : kLines) ok = std::fprintf(fp, "%s,%i\r\n", l.key, options.*l.field) > 0 && ok;
  return std::fclose(fp) == 0 && ok;
}

bool applyChartOptionCommand(ChartOptions* o, int id) {
  // Weight presets for commands 315, 316 and 317, chosen by id - 315, in candle, volume, indicator
  // 1, indicator 2 order.
  static const int kWeights[3][4] = {{1, 1, 1, 1}, {3, 2, 1, 1}, {2, 1, 1, 1}};
  switch (id) {
    case 310: o->candle = toggled(o->candle); return true;
    case 311: o->volume = toggled(o->volume); return true;
    case 312: o->indicator1 = toggled(o->indicator1); return true;
    case 313: o->indicator2 = toggled(o->indicator2); return true;
    // The legend toggles between 0 and 11, not back to the default width.
    case 323: o->explanWidth = o->explanWidth == 0 ? 11 : 0; return true;
    case 315:
    case 316:
    case 317:
      for (int k = 0; k < 4; ++k) o->weights[k] = kWeights[id - 315][k];
      return true;
    default: return false;
  }
}

int leadDaysInForce(const ChartOptions& options, const PluginHost* plugins) {
  // Without a plug-in host only the option's own value counts.
  if (!plugins) return options.leadDays;
  return pluginLeadDays(plugins, options.leadDays, options.paneShown(1), options.paneShown(2),
                        options.paneShown(3));
}

}  // namespace candora
