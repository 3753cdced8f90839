/*
 * Follows the pointer over a ChartArea. moved() repaints only the thin strips of the old and new
 * cross-hair, then asks pointerStep for the slot under the pointer to update the readout panes and
 * status bar. left() erases the cross and clears the readouts once. Both keep their state in the
 * shared ChartView: the cross position, whether it is drawn, and the last slot. paintCross() draws
 * it during the area's paint.
 */
#include "app/chart_pointer.h"

#include <QPainter>
#include <QStatusBar>

#include "app/chart_area.h"
#include "app/chart_readout.h"
#include "app/qt_messages.h"
#include "chart/chart_readouts.h"

namespace candora::app {

ChartPointer::ChartPointer(ChartView* view, ChartArea* area) : view_(view), area_(area) {}

QRegion ChartPointer::crossRegion(int x, int y) const {
  // One pixel of slack either side of each line.
  return QRegion(x - 1, 0, 3, area_->clientHeight()) + QRegion(0, y - 1, area_->width(), 3);
}

void ChartPointer::moved(const QPoint& p) {
  QRegion dirty = crossRegion(p.x(), p.y());
  // The old cross's strips are repainted from the cached picture, which erases it.
  if (view_->crossDrawn) dirty += crossRegion(view_->crossX, view_->crossY);
  view_->crossX = p.x();
  view_->crossY = p.y();
  view_->crossDrawn = true;
  area_->update(dirty);

  // pointerStep updates lastSlot itself; kNothing leaves the readouts and status as they are.
  const PointerStep step = pointerStep(view_->layout, p.x(), p.y(), &view_->lastSlot);
  if (step.kind == PointerStep::kNothing) return;
  showReadouts(step.series);
  setStatus(toQString(step.status));
}

void ChartPointer::left() {
  if (view_->crossDrawn) {
    const QRegion dirty = crossRegion(view_->crossX, view_->crossY);
    view_->crossDrawn = false;
      area_->update(dirty);
  }
  // A lastSlot of -1 means they are already cleared, so nothing is repeated.
  if (view_->lastSlot == -1) return;
  view_->lastSlot = -1;
  showReadouts(-1);
  setStatus(QString());
}

void ChartPointer::showReadouts(int series) {
  // Readouts that are not ChartReadout widgets are skipped.
  for (QWidget* w : view_->readouts)
    if (auto* r = qobject_cast<ChartReadout*>(w)) r->showIndex(series);
}

void ChartPointer::setStatus(const QString& text) {
  auto* bar = qobject_cast<QStatusBar*>(view_->statusBar);
  if (!bar) return;
  if (text.isEmpty())
    bar->clearMessage();
  else
    bar->showMessage(text);
}

void ChartPointer::paintCross(QPainter* painter) const {
  if (!view_->crossDrawn) return;
  // Width 0 is a cosmetic one-pixel pen, whatever the painter's transform.
  painter->setPen(QPen(Qt::black, 0));
  painter->drawLine(view_->crossX, 0, view_->crossX, area_->clientHeight());
  painter->drawLine(0, view_->crossY, area_->width(), view_->crossY);
}

}  // namespace candora::app
