#include "app/series_window.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "session/session.h"

namespace candora::app {

SeriesWindow::SeriesWindow(Session* session, QWidget* parent)
    : ChildWindow("mychild3", QStringLiteral("時系列"), session, parent) {
  view_ = new QTreeWidget(this);
  view_->setRootIsDecorated(false);
  view_->setHeaderLabels({QStringLiteral("日付"), QStringLiteral("始値"), QStringLiteral("高値"),
                          QStringLiteral("安値"), QStringLiteral("終値"), QStringLiteral("出来高")});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

void SeriesWindow::sessionChanged() {
  view_->clear();
  const int i = session_->currentStock;
  if (!session_->loaded || i < 0 || i >= session_->store.stockCount) return;
  const StockRecord* s = &session_->store.stocks[i];
  QList<QTreeWidgetItem*> rows;
  for (int k = s->bar_count - 1; k >= 0; --k) {
    const DailyBar& b = s->bars[k];
    auto* r = new QTreeWidgetItem;
    if (b.day) r->setText(0, QString::asprintf("%i/%i/%i", b.day->year, b.day->month, b.day->day));
    r->setText(1, QString::number(b.open));
    r->setText(2, QString::number(b.high));
    r->setText(3, QString::number(b.low));
    r->setText(4, QString::number(b.close));
    r->setText(5, QString::number(b.volume));
    rows.push_back(r);
  }
  view_->addTopLevelItems(rows);
}

}  // namespace candora::app
