// The pointer over a chart area: the cross-hair, drawn as an overlay over
// the area's cached chart picture so that a pointer move repaints only the
// cross-hair's lines, and the status text and readout panes of the day
// under the pointer.
#pragma once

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

  // Lays the cross-hair, when shown, over the area's cached chart.
  void paintCross(QPainter* painter) const;

 private:
  QRegion crossRegion(int x, int y) const;
  void showReadouts(int series);
  void setStatus(const QString& text);

  ChartView* view_;
  ChartArea* area_;
};

}  // namespace candora::app
