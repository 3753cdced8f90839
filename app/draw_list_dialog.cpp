/*
 * Lists the stocks in drawn_stocks as "code:name" rows, and the figures of the chosen one.
 * chosenStock reads the code back from the row text and looks it up in drawn_stocks again;
 * chooseRow and deleteChosen both go through it. Deleting marks the store unsaved, removes the row
 * without the list reporting a row change, and emits drawingsDeleted so the chart repaints.
 */
#include "app/draw_list_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/qt_messages.h"
#include "chart/drawing_objects.h"
#include "store/ptr_list.h"

namespace candora::app {

DrawListDialog::DrawListDialog(PriceStore* store, QWidget* parent) : QDialog(parent), store_(store) {
  setObjectName(QStringLiteral("CHAT_DRAW_LIST_DLG"));
  setWindowTitle(QStringLiteral("図形が描画されている銘柄"));
  stocks_ = new QListWidget(this);
  stocks_->setObjectName(QStringLiteral("2900"));
  figures_ = new QListWidget(this);
  figures_->setObjectName(QStringLiteral("2901"));
  for (const PtrNode* n = drawn_stocks.head; n; n = n->next) {
    const auto* s = static_cast<const StockRecord*>(n->data);
    stocks_->addItem(QStringLiteral("%1:%2").arg(s->code).arg(toQString(std::u16string(stockName(s)))));
  }
  connect(stocks_, &QListWidget::currentRowChanged, this, &DrawListDialog::chooseRow);
  delete_ = new QPushButton(QStringLiteral("図形削除(&D)"), this);
  delete_->setObjectName(QStringLiteral("2902"));
  connect(delete_, &QPushButton::clicked, this, &DrawListDialog::deleteChosen);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("銘柄一覧"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("図形"), this), 0, 1);
  grid->addWidget(stocks_, 1, 0);
  grid->addWidget(figures_, 1, 1);
  grid->addWidget(delete_, 2, 0, Qt::AlignLeft);
  grid->addWidget(ok, 2, 1, Qt::AlignRight);
  resize(560, 320);
}

StockRecord* DrawListDialog::chosenStock() const {
  const QListWidgetItem* item = stocks_->currentItem();
  if (!item) return nullptr;
  // The line starts with the stock's code.
  const int32_t code = item->text().section(QLatin1Char(':'), 0, 0).toInt();
  for (const PtrNode* n = drawn_stocks.head; n; n = n->next) {
    auto* s = static_cast<StockRecord*>(n->data);
    // The first stock with that code wins.
    if (s->code == code) return s;
  }
  return nullptr;
}

void DrawListDialog::chooseRow(int) {
  figures_->clear();
  const StockRecord* s = chosenStock();
  if (!s) return;
  // One row per figure, showing its describe() text.
  for (const PtrNode* n = s->drawings.head; n; n = n->next)
    figures_->addItem(toQString(static_cast<const DOT*>(n->data)->describe()));
}

void DrawListDialog::deleteChosen() {
  StockRecord* s = chosenStock();
  if (!s) return;
  deleteStockDrawings(s);
  store_->unsaved = 1;
  // The blocker keeps takeItem and setCurrentRow(-1) from calling chooseRow, so the figure list is
  // cleared by hand below.
  const QSignalBlocker block(stocks_);
  // takeItem hands the item over, so it is deleted here.
  delete stocks_->takeItem(stocks_->currentRow());
  stocks_->setCurrentRow(-1);
  figures_->clear();
  Q_EMIT drawingsDeleted();
}

}  // namespace candora::app
