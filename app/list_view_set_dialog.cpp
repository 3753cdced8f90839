/*
 * Lists a window's column headers as checkable rows, each checked when its stored width is
 * nonzero, with two buttons that check or uncheck every row. Nothing is applied while the dialog
 * is open. After it closes, widths() turns the check states into a width vector built from the
 * stored widths.
 */
#include "app/list_view_set_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "lists/list_layout.h"

namespace candora::app {

ListViewSetDialog::ListViewSetDialog(const QStringList& headers, const std::vector<int>& widths, QWidget* parent)
    : QDialog(parent), stored_(widths) {
  setObjectName(QStringLiteral("VIEW_SET_DLG"));
  setWindowTitle(QStringLiteral("表示項目の設定"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("1900"));
  for (int i = 0; i < headers.size(); ++i) {
    auto* item = new QListWidgetItem(headers[i], list_);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // A header beyond the end of widths starts unchecked.
    item->setCheckState(i < static_cast<int>(widths.size()) && widths[i] != 0 ? Qt::Checked : Qt::Unchecked);
  }
  auto* all = new QPushButton(QStringLiteral("全表示(&D)"), this);
  all->setObjectName(QStringLiteral("1901"));
  auto* none = new QPushButton(QStringLiteral("全非表(&E)"), this);
  none->setObjectName(QStringLiteral("1902"));
  connect(all, &QPushButton::clicked, this, [this] { checkAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { checkAll(false); });
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("実行(&R)"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* side = new QVBoxLayout;
  side->addWidget(all);
  side->addWidget(none);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(list_);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  resize(320, 360);
}

void ListViewSetDialog::checkAll(bool on) {
  for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> ListViewSetDialog::widths() const {
  // Starting from the stored widths lets a column that stays checked keep its width.
  std::vector<int> out(stored_);
  // Pads with 0 when there are more rows than stored widths, and drops any extra widths.
  out.resize(list_->count(), 0);
  for (int i = 0; i < list_->count(); ++i) {
    // Unchecked rows become 0 (hidden), and checked rows whose stored width was 0 get
    // kShownAgainWidth. For example, stored {80,0,40} with every row checked gives
    // {80,kShownAgainWidth,40}.
    if (list_->item(i)->checkState() != Qt::Checked) out[i] = 0;
    else if (out[i] == 0) out[i] = kShownAgainWidth;
  }
  return out;
}

}  // namespace candora::app
