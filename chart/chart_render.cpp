/*
 * Paints a chart into a QImage or into a PNG or SVG file through QPainter, laying the chart out
 * afresh on each call with the shared painting code.
 */
#include "chart/chart_render.h"

#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include "chart/qt_canvas.h"

namespace candora {
namespace {

void paintOn(QPainter* painter, const ChartSource& source, StoreTime end, int width, int height) {
  painter->fillRect(0, 0, width, height, Qt::white);
  QtCanvas canvas(painter);
  ChartLayout layout;
  prepareLayout(&layout, source, end, width);
  // The whole height is painted, from top 0 to bottom height, with one-pixel pens for the
  // simulation marks.
  paintChart(&canvas, &layout, source, height, 0, 1);
}

bool endsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  if (s.size() < t.size()) return false;
  // The ending is compared case-insensitively, so "CHART.PNG" counts as a PNG path.
  return QString::fromStdString(s.substr(s.size() - t.size())).compare(QString::fromStdString(t), Qt::CaseInsensitive) == 0;
}

}  // namespace

QImage renderChartImage(const ChartSource& source, StoreTime end, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintOn(&painter, source, end, width, height);
  painter.end();
  return image;
}

bool writeChartFile(const ChartSource& source, StoreTime end, int width, int height, const std::string& path) {
  if (endsWith(path, ".png")) return renderChartImage(source, end, width, height).save(QString::fromStdString(path), "PNG");
  if (!endsWith(path, ".svg")) return false;
  QSvgGenerator svg;
  svg.setFileName(QString::fromStdString(path));
  svg.setSize(QSize(width, height));
  // A view box equal to the size makes one SVG unit equal one pixel of the painted geometry.
  svg.setViewBox(QRect(0, 0, width, height));
  svg.setResolution(96);
  svg.setTitle(QString::fromStdU16String(chartTitle(source.stock())));
  QPainter painter;
  // If the generator cannot begin, false is returned and nothing is painted.
  if (!painter.begin(&svg)) return false;
  paintOn(&painter, source, end, width, height);
  return painter.end();
}

}  // namespace candora
