// The consolidated-statement lists: "consolidate" (連結決算), one row per
// stock with its latest periods and valuation on the displayed date, and
// "consolidate_own" (連結決算詳細(%s)), one row per period of the current
// stock, copied with quoted cells.
#pragma once

#include "app/list_window.h"
#include "platform/dates.h"

namespace candora::app {

class StatementsWindow final : public ListWindow {
  Q_OBJECT
 public:
  StatementsWindow(Session* session, QWidget* parent = nullptr);
  void sessionChanged() override;

 private:
  struct Shown {
    bool loaded = false;
    const StockRecord* stocks = nullptr;
    int count = 0;
    StoreTime date = 0;
    StoreTime statements = 0;
    bool operator==(const Shown&) const = default;
  };
  Shown shown_;
};

class StatementDetailWindow final : public ListWindow {
  Q_OBJECT
 public:
  StatementDetailWindow(Session* session, QWidget* parent = nullptr);
  // Follows the current stock; a stock the table does not hold leaves the
  // window as it was.
  void sessionChanged() override;
  QMenu* makePopup() override;

 protected:
  QString rowStatus(int row) const override { return toQString16(table_.cell(row, 0)); }
  bool opensStocks() const override { return false; }
  bool quotedCopy() const override { return true; }

 private:
  const StockRecord* shown_ = nullptr;
  StoreTime statements_ = 0;
  bool loaded_ = false;
};

}  // namespace candora::app
