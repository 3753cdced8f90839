// chart: the stored prices run through the load as the program runs them,
// then one stock's chart painted as the chart window paints it, with the
// saved chart options and the active plug-ins' lines, into a PNG or SVG file.
#include <QGuiApplication>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chart/chart_render.h"
#include "cli/cli_ui.h"
#include "cli/commands.h"
#include "cli/stored_store.h"
#include "platform/data_folder.h"
#include "session/plugin_load_hooks.h"

namespace candora::cli {
namespace {

constexpr const char* kUsage = "chart CODE --out FILE [--width W] [--height H] [--date D]";
// Largest width or height accepted for the image, in pixels.
constexpr int kLargestSide = 20000;

// Without a value, the fallback is used, but a flag given with no value fails. A value must be a
// whole decimal from 1 to kLargestSide with nothing after it, so "0" and "800px" are rejected.
bool readSize(const Context& ctx, const char* flag, int fallback, int* out) {
  const char* v = flagValue(ctx, flag);
  if (!v) {
    *out = fallback;
    return !hasFlag(ctx, flag);
  }
  char* end;
  const long n = std::strtol(v, &end, 10);
  if (*end || n < 1 || n > kLargestSide) return false;
  *out = static_cast<int>(n);
  return true;
}

bool hasEnding(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

}  // namespace

int cmdChart(Context& ctx) {
  const std::vector<std::string> pos = positional(ctx, {"--out", "--width", "--height", "--date"});
  if (pos.size() != 1) return usageError(kUsage);
  char* end;
  const long code = std::strtol(pos[0].c_str(), &end, 10);
  // The code must be whole, positive and fit int32, so "12a", "0" and "-5" are usage errors.
  if (*end || code <= 0 || code > INT32_MAX) return usageError(kUsage);
  const char* out = flagValue(ctx, "--out");
  if (!out || !(hasEnding(out, ".png") || hasEnding(out, ".svg"))) return usageError(kUsage);
  int width, height;
  if (!readSize(ctx, "--width", 800, &width) || !readSize(ctx, "--height", 600, &height)) return usageError(kUsage);
  CivilDate date;
  const char* dateText = flagValue(ctx, "--date");
  // A --date flag without a value, or one that does not parse as a date, is a usage error.
  if ((hasFlag(ctx, "--date") && !dateText) || (dateText && !parseSlashDate(dateText, &date))) return usageError(kUsage);

  // Fonts and painting need a GUI application; no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so they are static and outlive app.
  static int argc = 1;
  static char name[] = "candora-cli";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  StderrMessages messages;
  PriceStore store{};
  PluginHost plugins;
  PluginLoadHooks hooks(&plugins);
  discoverPlugins(&plugins, programFolder(), ctx.dataFolder, &messages);
  int rc = 1;
  if (openStoredStore(ctx, StoreFormat::kBinary, &store, messages, &hooks) >= 0) {
    ChartOptions options;
    readChartOptions(joinPath(ctx.dataFolder, kChartOptionsFile), &options);
    ChartSource source;
    source.store = &store;
    source.stockIndex = findStockByCode(&store, static_cast<int32_t>(code));
    source.options = &options;
    source.plugins = &plugins;
    // Without --date the store's last date is shown; a given date is not checked against the
    // stored range here.
    const StoreTime shown = dateText ? makeStoreTime(date.year, date.month, date.day) : store.lastDate;
    if (source.stockIndex < 0) {
      std::fprintf(stderr, "%ld: not in the store\n", code);
    } else if (!writeChartFile(source, shown, width, height, out)) {
      std::fprintf(stderr, "%s: cannot be written\n", out);
    } else {
      rc = 0;
    }
  }
  // Cleanup runs on every path after discovery, even when the store did not open: plug-in results
  // first, then the store, and unloading last. rc stays 1 unless the file was written.
  freeResults(&plugins);
  clearStore(&store);
  unloadPlugins(&plugins);
  return rc;
}

}  // namespace candora::cli
