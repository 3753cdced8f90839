/*
 * Fills the every-stock list window from the session's store for the displayed date, rebuilding
 * the rows only when the loaded state, stock table, stock count, displayed date or statements date
 * differ from those last shown.
 */
#include "app/all_list_window.h"

#include <QTableView>

#include "lists/list_rows.h"
#include "session/session.h"

namespace candora::app {

AllListWindow::AllListWindow(Session* session, QWidget* parent)
    : ListWindow("mychild1", toQString16(kAllListTitle), kListAll, session, parent) {
  sessionChanged();
}

void AllListWindow::sessionChanged() {
  const Session& s = *session_;
  Shown now{s.loaded, s.store.stocks, s.store.stockCount, s.displayDate, s.statements.date};
  // Unchanged inputs keep the rows and their sorted order.
  if (now == shown_) return;
  shown_ = now;
  if (!s.loaded) {
    clearRows();
    setWindowTitle(toQString16(kAllListTitle));
    return;
  }
  refill([&] { fillStockList(&table_, ListSource{&s.store, &s.statements, &s.plugins}, s.displayDate, nullptr); });
  setWindowTitle(toQString16(allListTitle(s.displayDate)));
  // Selects the first row after each refill.
  if (table_.rowCount() > 0) view_->setCurrentIndex(model_->index(0, 0));
}

}  // namespace candora::app
