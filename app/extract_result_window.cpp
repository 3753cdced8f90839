/*
 * Shows screening hits as two-column text rows of code and name with a status line. A click or
 * activation on a row becomes stockChosen with that stock's current index. setHits fills the rows
 * from the loaded store's stock table, and sessionChanged empties the window once the session is
 * no longer loaded.
 */
#include "app/extract_result_window.h"

#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "analysis/screening.h"
#include "app/qt_messages.h"
#include "session/session.h"

namespace candora::app {

ExtractResultWindow::ExtractResultWindow(Session* session, QWidget* parent)
    : ChildWindow("mychild5", toQString(kExtractWindowTitle), session, parent) {
  view_ = new QTreeWidget(this);
  view_->setRootIsDecorated(false);
  view_->setAllColumnsShowFocus(true);
  view_->setHeaderLabels({QStringLiteral("code"), QStringLiteral("銘柄")});
  view_->setColumnWidth(0, 56);
  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(status_);
  // The row's stock, found again by code: the store may have been reloaded.
  auto choose = [this](QTreeWidgetItem* item) {
    if (!item || !session_->loaded) return;
    // A code no longer found in the store emits nothing.
    const int i = findStockByCode(&session_->store, item->text(0).toInt());
    if (i >= 0) Q_EMIT stockChosen(i);
  };
  connect(view_, &QTreeWidget::itemClicked, this, choose);
  connect(view_, &QTreeWidget::itemActivated, this, choose);
}

void ExtractResultWindow::setHits(int set, StoreTime date, const std::vector<int>& stocks) {
  setWindowTitle(toQString(extractListTitle(set, date)));
  view_->clear();
  // The rows are gathered first and added in one call.
  QList<QTreeWidgetItem*> rows;
  for (int i : stocks) {
    // Each index is used directly in the stock table, so stocks must hold valid indices of the
    // loaded store.
    const StockRecord* s = &session_->store.stocks[i];
    auto* row = new QTreeWidgetItem;
    row->setText(0, QString::number(s->code));
    row->setText(1, toQString(std::u16string(stockName(s))));
    rows.push_back(row);
  }
  view_->addTopLevelItems(rows);
  // The status text compares the hit count with the store's stock count.
  status_->showMessage(toQString(extractStatusText(static_cast<int>(stocks.size()), session_->store.stockCount)));
}

void ExtractResultWindow::sessionChanged() {
  // A loaded session keeps the rows as they are.
  if (session_->loaded) return;
  view_->clear();
  status_->clearMessage();
}

QString ExtractResultWindow::statusText() const { return status_->currentMessage(); }

}  // namespace candora::app
