/*
 * Dialog listing each stock of the store's split-stock list with its newest split date and split
 * count, and, for a clicked stock, all of its split entries. The left rows are built once in the
 * constructor from store->splitStocks. A click maps the row back to a stock by the code in column
 * 0 and rebuilds the right list from that stock's splits. store_ is kept as a pointer and read
 * again on each click.
 */
#include "app/split_list_dialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "app/qt_messages.h"
#include "store/ptr_list.h"
#include "store/records.h"

namespace candora::app {
namespace {

// Builds a flat list that selects whole rows; widths are applied by position, so columns beyond
// the widths list keep their default width.
QTreeWidget* listView(const QStringList& headers, const QList<int>& widths, QWidget* parent) {
  auto* v = new QTreeWidget(parent);
  v->setRootIsDecorated(false);
  v->setHeaderLabels(headers);
  for (int i = 0; i < widths.size(); ++i) v->setColumnWidth(i, widths[i]);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  return v;
}

QString dayText(const SplitEntry* e) {
  // An entry without a day shows an empty cell.
  if (!e->day) return QString();
  // No zero padding: year 2008, month 1, day 7 prints as 2008/1/7.
  return QString::asprintf("%i/%i/%i", e->day->year, e->day->month, e->day->day);
}

template <typename Fn>
void forEach(const PtrList& list, Fn fn) {
  // Follows next pointers until null, passing each node's untyped data to fn, which casts it.
  for (PtrNode* n = list.head; n; n = n->next) fn(n->data);
}

}  // namespace

SplitListDialog::SplitListDialog(const PriceStore* store, Messages* messages, QWidget* parent)
    : QDialog(parent), store_(store), messages_(messages) {
  setObjectName(QStringLiteral("SPLIT_LIST_DLG"));
  setWindowTitle(QStringLiteral("株併合分割情報"));
  stocks_ = listView({QStringLiteral("code"), QStringLiteral("銘柄"), QStringLiteral("日付"), QStringLiteral("回数")},
                     {48, 96, 80, 48}, this);
  entries_ = listView({QStringLiteral("日付"), QStringLiteral("分割比")}, {80, 160}, this);
  label_ = new QLabel(QStringLiteral("分割情報(&L)"), this);
  // A stock known only from split.csv has no entries: empty date, count 0.
  forEach(store->splitStocks, [this](void* item) {
    const auto* s = static_cast<const StockRecord*>(item);
    // The head of splits is shown as the newest entry, the same order chooseRow relies on.
    const auto* newest = s->splits.head ? static_cast<const SplitEntry*>(s->splits.head->data) : nullptr;
    auto* row = new QTreeWidgetItem(stocks_);
    row->setText(0, QString::number(s->code));
    row->setText(1, toQString(std::u16string(stockName(s))));
    row->setText(2, newest ? dayText(newest) : QString());
    row->setText(3, QString::number(s->splits.count));
  });
  connect(stocks_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { chooseRow(stocks_->indexOfTopLevelItem(item)); });
  auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("銘柄一覧(&N)"), this), 0, 0);
  grid->addWidget(label_, 0, 1);
  grid->addWidget(stocks_, 1, 0);
  grid->addWidget(entries_, 1, 1);
  grid->addWidget(ok, 2, 1, Qt::AlignRight);
  resize(640, 360);
}

void SplitListDialog::chooseRow(int row) {
  // A negative row, or one past the end of the list, gives no item and a warning instead of a
  // lookup.
  QTreeWidgetItem* item = row >= 0 ? stocks_->topLevelItem(row) : nullptr;
  if (!item) {
    messages_->show(u"アイテムのないところをクリックしても無効です", kCaptionWarning);
    return;
  }
  // The stock is found again by its code rather than by row position; if codes repeat, the first
  // match in splitStocks wins.
  const int32_t code = item->text(0).toInt();
  const StockRecord* stock = nullptr;
  forEach(store_->splitStocks, [&](void* p) {
    const auto* s = static_cast<const StockRecord*>(p);
    if (!stock && s->code == code) stock = s;
  });
  // A code not in the list leaves the label and entries unchanged.
  if (!stock) return;
  label_->setText(toQString(std::u16string(stockName(stock))));
  entries_->clear();
  // Newest first in the list, each inserted at the top: the oldest ends first.
  forEach(stock->splits, [this](void* p) {
    const auto* e = static_cast<const SplitEntry*>(p);
    auto* r = new QTreeWidgetItem;
    r->setText(0, dayText(e));
    // Both sides print with three decimals: before 1 and after 2 give "1.000 : 2.000".
    r->setText(1, QString::asprintf("前 : 後 = %.3f : %.3f", e->before, e->after));
    entries_->insertTopLevelItem(0, r);
  });
}

}  // namespace candora::app
