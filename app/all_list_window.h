// "mychild1" (全銘柄一覧): every stock on the displayed date.
#pragma once

#include "app/list_window.h"
#include "platform/dates.h"

namespace candora::app {

class AllListWindow final : public ListWindow {
  Q_OBJECT
 public:
  AllListWindow(Session* session, QWidget* parent = nullptr);
  // Refills when the store or the displayed date changed; a new current
  // stock alone leaves the rows (and their order) as they are.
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

}  // namespace candora::app
