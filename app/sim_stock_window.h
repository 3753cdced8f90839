// "mychild6" (シミュレーション結果): the one-stock simulation, one row per
// set with its hits, above a status bar. A right click on a row opens
// "CONSOLIDATE_OWN_LIST_POPUP" (copy, select all).
#pragma once

#include "analysis/simulation.h"
#include "app/child_window.h"

class QStatusBar;
class QTreeWidget;

namespace candora::app {

class SimStockWindow final : public ChildWindow {
  Q_OBJECT
 public:
  explicit SimStockWindow(Session* session, QWidget* parent = nullptr);
  void fill(const SimStockRun& run);
  bool command(int id) override;
  void sessionChanged() override;
  QTreeWidget* view() const { return view_; }

 private:
  QTreeWidget* view_;
  QStatusBar* status_;
};

// The selected rows of view as the list windows copy them: cells joined by
// "," and each row ended by CR LF.
QString selectedRowsText(const QTreeWidget* view);

}  // namespace candora::app
