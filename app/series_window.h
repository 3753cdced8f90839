// "mychild3" (時系列): every series day of the current stock, newest first.
#pragma once

#include "app/list_window.h"

namespace candora::app {

class SeriesWindow final : public ListWindow {
  Q_OBJECT
 public:
  SeriesWindow(Session* session, QWidget* parent = nullptr);
  void sessionChanged() override;
  QMenu* makePopup() override;
  void popupCommand(int id) override;

 protected:
  QString rowStatus(int row) const override;
  bool opensStocks() const override { return false; }

 private:
  const StockRecord* shown_ = nullptr;
  bool loaded_ = false;
};

}  // namespace candora::app
