/*
 * Two list windows over the session's consolidated statements. StatementsWindow refills a
 * market-wide list, and StatementDetailWindow refills the periods of the current stock. Each one
 * runs sessionChanged from its constructor and again on each session change. Each keeps what it
 * last showed and skips the refill when the session still matches.
 */
#include "app/statements_window.h"

#include <QTableView>

#include "lists/list_rows.h"
#include "session/session.h"

namespace candora::app {

StatementsWindow::StatementsWindow(Session* session, QWidget* parent)
    : ListWindow("consolidate", toQString16(kStatementsTitle), kListStatements, session, parent) {
  sessionChanged();
}

void StatementsWindow::sessionChanged() {
  const Session& s = *session_;
  // Every input the list depends on: the stocks pointer and count change when the store is
  // reloaded, and the two dates change when the displayed day or the statements move.
  Shown now{s.loaded, s.store.stocks, s.store.stockCount, s.displayDate, s.statements.date};
  if (now == shown_) return;
  shown_ = now;
  if (!s.loaded) {
    // An unloaded session empties the rows and the status line.
    clearRows();
    setStatus({});
    return;
  }
  refill([&] { fillStatementsList(&table_, ListSource{&s.store, &s.statements, nullptr}, s.displayDate); });
  setStatus(toQString16(statementsDateCaption(s.statements.date)));
}

StatementDetailWindow::StatementDetailWindow(Session* session, QWidget* parent)
    : ListWindow("consolidate_own", toQString16(kStatementDetailTitle), kListStatementDetail, session, parent) {
  sessionChanged();
}

void StatementDetailWindow::sessionChanged() {
  const Session& s = *session_;
  if (!s.loaded) {
    // Rows are cleared only on the first change after unloading; resetting shown_ forces a refill
    // once data is loaded again.
    if (loaded_) clearRows();
    loaded_ = false;
    shown_ = nullptr;
    return;
  }
  const int i = s.currentStock;
  if (i < 0 || i >= s.store.stockCount) return;
  const StockRecord* stock = &s.store.stocks[i];
  // Refills only when the stock or the statements date differs from what is shown.
  if (loaded_ && stock == shown_ && statements_ == s.statements.date) return;
  loaded_ = true;
  shown_ = stock;
  statements_ = s.statements.date;
  refill([&] { fillStatementDetail(&table_, ListSource{&s.store, &s.statements, nullptr}, i); });
  setWindowTitle(toQString16(statementDetailTitle(stock)));
  setStatus(toQString16(statementsDateCaption(s.statements.date)));
}

QMenu* StatementDetailWindow::makePopup() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("CONSOLIDATE_OWN_LIST_POPUP"));
  menu->addAction(QStringLiteral("選択行をクリップボードへコピー(&C)"))->setData(250);
  menu->addAction(QStringLiteral("すべて選択(&A)\tCtrl+A"))->setData(251);
  return menu;
}

}  // namespace candora::app
