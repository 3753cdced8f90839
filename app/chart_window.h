// "mychild2" (チャート): one chart of the session's current stock on the
// displayed date. It owns its ChartView, the chart area "chat_child", the
// four readout panes and a status bar, scrolls with the arrow keys and the
// wheel, and offers the chart options in its popup "CHAT_OPT_POPUP".
#pragma once

#include "app/child_window.h"
#include "chart/chart_view.h"

class QMenu;
class QStatusBar;

namespace candora::app {

class ChartArea;
class ChartReadout;

// Command 130: show the current stock; 2101: re-lay out after the legend
// switch changed.
constexpr int kCmdShowStock = 130;
constexpr int kCmdRelayout = 2101;

class ChartWindow final : public ChildWindow {
  Q_OBJECT
 public:
  ChartWindow(Session* session, QWidget* parent = nullptr);
  ~ChartWindow() override;

  void sessionChanged() override;
  bool command(int id) override;

  ChartView* view() { return &view_; }
  ChartArea* area() const { return area_; }
  QStatusBar* statusBar() const { return status_; }
  ChartReadout* readout(int pane) const { return readouts_[pane]; }
  // The options popup with its check marks, ready to exec.
  QMenu* optionPopup(QWidget* parent);
  // "CHAT_DRAW_POPUP", offered instead while a figure mode or a selection is on.
  QMenu* drawPopup(QWidget* parent);
  // The options changed: lead days, readouts and layout follow.
  void optionsChanged();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void showStock(int index);
  void showNoStock();
  void placeReadouts();
  void painted(const QString& title, const QString& status);
  void activated();
  // The drawings changed the unsaved state: the frame's save command follows.
  void drawingsEdited();

  ChartView view_;
  ChartArea* area_;
  QStatusBar* status_;
  ChartReadout* readouts_[kPanes];
};

}  // namespace candora::app
