// The chart options every chart window shares: which panes and lines show,
// the pane weights, the legend, the simulation marks and the lead days, and
// their settings file "chat_opt.csv".
#pragma once

#include <string>

namespace candora {

struct PluginHost;

constexpr int kPaneOn = 8;  // value of a pane switch that shows the pane

struct ChartOptions {
  // Kept in chat_opt.csv, in its line order.
  int candle = kPaneOn;  // switched by 310 but never read: the candle pane always shows
  int volume = 0;
  int indicator1 = 0;
  int indicator2 = 0;
  int explanWidth = 80;  // non-zero: legend shown
  int mv5 = 0, mv25 = 0, mv75 = 0;
  int vmv5 = 0, vmv25 = 0, vmv75 = 0;
  int oneDay = 0;
  int psyco12 = 0;
  int rsi = 0;
  // Not kept: start at these every run.
  int weights[4] = {1, 1, 1, 1};  // candle, volume, indicator 1, indicator 2
  int simMarks = 0;
  int leadDays = 0;

  bool legend() const { return explanWidth != 0; }
  // Pane 0 always; panes 1-3 by their switches.
  bool paneShown(int pane) const;
};

// The process-wide options.
ChartOptions& chartOptions();

inline constexpr const char* kChartOptionsFile = "chat_opt.csv";

// Reads path into options. Lines are taken in order, each giving the integer
// after its first comma; the first line without a comma (or the end of the
// file) ends the reading and the rest keep what they had. A missing file
// changes nothing. Returns the number of values taken.
int readChartOptions(const std::string& path, ChartOptions* options);
// Writes the fourteen lines with CR LF; false when the file cannot be written.
bool writeChartOptions(const std::string& path, const ChartOptions& options);

// The menu commands that change the options (310-313, 315-317, 323); 314 opens
// the dialog and is not handled here. False for any other id.
bool applyChartOptionCommand(ChartOptions* options, int id);

// The days kept free right of the stock's last day: the larger of the
// option and every shown plug-in line's lead_days in a shown pane.
int leadDaysInForce(const ChartOptions& options, const PluginHost* plugins);

}  // namespace candora
