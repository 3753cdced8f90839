// The pointer over a chart area: the cross-hair, drawn as an overlay over
// the area's cached chart picture so that a pointer move repaints only the
// cross-hair's lines, and the status text and readout panes of the day
// under the pointer.
#pragma once

#include <QImage>
#include <QRegion>

#include "chart/chart_view.h"

class QPainter;
class QPoint;

namespace candora::app {

class ChartArea;

class ChartPointer final {
 public:
  ChartPointer(ChartView* view, ChartArea* area);

  // The pointer moved to p in the area (a stock is shown): the cross-hair
  // follows it exactly; over a day the status and readouts show that day,
  // off the days they are cleared once.
  void moved(const QPoint& p);
  // The pointer left the area: the cross-hair goes, and the readouts are
  // cleared as when the pointer leaves the days.
  void left();

  // For the area's paint: when region is only the cross-hair's own lines
  // (and the cached chart is still good), paints the cached chart and the
  // cross-hair and returns true. Otherwise the area paints the chart again.
  bool paintOverlay(QPainter* painter, const QRegion& region);
  // The picture to paint the chart into, sized for the area.
  QImage* chartImage();
  // After the chart was painted into the picture: shows it in region. A
  // paint of the whole area removes the cross-hair; a partial one keeps it,
  // as it still stands outside the region.
  void chartPainted(QPainter* painter, const QRegion& region);

 private:
  QRegion crossRegion(int x, int y) const;
  void drawCross(QPainter* painter) const;
  void showReadouts(int series);
  void setStatus(const QString& text);

  ChartView* view_;
  ChartArea* area_;
  QImage cache_;
  QRegion pending_;  // asked for by pointer moves since the last paint
};

}  // namespace candora::app
