// "mychild5" (%s抽出銘柄一覧 %s): the stocks that passed a condition set on
// the list date, in stock-table order. The screening hands it their stock
// indices; the window only lists them.
#pragma once

#include <vector>

#include "app/list_window.h"
#include "platform/dates.h"

namespace candora::app {

class ExtractListWindow final : public ListWindow {
  Q_OBJECT
 public:
  ExtractListWindow(Session* session, QWidget* parent = nullptr);
  // Lists stocks (indices into the stock table) as the hits of setName on
  // date (an empty list when the set had nothing switched on), with
  // "hits/stocks" in the status bar.
  void setHits(const QString& setName, StoreTime date, const std::vector<int>& stocks);
  // Empties itself when the store it listed is cleared.
  void sessionChanged() override;

 private:
  const StockRecord* listed_ = nullptr;
};

}  // namespace candora::app
