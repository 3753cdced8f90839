// The four small readout panes of a chart ("rousoku_explan", "vol_explan",
// "psyco_explan", "div_explan"): children of the chart area that the user
// drags about. Each keeps its size, place and series index and paints the
// readout lines of that day (chart/chart_readouts.h).
#pragma once

#include <QFrame>

#include "chart/chart_view.h"

namespace candora::app {

// Pixels per text line and the panes' width.
constexpr int kReadoutLine = 12;
constexpr int kReadoutWidth = 84;

class ChartReadout final : public QFrame {
  Q_OBJECT
 public:
  ChartReadout(const char* name, int pane, ChartView* view, QWidget* area);
  int pane() const { return pane_; }
  // Command 800: the series index to show, -1 none.
  void showIndex(int series);
  // Height for lines of text inside the frame; position and width stay.
  void fitLines(int lines);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void centreOn(const QPoint& areaPoint);
  int pane_;
  ChartView* view_;
  bool dragging_ = false;
};

}  // namespace candora::app
