/*
 * Fills the extract list with the screening's hits and remembers which stock table it listed, so
 * it can empty itself when the session unloads or the table is replaced.
 */
#include "app/extract_list_window.h"

#include "app/qt_messages.h"
#include "lists/list_rows.h"
#include "session/session.h"

namespace candora::app {

ExtractListWindow::ExtractListWindow(Session* session, QWidget* parent)
    : ListWindow("mychild5", QStringLiteral("抽出結果"), kListExtract, session, parent) {}

void ExtractListWindow::setHits(const QString& setName, StoreTime date, const std::vector<int>& stocks) {
  const Session& s = *session_;
  // The table pointer identifies the listed store for sessionChanged.
  listed_ = s.store.stocks;
  refill([&] { fillStockList(&table_, ListSource{&s.store, &s.statements, &s.plugins}, date, &stocks); });
  setWindowTitle(toQString16(extractListTitle(fromQString(setName), date)));
  setStatus(QStringLiteral("%1/%2").arg(table_.rowCount()).arg(s.store.stockCount));
}

void ExtractListWindow::sessionChanged() {
  // Clears once: listed_ is nulled so later changes do not clear again.
  if (listed_ && (!session_->loaded || session_->store.stocks != listed_)) {
    listed_ = nullptr;
    clearRows();
  }
}

}  // namespace candora::app
