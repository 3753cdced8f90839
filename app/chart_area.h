// "chat_child": the chart area of a chart window. It paints every pane of
// the shown stock, keeps the layout and the horizontal scroll bar, and
// carries the four readout panes as its children.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "chart/chart_view.h"

class QScrollBar;

namespace candora {
struct Session;
}

namespace candora::app {

class ChartPointer;

// What a painting of the session's stock at index reads: the store, the
// options, the plug-ins and the stock's marks from the last whole-market
// simulation (found by code each time, as a new run or a reload replaces
// them). The screen, the printer and the export all paint from it.
ChartSource sessionChartSource(const Session& session, int stockIndex);
class DrawingEditor;

class ChartArea final : public QWidget {
  Q_OBJECT
 public:
  ChartArea(ChartView* view, Session* session, QWidget* parent = nullptr);
  ~ChartArea() override;

  // The size message: layout for the current width and the scroll bar.
  void relayout();
  // Moves the scroll bar by delta positions (it clamps), scrolling the chart.
  void scrollBy(int delta);
  // The visible slots: a page of the scroll bar.
  int page() const { return view_->layout.visibleSlots; }
  // The painting area's height, above the scroll bar.
  int clientHeight() const;
  QScrollBar* scrollBar() const { return bar_; }
  ChartSource source() const;
  DrawingEditor* editor() const { return editor_; }
  // Paints the chart image anew (the inverted drawing feedback goes with it).
  void repaintChart();

 Q_SIGNALS:
  // After a painting with a stock: the frame's title and the status text.
  void painted(const QString& title, const QString& status);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hasStock() const;
  void layoutNow();
  void syncScrollBar();
  void scrolled(int position);

  ChartView* view_;
  Session* session_;
  QScrollBar* bar_;
  bool syncing_ = false;
  // The chart as last painted; the drawing editor's feedback and the
  // cross-hair are laid over it on every paint, so that pointer moves and
  // rubber bands never paint the chart again.
  QImage image_;
  bool imageValid_ = false;
  DrawingEditor* editor_;
  std::unique_ptr<ChartPointer> pointer_;  // cross-hair, status text and readouts
};

}  // namespace candora::app
