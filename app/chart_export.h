// Writing the current stock's chart as an SVG picture (command 814): the
// process-wide size settings, their pixel sizes, the picture itself and the
// command's sequence of size dialog, checks and folder chooser.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "chart/chart_paint.h"

class QWidget;

namespace candora {
class Messages;
struct Session;
}  // namespace candora

namespace candora::app {

// Not stored between runs.
struct ExportSettings {
  int width = 1024;  // pixels
  int height = 768;
  int dpi = 300;
  double fontMm = 3.0;
  double lineMm = 0.2;
  double dayMm = 4.0;
};
ExportSettings& exportSettings();

// Font height, pen width and bar width in pixels for an output device.
struct OutputPixels {
  int font;
  int pen;
  int bar;
};
// At the settings' resolution; the pen is at least 1 pixel.
OutputPixels exportPixels(const ExportSettings& settings);

// "メタファイルのサイズが不正です" when width, height or resolution is below
// 1, else empty.
std::u16string checkExportSize(const ExportSettings& settings);

// The picture: the chart ending at end, laid out and painted with the
// settings' pixel sizes, the "%i:%s" title at the top-left and a closing
// line at the right edge. False when the file cannot be written.
bool writeChartSvg(const ChartSource& source, StoreTime end, const ExportSettings& settings, const QString& path);

// What the command asks the user; tests answer here. Empty members show the
// program's dialogs.
struct ExportHooks {
  // The size dialog on the settings; false: cancelled.
  std::function<bool(ExportSettings*)> askSize;
  // The folder to write into, offered with the stock code; empty: cancelled.
  std::function<QString(int code)> chooseFolder;
};
ExportHooks& exportHooks();

// Command 814. Returns the path written, or empty when nothing was.
QString exportChart(Session* session, Messages* messages, QWidget* parent);

}  // namespace candora::app
