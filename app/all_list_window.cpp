#include "app/all_list_window.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "app/stock_table_model.h"

namespace candora::app {

AllListWindow::AllListWindow(Session* session, QWidget* parent)
    : ChildWindow("mychild1", QStringLiteral("全銘柄一覧"), session, parent) {
  model_ = new StockTableModel(session, this);
  view_ = new QTableView(this);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(20);
  view_->horizontalHeader()->setStretchLastSection(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  connect(view_, &QTableView::activated, this, [this](const QModelIndex& i) { Q_EMIT stockChosen(i.row()); });
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& i) { Q_EMIT stockChosen(i.row()); });
}

void AllListWindow::sessionChanged() { model_->reload(); }

}  // namespace candora::app
