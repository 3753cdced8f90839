/*
 * Shows a finished simulation in three tree tables: a per-set summary, the stocks with their
 * results and a per-set detail of the stock picked. rows_ holds pointers into summary->stocks, and
 * sorting reorders that vector and rebuilds the stock table, so a table row index is always an
 * index into rows_. A click or activation fills the detail. A right click also finds the stock in
 * the store by its code, emits stockChosen and runs the popup, handling copy and select-all itself
 * and passing other commands out through commandRequested.
 */
#include "app/sim_result_dialog.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "app/command_ids.h"
#include "app/qt_messages.h"
#include "app/sim_stock_window.h"

namespace candora::app {
namespace {

QTreeWidget* table(const std::vector<std::u16string>& titles, QWidget* parent) {
  auto* t = new QTreeWidget(parent);
  t->setRootIsDecorated(false);
  t->setAllColumnsShowFocus(true);
  QStringList labels;
  for (const std::u16string& s : titles) labels << toQString(s);
  t->setHeaderLabels(labels);
  // Column 1 is 96 pixels wide, column 2 is 72, and every other column is 60.
  for (int c = 0; c < labels.size(); ++c) t->setColumnWidth(c, c == 1 ? 96 : c == 2 ? 72 : 60);
  return t;
}

void setRow(QTreeWidgetItem* item, const std::vector<std::u16string>& cells) {
  for (size_t c = 0; c < cells.size(); ++c) item->setText(static_cast<int>(c), toQString(cells[c]));
}

}  // namespace

SimResultDialog::SimResultDialog(const SimSummary* summary, const PriceStore* store, Messages* messages,
                                 QWidget* parent)
    : QDialog(parent), summary_(summary), store_(store), messages_(messages) {
  setObjectName(QStringLiteral("ALL_SIM_DLG"));
  setWindowTitle(toQString(kSimResultTitle));
  setModal(false);
  summaryTable_ = table(simSummaryColumns(), this);
  stocks_ = table(simResultColumns(), this);
  // The detail table starts with four fixed columns, and pickRow adds one column per hit.
  detail_ = table({u"条件", u"回数", u"平均", u"日数"}, this);
  stocks_->header()->setSectionsClickable(true);
  stocks_->header()->setSortIndicatorShown(true);
  stocks_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  stocks_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The summary rows are built once here, one per set, and are never refreshed.
  for (int set = 0; set < kSets; ++set) setRow(new QTreeWidgetItem(summaryTable_), simSummaryRow(*summary_, set));
  // rows_ keeps the order of summary->stocks until the first sort.
  for (const auto& r : summary_->stocks) rows_.push_back(r.get());
  fillStocks();

  // Qt's own sorting is not turned on; a header click calls sortBy, which reorders rows_ and
  // refills the table.
  connect(stocks_->header(), &QHeaderView::sectionClicked, this, &SimResultDialog::sortBy);
  connect(stocks_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { pickRow(stocks_->indexOfTopLevelItem(item)); });
  connect(stocks_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { pickRow(stocks_->indexOfTopLevelItem(item)); });
  connect(stocks_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QTreeWidgetItem* item = stocks_->itemAt(at);
    if (!item) return;
    // The point is mapped from viewport to screen coordinates because the menu's exec takes a
    // global position.
    const QPoint global = stocks_->viewport()->mapToGlobal(at);
    chooseRow(stocks_->indexOfTopLevelItem(item), &global);
  });

  auto* summaryLabel = new QLabel(QStringLiteral("全銘柄シミュレーション結果(&A)"), this);
  auto* stocksLabel = new QLabel(QStringLiteral("シミュレーションされた銘柄(&L)"), this);
  auto* detailLabel = new QLabel(QStringLiteral("(&S)"), this);
  summaryLabel->setBuddy(summaryTable_);
  stocksLabel->setBuddy(stocks_);
  detailLabel->setBuddy(detail_);
  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("name"));
  auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* grid = new QGridLayout(this);
  grid->addWidget(summaryLabel, 0, 0, 1, 2);
  grid->addWidget(summaryTable_, 1, 0, 1, 3);
  grid->addWidget(stocksLabel, 2, 0, 1, 2);
  grid->addWidget(stocks_, 3, 0, 1, 3);
  grid->addWidget(detailLabel, 4, 0);
  grid->addWidget(name_, 4, 1);
  grid->addWidget(detail_, 5, 0, 1, 3);
  grid->addWidget(ok, 6, 2, Qt::AlignRight);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(3, 2);
  grid->setRowStretch(5, 1);
  resize(860, 620);
}

void SimResultDialog::fillStocks() {
  // clear deletes every item, so the selection is lost on each refill.
  stocks_->clear();
  QList<QTreeWidgetItem*> items;
  for (const SimStockResult* r : rows_) {
    auto* item = new QTreeWidgetItem;
    setRow(item, simResultRow(*r));
    items.push_back(item);
  }
  stocks_->addTopLevelItems(items);
}

const SimStockResult* SimResultDialog::resultAt(int row) const {
  // A row out of range, including -1 for an item not in the table, gives null.
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)] : nullptr;
}

void SimResultDialog::sortBy(int column) {
  sortSimResults(&rows_, &sort_, column);
  fillStocks();
  // sort_ keeps the column and direction between clicks. Direction 1 shows the ascending arrow,
  // and any other value shows descending.
  stocks_->header()->setSortIndicator(column, sort_.direction == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void SimResultDialog::pickRow(int row) {
  const SimStockResult* r = resultAt(row);
  if (!r) return;
  // A result with no stock record shows an empty name.
  name_->setText(r->stock ? toQString(std::u16string(stockName(r->stock))) : QString());
  detail_->clear();
  int most = 0;
  // most is the largest hit count over all sets. For example, hits of 3, 0 and 5 give five extra
  // columns titled 1 to 5 after the four fixed ones.
  for (int set = 0; set < kSets; ++set) most = std::max(most, r->hits[set]);
  QStringList titles{QStringLiteral("条件"), QStringLiteral("回数"), QStringLiteral("平均"), QStringLiteral("日数")};
  for (int k = 1; k <= most; ++k) titles << QString::number(k);
  detail_->setColumnCount(static_cast<int>(titles.size()));
  detail_->setHeaderLabels(titles);
  // Only the per-hit columns are widened.
  for (int c = 4; c < titles.size(); ++c) detail_->setColumnWidth(c, 120);
  for (int set = 0; set < kSets; ++set) setRow(new QTreeWidgetItem(detail_), simDetailRow(*r, set, summary_->span));
}

void SimResultDialog::chooseRow(int row, const QPoint* popupAt) {
  const SimStockResult* r = resultAt(row);
  if (!r) return;
  // The detail is filled before the code lookup, so it shows even when the stock is missing from
  // the store.
  pickRow(row);
  const int index = findStockByCode(store_, r->code);
  // A negative index means the code is not in the store. The warning shows only when messages_ is
  // set, and no stockChosen or popup follows.
  if (index < 0) {
    if (messages_) messages_->show(stockNotFoundText(r->code), kCaptionWarning);
    return;
  }
  Q_EMIT stockChosen(index);
  // Without a popup point the call ends after stockChosen, making the stock current with no menu.
  if (!popupAt) return;
  QMenu popup(this);
  popup.setObjectName(QStringLiteral("ALL_LIST_POPUP"));
  popup.addAction(QStringLiteral("選択行をクリップボードへコピー(&C)"))->setData(int(kCmdCopy));
  popup.addAction(QStringLiteral("すべて選択(&A)\tCtrl+A"))->setData(int(kCmdSelectAll));
  QMenu* web = popup.addMenu(QStringLiteral("YAHOO!(&Y)"));
  web->addAction(QStringLiteral("詳細情報(&S)"))->setData(int(kCmdQuotePage));
  web->addAction(QStringLiteral("企業情報(&K)"))->setData(int(kCmdProfilePage));
  web->addAction(QStringLiteral("多機能チャート(&T)"))->setData(int(kCmdChartPage));
  popup.addAction(QStringLiteral("お気に入りに登録(&A)"))->setData(int(kCmdAddFavorite));
  // exec blocks until the menu closes and returns null when it is dismissed without a choice.
  QAction* a = popup.exec(*popupAt);
  if (!a) return;
  const int id = a->data().toInt();
  // Copy and select-all act on the stock table here. Every other id, such as the web pages and the
  // favorite, goes to the frame.
  if (id == kCmdCopy)
    QGuiApplication::clipboard()->setText(selectedRowsText(stocks_));
  else if (id == kCmdSelectAll)
    stocks_->selectAll();
  else
    Q_EMIT commandRequested(id);
}

}  // namespace candora::app
