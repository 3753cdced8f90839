/*
 * Paints the chart for the ChartView's stock from the Session and keeps the layout, the horizontal
 * scroll bar and a cached picture of the chart. A resize places the bar along the bottom and calls
 * relayout(). That redoes the layout for the width and sets the bar from it. Moving the bar calls
 * scrolled(), which shifts the layout and marks the picture stale. paintEvent() repaints the
 * picture only when it is stale or the wrong size, and emits painted. Over the picture it lays the
 * DrawingEditor's feedback and the ChartPointer's cross-hair. Mouse input goes to those two.
 */
#include "app/chart_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include "app/chart_pointer.h"
#include "app/drawing_editor.h"
#include "app/qt_messages.h"
#include "chart/qt_canvas.h"
#include "session/session.h"

namespace candora::app {

ChartArea::ChartArea(ChartView* view, Session* session, QWidget* parent)
    : QWidget(parent), view_(view), session_(session) {
  setObjectName(QStringLiteral("chat_child"));
  // The cached picture is drawn at the origin and matches the widget's size, so Qt need not clear
  // the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  bar_ = new QScrollBar(Qt::Horizontal, this);
  // Dragging the thumb scrolls once, where it is let go.
  bar_->setTracking(false);
  bar_->setEnabled(false);
  connect(bar_, &QScrollBar::valueChanged, this, &ChartArea::scrolled);
  view_->area = this;
  editor_ = new DrawingEditor(view_, session_, this);
  connect(editor_, &DrawingEditor::repaintWanted, this, &ChartArea::repaintChart);
  pointer_ = std::make_unique<ChartPointer>(view_, this);
  // Move events then arrive with no button held, so the cross-hair follows the bare pointer.
  setMouseTracking(true);
}

ChartArea::~ChartArea() = default;

bool ChartArea::hasStock() const {
  // The index is checked against the store at each call, as the store may be unloaded or hold
  // fewer stocks than before.
  return view_->stockIndex >= 0 && session_->loaded && view_->stockIndex < session_->store.stockCount;
}

ChartSource sessionChartSource(const Session& session, int stockIndex) {
  ChartSource s;
  s.store = &session.store;
  // An index outside the loaded store becomes -1, which is a source with no stock.
  s.stockIndex = session.loaded && stockIndex >= 0 && stockIndex < session.store.stockCount ? stockIndex : -1;
  s.options = &chartOptions();
  s.plugins = &session.plugins;
  // Simulation marks are looked up only once a simulation has finished.
  if (s.stockIndex >= 0 && session.simulation.done)
    s.sim = findSimResult(session.simulation, session.store.stocks[s.stockIndex].code);
  return s;
}

ChartSource ChartArea::source() const { return sessionChartSource(*session_, view_->stockIndex); }

// 0 when the widget is shorter than the scroll bar.
int ChartArea::clientHeight() const { return std::max(0, height() - bar_->sizeHint().height()); }

void ChartArea::layoutNow() {
  prepareLayout(&view_->layout, source(), view_->end, width());
  // The layout's results go back to the view, so the next layout starts from where this one ended.
  view_->end = view_->layout.end;
  view_->start = view_->layout.start;
  view_->leadDays = view_->layout.leadDays;
}

void ChartArea::repaintChart() {
  imageValid_ = false;
  update();
}

void ChartArea::relayout() {
  imageValid_ = false;
  if (hasStock()) layoutNow();
  syncScrollBar();
  update();
}

void ChartArea::syncScrollBar() {
  // setRange and setValue can emit valueChanged; syncing_ makes scrolled() ignore these, so a sync
  // never scrolls the chart itself.
  syncing_ = true;
  if (hasStock()) {
    const ScrollSetting s = scrollSetting(view_->layout);
    bar_->setEnabled(true);
    bar_->setRange(0, s.maxPosition());
    // At least 1, as a page step of 0 would make page clicks do nothing.
    bar_->setPageStep(std::max(1, s.page));
    bar_->setSingleStep(1);
    bar_->setValue(s.position);
  } else {
    bar_->setRange(0, 0);
    bar_->setEnabled(false);
  }
  syncing_ = false;
}

void ChartArea::scrollBy(int delta) {
  if (!hasStock()) return;
  // Only the lower end is clamped here; the bar's own range clamps the upper end.
  bar_->setValue(std::max(0, bar_->value() + delta));
}

void ChartArea::scrolled(int position) {
  if (syncing_ || !hasStock()) return;
  // The layout is first brought up to date with the current width, then scrollTo moves it to the
  // bar's position.
  layoutNow();
  scrollTo(&view_->layout, position);
  view_->end = view_->layout.end;
  view_->start = view_->layout.start;
  repaintChart();
}

void ChartArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int h = bar_->sizeHint().height();
  bar_->setGeometry(0, height() - h, width(), h);
  relayout();
}

void ChartArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The chart is painted into its image once per change; the drawing
  // editor's inverted feedback and the cross-hair are laid over it on every
  // paint. Painting the chart anew takes the cross-hair away with it.
  if (!imageValid_ || image_.deviceIndependentSize().toSize() != size()) {
    // In device pixels, so that a scaled screen shows it as sharp as before.
    const qreal dpr = devicePixelRatioF();
    // For example, a 400x300 widget at ratio 1.5 gets a 600x450 image. expandedTo keeps a
    // zero-size widget from making a null image.
    image_ = QImage((QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    image_.fill(Qt::white);
    if (hasStock()) {
      QPainter p(&image_);
      p.setClipRect(QRect(0, 0, width(), clientHeight()));
      QtCanvas canvas(&p);
      const ChartSource src = source();
      // The layout is redone at paint time, so options or data changed since the last relayout are
      // painted as they now stand.
      layoutNow();
      paintChart(&canvas, &view_->layout, src, clientHeight(), 0, 1);
      Q_EMIT painted(toQString(chartTitle(src.stock())), toQString(chartStatusText(view_->layout)));
    }
    imageValid_ = true;
    // The fresh picture has no cross-hair in it, so the pointer will not treat the old cross
    // position as something to erase.
    view_->crossDrawn = false;
    editor_->chartRepainted();
  }
  painter.drawImage(0, 0, image_);
  // With no stock only the white picture is shown, and there are no overlays.
  if (!hasStock()) return;
  painter.setClipRect(QRect(0, 0, width(), clientHeight()));
  editor_->paintOverlay(&painter);
  pointer_->paintCross(&painter);
}

void ChartArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && hasStock()) {
    const QPoint p = event->position().toPoint();
    editor_->press(p.x(), p.y());
  }
  QWidget::mousePressEvent(event);
}

void ChartArea::mouseMoveEvent(QMouseEvent* event) {
  if (hasStock()) {
    const QPoint p = event->position().toPoint();
    // The drawing editor takes a drag first; the cross-hair follows always.
    if (event->buttons() & Qt::LeftButton) editor_->move(p.x(), p.y(), event->modifiers() & Qt::ShiftModifier);
    pointer_->moved(p);
  }
  QWidget::mouseMoveEvent(event);
}

void ChartArea::mouseReleaseEvent(QMouseEvent* event) {
  // The release goes to the editor even without a stock, so a drag never stays open.
  if (event->button() == Qt::LeftButton) editor_->release();
  QWidget::mouseReleaseEvent(event);
}

void ChartArea::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (hasStock()) pointer_->left();
}

}  // namespace candora::app
