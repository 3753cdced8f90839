/*
 * Prints every chart window on one page. printCharts needs a loaded current stock. It asks for a
 * printer and then for margins, each through a hook or a dialog, and paints. The margin settings
 * in millimetres are checked against the printer's unprintable borders by checkMargins and turned
 * into pixels by convertPrintSettings. paintChartPage splits the printable height into one band
 * per window and paints each stock's chart in its band.
 */
#include "app/chart_print.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "app/chart_area.h"
#include "app/margin_dialog.h"
#include "app/qt_messages.h"
#include "chart/qt_canvas.h"
#include "session/session.h"

namespace candora::app {
namespace {

// Truncates: 2480 pixels at 300 dpi is 209.97 mm, giving 209. A dpi of 0 gives 0.
int toMm(int pixels, int dpi) { return dpi > 0 ? static_cast<int>(pixels * 25.4 / dpi) : 0; }
int toPixels(double mm, int dpi) { return static_cast<int>(mm * dpi / 25.4); }

}  // namespace

PrinterFacts printerFacts(const QPrinter& printer) {
  PrinterFacts f;
  // Both in device pixels; the offsets are the distance from the paper's edge to the printable
  // area.
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
  f.pageWidth = paper.width();
  f.pageHeight = paper.height();
  f.offsetX = area.x() - paper.x();
  f.offsetY = area.y() - paper.y();
  f.areaWidth = area.width();
  f.areaHeight = area.height();
  f.dpiX = printer.logicalDpiX();
  f.dpiY = printer.logicalDpiY();
  return f;
}

PrintSettings& printSettings() {
  static PrintSettings settings;
  return settings;
}

PrintHooks& printHooks() {
  static PrintHooks hooks;
  return hooks;
}

MarginLimits marginLimits(const PrinterFacts& f) {
  MarginLimits m;
  m.pageWidth = toMm(f.pageWidth, f.dpiX);
  m.pageHeight = toMm(f.pageHeight, f.dpiY);
  m.areaWidth = toMm(f.areaWidth, f.dpiX);
  m.areaHeight = toMm(f.areaHeight, f.dpiY);
  m.least[kMarginLeft] = toMm(f.offsetX, f.dpiX);
  // The right border is what is left of the page: page 2480, area 2400 and offset 40 leave 40
  // pixels.
  m.least[kMarginRight] = toMm(f.pageWidth - f.areaWidth - f.offsetX, f.dpiX);
  m.least[kMarginTop] = toMm(f.offsetY, f.dpiY);
  m.least[kMarginBottom] = toMm(f.pageHeight - f.offsetY - f.areaHeight, f.dpiY);
  return m;
}

std::u16string checkMargins(const MarginLimits& m, const int margins[4]) {
  const std::u16string tooSmall = u"余白が少なすぎます。";
  const std::u16string tooWide = u"余白が広すぎます。";
  const int* least = m.least;
  // Horizontal margins are checked before vertical ones; the first failure's message is returned.
  if (margins[kMarginLeft] < least[kMarginLeft] || margins[kMarginRight] < least[kMarginRight]) return tooSmall;
  // The width left is the printable width plus the unprintable borders, minus both margins. Area
  // 200, borders 4 and 4, margins 104 and 104 give 0, which is too wide.
  if (m.areaWidth + least[kMarginRight] + least[kMarginLeft] - margins[kMarginRight] - margins[kMarginLeft] <= 0)
    return tooWide;
  if (margins[kMarginTop] < least[kMarginTop] || margins[kMarginBottom] < least[kMarginBottom]) return tooSmall;
  if (m.areaHeight + least[kMarginBottom] + least[kMarginTop] - margins[kMarginBottom] - margins[kMarginTop] <= 0)
    return tooWide;
  return {};
}

void convertPrintSettings(PrintSettings* s, const PrinterFacts& f) {
  s->printer = f;
  s->marginPixels[kMarginLeft] = toPixels(s->margins[kMarginLeft], f.dpiX);
  s->marginPixels[kMarginRight] = toPixels(s->margins[kMarginRight], f.dpiX);
  s->marginPixels[kMarginTop] = toPixels(s->margins[kMarginTop], f.dpiY);
  s->marginPixels[kMarginBottom] = toPixels(s->margins[kMarginBottom], f.dpiY);
  // Widths and heights here are measured from the paper's edge, not the printable area's.
  s->printableWidth = f.pageWidth - s->marginPixels[kMarginLeft] - s->marginPixels[kMarginRight];
  s->printableHeight = f.pageHeight - s->marginPixels[kMarginTop] - s->marginPixels[kMarginBottom];
  // All three by the vertical resolution.
  s->fontPixels = toPixels(s->fontMm, f.dpiY);
  s->linePixels = toPixels(s->lineMm, f.dpiY);
  s->dayPixels = toPixels(s->dayMm, f.dpiY);
}

std::vector<QRect> printBands(const PrintSettings& s, int windows) {
  std::vector<QRect> bands;
  if (windows <= 0) return bands;
  // Integer division: 3000 pixels over 4 windows gives bands of 750; any remainder stays blank at
  // the bottom.
  const int height = s.printableHeight / windows;
  for (int k = 0; k < windows; ++k)
    bands.emplace_back(s.marginPixels[kMarginLeft], s.marginPixels[kMarginTop] + k * height, s.printableWidth, height);
  return bands;
}

std::vector<QRect> paintChartPage(QPainter* painter, const PrintSettings& s, const Session& session,
                                  const std::vector<ChartView*>& windows) {
  std::vector<QRect> printed;
  const std::vector<QRect> bands = printBands(s, static_cast<int>(windows.size()));
  // 4 mm at the horizontal resolution: 600 dpi gives 94.
  const int top = s.printer.dpiX * 4 * 10 / 254;
  // 0.25 mm: 600 dpi gives 5.
  const int markerPen = s.printer.dpiX * 25 / 2540;
  for (size_t k = 0; k < windows.size(); ++k) {
    const int index = windows[k]->stockIndex;
    // A window without a stock has nothing to print.
    if (!session.loaded || index < 0 || index >= session.store.stockCount) continue;
    const ChartSource source = sessionChartSource(session, index);
    const QRect& band = bands[k];
    painter->save();
    // Painting on a QPrinter starts at the printable area's corner, so the offset is taken off to
    // place bands measured from the paper's edge.
    painter->translate(band.x() - s.printer.offsetX, band.y() - s.printer.offsetY);
    painter->setClipRect(0, 0, band.width(), band.height());
    QtCanvas canvas(painter);
    ChartLayout layout;
    layout.fontHeight = s.fontPixels;
    layout.penWidth = s.linePixels;
    layout.barWidth = s.dayPixels;
    // Every chart ends on the displayed date, however its window was scrolled.
    prepareLayout(&layout, source, session.displayDate, s.printableWidth);
    paintChart(&canvas, &layout, source, band.height(), top, markerPen);
    const StockRecord* stock = source.stock();
    canvas.setFontHeight(s.fontPixels);
    canvas.setTextColor(namiRgb(0, 0, 0));
    canvas.setBackgroundMode(kBackgroundTransparent);
    const QString title = QString::asprintf("%i:", stock->code) + toQString(std::u16string(stockName(stock)));
    canvas.drawText(0, 0, title.toStdU16String());
    painter->restore();
    printed.push_back(band);
  }
  return printed;
}

std::vector<QRect> printCharts(Session* session, Messages* messages, QWidget* parent) {
  const int current = session->currentStock;
  // Nothing is asked or printed without a loaded current stock.
  if (!session->loaded || current < 0 || current >= session->store.stockCount) return {};
  PrintHooks& hooks = printHooks();
  QPrinter printer(QPrinter::HighResolution);
  printer.setCopyCount(1);
  if (hooks.askPrinter) {
    if (!hooks.askPrinter(&printer)) return {};
  } else {
    QPrintDialog dialog(&printer, parent);
    // Printing to a PDF file stays offered: it needs no printer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return {};
  }
  const PrinterFacts facts = printerFacts(printer);
  PrintSettings& settings = printSettings();
  if (hooks.askMargins) {
    if (!hooks.askMargins(&settings, facts)) return {};
  } else {
    MarginDialog dialog(&settings, facts, messages, parent);
    if (dialog.exec() != QDialog::Accepted) return {};
  }
  printer.setDocName(QStringLiteral("PrintDlg API"));
  QPainter painter;
  // A document that cannot be started ends the command silently.
  if (!painter.begin(&printer)) return {};
  // Every chart window goes on this one page, in the order chartWindows() gives, one per band.
  std::vector<QRect> printed = paintChartPage(&painter, settings, *session, chartWindows());
  painter.end();
  return printed;
}

}  // namespace candora::app
