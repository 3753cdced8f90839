/*
 * Lists the host's plug-in libraries as rows from selectionRows, with a check mark on the file
 * column. The selection state lives in rows_. The table only shows it until accept copies the
 * checks back and hands rows_ to applySelection. A click on a row's option link runs the plug-in's
 * own option dialog through a QtDialogHost, then redraws that cell.
 */
#include "app/plugin_select_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/nami_dialog_host.h"
#include "app/qt_messages.h"

namespace candora::app {
namespace {

enum Column { kFile, kLines, kOption };

QTableWidgetItem* cell(const std::u16string& text) {
  auto* item = new QTableWidgetItem(toQString(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

PluginSelectDialog::PluginSelectDialog(PluginHost* host, QWidget* parent)
    : QDialog(parent), host_(host), rows_(selectionRows(host)) {
  setObjectName(QStringLiteral("EXT_DLL_SELECT_DLG"));
  setWindowTitle(QStringLiteral("拡張指標DLLの選択"));
  setSizeGripEnabled(true);

  // Three columns, matching the file, lines and option entries of Column.
  list_ = new QTableWidget(static_cast<int>(rows_.size()), 3, this);
  list_->setObjectName(QStringLiteral("1730"));
  list_->setHorizontalHeaderLabels({QStringLiteral("ファイル"), QStringLiteral("指標"), QStringLiteral("オプション")});
  list_->setColumnWidth(kFile, 80);
  list_->setColumnWidth(kLines, 240);
  list_->setColumnWidth(kOption, 240);
  list_->verticalHeader()->hide();
  list_->setShowGrid(true);
  list_->setWordWrap(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->horizontalHeader()->setHighlightSections(false);
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const PluginSelectionRow& row = rows_[r];
    QTableWidgetItem* file = cell(row.file);
    file->setFlags(file->flags() | Qt::ItemIsUserCheckable);
    file->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
    list_->setItem(r, kFile, file);
    list_->setItem(r, kLines, cell(row.lines));
    // The option cell starts empty; showOption fills its text and styles it as a link when the row
    // has an option.
    list_->setItem(r, kOption, cell(std::u16string()));
    showOption(r);
  }
  connect(list_, &QTableWidget::cellClicked, this, &PluginSelectDialog::clickCell);

  auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &PluginSelectDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("次回起動後に有効になります。"), this));
  bottom->addStretch();
  bottom->addWidget(ok);
  // The list takes every resize; the OK row keeps its place at the bottom.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);
  resize(600, 300);
}

// An option is drawn as a link: blue, underlined, 11 pixels high.
void PluginSelectDialog::showOption(int r) {
  QTableWidgetItem* item = list_->item(r, kOption);
  const PluginSelectionRow& row = rows_[r];
  item->setText(toQString(row.option));
  if (!row.hasOption) return;
  QFont font = list_->font();
  font.setPixelSize(11);
  font.setUnderline(true);
  item->setFont(font);
  item->setForeground(QColor(Qt::blue));
}

// Only the link edits the option: a click that checks or selects the row
// must not open the plug-in's dialog.
void PluginSelectDialog::clickCell(int row, int column) {
  // Clicks on the file or lines columns and outside the rows are ignored.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column != kOption) return;
  if (!rows_[row].hasOption) return;
  // Any dialog the plug-in opens through owner has this dialog as its parent. owner lives only for
  // this call.
  QtDialogHost owner(this);
  editRowOption(&rows_[row], &owner);
  // editRowOption may have changed row.option, so the cell is refreshed.
  showOption(row);
}

void PluginSelectDialog::accept() {
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
    rows_[r].checked = list_->item(r, kFile)->checkState() == Qt::Checked;
  applySelection(host_, rows_);
  QDialog::accept();
}

int showPluginSelection(PluginHost* host, QWidget* parent) {
  PluginSelectDialog d(host, parent);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace candora::app
