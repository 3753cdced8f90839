/*
 * Shows one simulation run as a table with one row per set, above a status bar naming the
 * simulated stock. The constructor builds the view, the status bar and a right-click menu, then
 * fills an empty run. fill rebuilds the headers, rows and status from a SimStockRun. command
 * handles the copy and select-all ids that the menu hands it. sessionChanged empties the table
 * only when the session is no longer loaded, so a shown run survives other session changes.
 */
#include "app/sim_stock_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/command_ids.h"
#include "app/qt_messages.h"
#include "session/session.h"

namespace candora::app {

// Walks the top-level items in view order, so copied rows keep the table's order rather than the
// order they were selected in; no selection gives an empty string.
QString selectedRowsText(const QTreeWidget* view) {
  QString out;
  for (int r = 0; r < view->topLevelItemCount(); ++r) {
    const QTreeWidgetItem* item = view->topLevelItem(r);
    if (!item->isSelected()) continue;
    QStringList cells;
    for (int c = 0; c < view->columnCount(); ++c) cells << item->text(c);
    // For example, a selected row with cells "a" and "b" adds "a,b\r\n".
    out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return out;
}

SimStockWindow::SimStockWindow(Session* session, QWidget* parent)
    : ChildWindow("mychild6", toQString(kSimStockWindowTitle), session, parent) {
  view_ = new QTreeWidget(this);
  view_->setRootIsDecorated(false);
  view_->setAllColumnsShowFocus(true);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(status_);
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click on empty space below the rows opens no menu.
    if (!view_->itemAt(at)) return;
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("CONSOLIDATE_OWN_LIST_POPUP"));
    popup.addAction(QStringLiteral("選択行をクリップボードへコピー(&C)"))->setData(int(kCmdCopy));
    popup.addAction(QStringLiteral("すべて選択(&A)\tCtrl+A"))->setData(int(kCmdSelectAll));
    // The chosen action's stored id is passed to command, so the menu and other callers share one
    // handler; closing the menu without a choice does nothing.
    if (QAction* a = popup.exec(view_->viewport()->mapToGlobal(at))) command(a->data().toInt());
  });
  // Filling an empty run at once gives the view its headers and kSets rows before any run exists.
  fill(SimStockRun{});
}

void SimStockWindow::fill(const SimStockRun& run) {
  // Clearing first means a refill never appends to the previous run's rows.
  view_->clear();
  QStringList titles;
  for (const std::u16string& t : simStockColumns(run)) titles << toQString(t);
  view_->setColumnCount(static_cast<int>(titles.size()));
  view_->setHeaderLabels(titles);
  // The first four columns are 56 pixels wide and the rest 120.
  for (int c = 0; c < titles.size(); ++c) view_->setColumnWidth(c, c < 4 ? 56 : 120);
  for (int set = 0; set < kSets; ++set) {
    auto* row = new QTreeWidgetItem(view_);
    const std::vector<std::u16string> cells = simStockRow(run, set);
    for (size_t c = 0; c < cells.size(); ++c) row->setText(static_cast<int>(c), toQString(cells[c]));
  }
  // The index is checked against stockCount, so a default run or an out-of-range index clears the
  // status instead of reading the stock table.
  if (run.stockIndex >= 0 && run.stockIndex < session_->store.stockCount) {
    const StockRecord* s = &session_->store.stocks[run.stockIndex];
    status_->showMessage(QString::number(s->code) + toQString(std::u16string(stockName(s))));
  } else {
    status_->clearMessage();
  }
}

bool SimStockWindow::command(int id) {
  if (id == kCmdSelectAll) {
    view_->selectAll();
    status_->showMessage(QStringLiteral("すべて選択"));
    return true;
  }
  if (id == kCmdCopy) {
    QGuiApplication::clipboard()->setText(selectedRowsText(view_));
    return true;
  }
  // Any other id returns false, leaving it to the caller.
  return false;
}

void SimStockWindow::sessionChanged() {
  if (!session_->loaded) fill(SimStockRun{});
}

}  // namespace candora::app
