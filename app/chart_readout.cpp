/*
 * Shows one readout pane over the chart area as a white, raised panel that starts hidden and that
 * the user can drag. paintEvent asks the parent ChartArea for the chart source and draws this
 * pane's readout lines for the index kept on the shared ChartView, one line per kReadoutLineHeight
 * pixels. showIndex writes that index on the view and repaints. A left-button press grabs the
 * mouse and centres the pane on the pointer, moves follow while the button is held, and release
 * frees the mouse.
 */
#include "app/chart_readout.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/chart_area.h"
#include "chart/chart_readouts.h"
#include "chart/qt_canvas.h"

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

void ChartReadout::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  auto* area = qobject_cast<ChartArea*>(parentWidget());
  // Without a ChartArea parent or a loaded stock only the empty frame is drawn.
  if (!area) return;
  const ChartSource source = area->source();
  if (!source.stock()) return;
  QPainter painter(this);
  const QRect inside = contentsRect();
  // Clipping and translating keep the text inside the border, so y counts from the top of the
  // contents.
  painter.setClipRect(inside);
  painter.translate(inside.topLeft());
  QtCanvas canvas(&painter);
  canvas.setFontHeight(kReadoutLineHeight);
  canvas.setBackgroundMode(kBackgroundTransparent);
  int y = 0;
  for (const ReadoutLine& line : readoutTexts(source, pane_, view_->readoutIndex)) {
    canvas.setTextColor(line.color);
    canvas.drawText(0, y, line.text);
    y += kReadoutLineHeight;
  }
}

// The width is kept unless it is still zero, then it becomes kReadoutWidth; the height is
// kReadoutLine per line plus the frame above and below, e.g. 3 lines with the 2-pixel panel frame
// give 36 + 4 = 40.
void ChartReadout::fitLines(int lines) { resize(width() > 0 ? width() : kReadoutWidth, kReadoutLine * lines + 2 * frameWidth()); }

void ChartReadout::centreOn(const QPoint& p) { move(p.x() - width() / 2, p.y() - height() / 2); }

void ChartReadout::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
  dragging_ = true;
  grabMouse(Qt::CrossCursor);
  // The press point is mapped into the chart area's coordinates because move works in the
  // parent's; centring at once makes the pane jump under the pointer.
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
