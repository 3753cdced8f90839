/*
 * Builds the favorites dialog with two lists that both start as the given favorites: the left
 * shows the current ones, the right those to keep. Add copies the left's current row to the right
 * unless an exact match is already there, and Remove deletes the right's current row. kept() maps
 * the right list back onto the original strings, keeping their old order.
 */
#include "app/favorites_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/qt_messages.h"

namespace candora::app {

FavoritesDialog::FavoritesDialog(const std::vector<std::u16string>& favorites, QWidget* parent)
    : QDialog(parent), old_(favorites) {
  setObjectName(QStringLiteral("FAVORITES_LIST_DLG"));
  setWindowTitle(QStringLiteral("お気に入りの整理"));
  current_ = new QListWidget(this);
  keep_ = new QListWidget(this);
  for (const auto& f : favorites) {
    current_->addItem(toQString(f));
    keep_->addItem(toQString(f));
  }
  auto* addButton = new QPushButton(QStringLiteral("追加(&A)"), this);
  auto* removeButton = new QPushButton(QStringLiteral("削除(&D)"), this);
  connect(addButton, &QPushButton::clicked, this, &FavoritesDialog::add);
  connect(removeButton, &QPushButton::clicked, this, &FavoritesDialog::remove);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("現在のお気に入り(&1)"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("整理後のお気に入り(&2)"), this), 0, 2);
  grid->addWidget(current_, 1, 0, 2, 1);
  grid->addWidget(addButton, 1, 1);
  grid->addWidget(removeButton, 2, 1);
  grid->addWidget(keep_, 1, 2, 2, 1);
  grid->addWidget(buttons, 3, 0, 1, 3);
}

void FavoritesDialog::add() {
  QListWidgetItem* item = current_->currentItem();
  if (!item) return;
  // The exact-match check keeps the right list free of duplicates.
  if (keep_->findItems(item->text(), Qt::MatchExactly).isEmpty()) keep_->addItem(item->text());
}

// With no current row, takeItem(-1) returns null, and deleting null does nothing.
void FavoritesDialog::remove() { delete keep_->takeItem(keep_->currentRow()); }

// Each old favorite is kept when any kept row begins with its text, ignoring case, so old "Abc" is
// kept by a row "abcd". The break adds each old favorite at most once, and rows matching no old
// favorite are not returned.
std::vector<std::u16string> FavoritesDialog::kept() const {
  std::vector<std::u16string> out;
  for (const auto& f : old_) {
    const QString text = toQString(f);
    for (int i = 0; i < keep_->count(); ++i)
      if (keep_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
        out.push_back(f);
        break;
      }
  }
  return out;
}

}  // namespace candora::app
