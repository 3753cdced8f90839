// Printing every open chart on one page (command 215): the process-wide
// print settings and their printer pixels, the margin limits and checks of
// the margin dialog, the bands of the page and the printing itself.
#pragma once

#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart_view.h"

class QPainter;
class QPrinter;
class QWidget;

namespace candora {
class Messages;
struct Session;
}  // namespace candora

namespace candora::app {

enum MarginSide { kMarginLeft = 0, kMarginTop = 1, kMarginRight = 2, kMarginBottom = 3 };

// What the printer tells about its page, all in device pixels.
struct PrinterFacts {
  int pageWidth = 0;
  int pageHeight = 0;
  int offsetX = 0;  // of the printable area on the page
  int offsetY = 0;
  int areaWidth = 0;  // of the printable area
  int areaHeight = 0;
  int dpiX = 0;
  int dpiY = 0;
};
PrinterFacts printerFacts(const QPrinter& printer);

// Not stored between runs.
struct PrintSettings {
  int margins[4] = {25, 25, 25, 25};  // millimetres, by MarginSide
  double fontMm = 3.0;
  double lineMm = 0.2;
  double dayMm = 4.0;
  // For the chosen printer, in its pixels: filled when the margins are taken.
  int marginPixels[4] = {};
  int printableWidth = 0;
  int printableHeight = 0;
  int fontPixels = 0;
  int linePixels = 0;
  int dayPixels = 0;
  PrinterFacts printer;
};
PrintSettings& printSettings();

// The page, its printable area and the least margin of each side, in whole
// millimetres.
struct MarginLimits {
  int pageWidth;
  int pageHeight;
  int areaWidth;
  int areaHeight;
  int least[4];  // by MarginSide
};
MarginLimits marginLimits(const PrinterFacts& facts);

// The margin dialog's checks in their order: "余白が少なすぎます。" or
// "余白が広すぎます。", empty when the margins fit.
std::u16string checkMargins(const MarginLimits& limits, const int margins[4]);

// Takes the margins and sizes in millimetres over to the printer's pixels.
void convertPrintSettings(PrintSettings* settings, const PrinterFacts& facts);

// One band per chart window, in page pixels: the full printable width, the
// printable height shared out evenly, from the top margin down.
std::vector<QRect> printBands(const PrintSettings& settings, int windows);

// Paints the charts of windows into their bands on painter, whose origin is
// the printable area's top-left corner; a window without a stock keeps its
// band empty. Returns the bands that got a chart.
std::vector<QRect> paintChartPage(QPainter* painter, const PrintSettings& settings, const Session& session,
                                  const std::vector<ChartView*>& windows);

// What the command asks the user; tests answer here. Empty members show the
// program's dialogs.
struct PrintHooks {
  // Sets the printer up (the print dialog); false: cancelled.
  std::function<bool(QPrinter*)> askPrinter;
  // The margin dialog on the settings for the printer; false: cancelled.
  std::function<bool(PrintSettings*, const PrinterFacts&)> askMargins;
};
PrintHooks& printHooks();

// Command 215: every open chart on one page. Returns the bands printed with
// a chart (empty when nothing was printed).
std::vector<QRect> printCharts(Session* session, Messages* messages, QWidget* parent);

}  // namespace candora::app
