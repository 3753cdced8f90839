// "mychild5" (抽出結果): the stocks that passed a condition set on the list
// date, code and name in stock-table order, with "hits/stocks" in the
// status bar. Rows are texts, so the window outlives the store it listed;
// it empties itself when that store is cleared.
#pragma once

#include <vector>

#include "app/child_window.h"
#include "store/price_store.h"

class QStatusBar;
class QTreeWidget;

namespace candora::app {

class ExtractResultWindow final : public ChildWindow {
  Q_OBJECT
 public:
  explicit ExtractResultWindow(Session* session, QWidget* parent = nullptr);
  // Lists stocks (indices into the stock table) as set's hits on date.
  void setHits(int set, StoreTime date, const std::vector<int>& stocks);
  void sessionChanged() override;
  QTreeWidget* view() const { return view_; }
  QString statusText() const;

 Q_SIGNALS:
  void stockChosen(int index);

 private:
  QTreeWidget* view_;
  QStatusBar* status_;
};

}  // namespace candora::app
