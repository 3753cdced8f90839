#include "app/chart_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include "app/chart_pointer.h"
#include "app/qt_messages.h"
#include "chart/qt_canvas.h"
#include "session/session.h"

namespace candora::app {

ChartArea::ChartArea(ChartView* view, Session* session, QWidget* parent)
    : QWidget(parent), view_(view), session_(session) {
  setObjectName(QStringLiteral("chat_child"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  bar_ = new QScrollBar(Qt::Horizontal, this);
  // Dragging the thumb scrolls once, where it is let go.
  bar_->setTracking(false);
  bar_->setEnabled(false);
  connect(bar_, &QScrollBar::valueChanged, this, &ChartArea::scrolled);
  view_->area = this;
  pointer_ = std::make_unique<ChartPointer>(view_, this);
  setMouseTracking(true);
}

ChartArea::~ChartArea() = default;

bool ChartArea::hasStock() const {
  return view_->stockIndex >= 0 && session_->loaded && view_->stockIndex < session_->store.stockCount;
}

ChartSource ChartArea::source() const {
  ChartSource s;
  s.store = &session_->store;
  s.stockIndex = hasStock() ? view_->stockIndex : -1;
  s.options = &chartOptions();
  s.plugins = &session_->plugins;
  // Found by code on every painting: a new simulation run or a reload
  // replaces the results without telling each chart.
  if (s.stockIndex >= 0 && session_->simulation.done)
    s.sim = findSimResult(session_->simulation, session_->store.stocks[s.stockIndex].code);
  return s;
}

int ChartArea::clientHeight() const { return std::max(0, height() - bar_->sizeHint().height()); }

void ChartArea::layoutNow() {
  prepareLayout(&view_->layout, source(), view_->end, width());
  view_->end = view_->layout.end;
  view_->start = view_->layout.start;
  view_->leadDays = view_->layout.leadDays;
}

void ChartArea::relayout() {
  if (hasStock()) layoutNow();
  syncScrollBar();
  update();
}

void ChartArea::syncScrollBar() {
  syncing_ = true;
  if (hasStock()) {
    const ScrollSetting s = scrollSetting(view_->layout);
    bar_->setEnabled(true);
    bar_->setRange(0, s.maxPosition());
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
  bar_->setValue(std::max(0, bar_->value() + delta));
}

void ChartArea::scrolled(int position) {
  if (syncing_ || !hasStock()) return;
  layoutNow();
  scrollTo(&view_->layout, position);
  view_->end = view_->layout.end;
  view_->start = view_->layout.start;
  update();
}

void ChartArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int h = bar_->sizeHint().height();
  bar_->setGeometry(0, height() - h, width(), h);
  relayout();
}

void ChartArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // A pointer move repaints only the cross-hair over the cached chart.
  if (pointer_->paintOverlay(&painter, event->region())) return;
  const bool stock = hasStock();
  {
    QPainter chart(pointer_->chartImage());
    chart.fillRect(QRect(0, 0, width(), clientHeight()), Qt::white);
    if (stock) {
      chart.setClipRect(QRect(0, 0, width(), clientHeight()));
      QtCanvas canvas(&chart);
      layoutNow();
      paintChart(&canvas, &view_->layout, source(), clientHeight(), 0, 1);
    }
  }
  pointer_->chartPainted(&painter, event->region());
  if (stock) Q_EMIT painted(toQString(chartTitle(source().stock())), toQString(chartStatusText(view_->layout)));
}

void ChartArea::mouseMoveEvent(QMouseEvent* event) {
  // The drawing editor takes the move first.
  if (hasStock()) pointer_->moved(event->position().toPoint());
}

void ChartArea::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (hasStock()) pointer_->left();
}

}  // namespace candora::app
