/*
 * Writes the current stock's chart as an SVG file. The process-wide settings are turned into pixel
 * sizes, a layout is made with those sizes, and the chart is painted into a QSvgGenerator.
 * exportChart asks for the size (through a hook or the dialog), checks it, asks for a folder, and
 * writes "<code>.svg" there. Each failure shows an error or returns empty.
 */
#include "app/chart_export.h"

#include <QFileDialog>
#include <QPainter>
#include <QSvgGenerator>

#include "app/chart_area.h"
#include "app/export_size_dialog.h"
#include "app/qt_messages.h"
#include "chart/qt_canvas.h"
#include "platform/ui.h"
#include "session/session.h"

namespace candora::app {

ExportSettings& exportSettings() {
  // A function-local static: one object per process, built at first use and kept until exit.
  static ExportSettings settings;
  return settings;
}

ExportHooks& exportHooks() {
  static ExportHooks hooks;
  return hooks;
}

OutputPixels exportPixels(const ExportSettings& s) {
  OutputPixels p;
  // Millimetres to pixels at the settings' dpi. At 300 dpi, bar 4.0 mm is 47, font 3.0 mm is 35,
  // and pen 0.2 mm is 2; a pen under 1 is raised to 1.
  p.bar = static_cast<int>(s.dpi * s.dayMm / 25.4);
  p.font = static_cast<int>(s.dpi * s.fontMm * 10 / 254);
  p.pen = std::max(1, static_cast<int>(s.dpi * s.lineMm * 10 / 254));
  return p;
}

std::u16string checkExportSize(const ExportSettings& s) {
  if (s.width < 1 || s.height < 1 || s.dpi < 1) return u"メタファイルのサイズが不正です";
  return {};
}

bool writeChartSvg(const ChartSource& source, StoreTime end, const ExportSettings& s, const QString& path) {
  const StockRecord* stock = source.stock();
  if (!stock) return false;
  const OutputPixels px = exportPixels(s);
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(s.width, s.height));
  // A view box equal to the size makes one painter unit one SVG pixel.
  svg.setViewBox(QRect(0, 0, s.width, s.height));
  svg.setResolution(s.dpi);
  svg.setTitle(toQString(chartTitle(stock)));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  painter.fillRect(0, 0, s.width, s.height, Qt::white);
  QtCanvas canvas(&painter);
  ChartLayout layout;
  // The pixel sizes are set before prepareLayout so that the layout is computed with them.
  layout.fontHeight = px.font;
  layout.penWidth = px.pen;
  layout.barWidth = px.bar;
  prepareLayout(&layout, source, end, s.width);
  paintChart(&canvas, &layout, source, s.height, px.font, px.pen);
  // The title is drawn after the chart, so it sits on top of it.
  canvas.setFontHeight(px.font);
  canvas.setTextColor(namiRgb(0, 0, 0));
  canvas.setBackgroundMode(kBackgroundTransparent);
  const QString title = QString::asprintf("%i:", stock->code) + toQString(std::u16string(stockName(stock)));
  canvas.drawText(0, 0, title.toStdU16String());
  canvas.setPen(kPenSolid, px.pen, namiRgb(0, 0, 0));
  // A vertical line along x = width, the picture's right edge.
  canvas.moveTo(s.width, 0);
  canvas.lineTo(s.width, s.height);
  // painter.end() reports whether the file was written.
  return painter.end();
}

QString exportChart(Session* session, Messages* messages, QWidget* parent) {
  ExportHooks& hooks = exportHooks();
  ExportSettings& settings = exportSettings();
  if (hooks.askSize) {
    if (!hooks.askSize(&settings)) return {};
  } else {
    ExportSizeDialog dialog(&settings, parent);
    if (dialog.exec() != QDialog::Accepted) return {};
  }
  const std::u16string bad = checkExportSize(settings);
  if (!bad.empty()) {
    messages->show(bad, kCaptionError);
    return {};
  }
  const int index = session->currentStock;
  // No loaded current stock writes nothing.
  if (!session->loaded || index < 0 || index >= session->store.stockCount) return {};
  const int code = session->store.stocks[index].code;
  const QString folder = hooks.chooseFolder
                             ? hooks.chooseFolder(code)
                             : QFileDialog::getExistingDirectory(parent, QStringLiteral("フォルダの選択"));
  // A cancelled chooser writes nothing rather than a file in the working folder.
  if (folder.isEmpty()) return {};
  const ChartSource source = sessionChartSource(*session, index);
  // The file is named by the stock code, e.g. code 1234 gives "<folder>/1234.svg".
  const QString path = folder + QString::asprintf("/%i.svg", code);
  // The chart ends on the session's display date, not where the window is scrolled.
  if (!writeChartSvg(source, session->displayDate, settings, path)) {
    messages->show(u"ファイルに書き込めませんでした。\n" + path.toStdU16String(), kCaptionError);
    return {};
  }
  return path;
}

}  // namespace candora::app
