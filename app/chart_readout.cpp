#include "app/chart_readout.h"

#include <QMouseEvent>

namespace candora::app {

ChartReadout::ChartReadout(const char* name, int pane, ChartView* view, QWidget* area)
    : QFrame(area), pane_(pane), view_(view) {
  setObjectName(QString::fromLatin1(name));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  hide();
}

void ChartReadout::showIndex(int series) {
  view_->readoutIndex = series;
  update();
}

void ChartReadout::fitLines(int lines) { resize(width() > 0 ? width() : kReadoutWidth, kReadoutLine * lines + 2 * frameWidth()); }

void ChartReadout::centreOn(const QPoint& p) { move(p.x() - width() / 2, p.y() - height() / 2); }

void ChartReadout::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
  dragging_ = true;
  grabMouse(Qt::CrossCursor);
  centreOn(mapToParent(event->position().toPoint()));
}

void ChartReadout::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) centreOn(mapToParent(event->position().toPoint()));
}

void ChartReadout::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) return QFrame::mouseReleaseEvent(event);
  dragging_ = false;
  releaseMouse();
  unsetCursor();
}

}  // namespace candora::app
