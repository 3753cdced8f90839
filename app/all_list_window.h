// "mychild1" (全銘柄一覧): every stock on the displayed date.
#pragma once

#include "app/child_window.h"

class QTableView;

namespace candora::app {

class StockTableModel;

class AllListWindow final : public ChildWindow {
  Q_OBJECT
 public:
  AllListWindow(Session* session, QWidget* parent = nullptr);
  void sessionChanged() override;
  QTableView* view() const { return view_; }

 Q_SIGNALS:
  void stockChosen(int index);

 private:
  StockTableModel* model_;
  QTableView* view_;
};

}  // namespace candora::app
