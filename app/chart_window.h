// "mychild2" (チャート): the chart of the current stock. Until the chart is
// painted here, the window names the stock it shows.
#pragma once

#include "app/child_window.h"

class QLabel;

namespace candora::app {

class ChartWindow final : public ChildWindow {
  Q_OBJECT
 public:
  ChartWindow(Session* session, QWidget* parent = nullptr);
  void sessionChanged() override;

 private:
  QLabel* label_;
};

}  // namespace candora::app
