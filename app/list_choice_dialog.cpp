/*
 * Builds the list-condition dialog around the plug-in's NamiListChoice. The candidates list is
 * filled once from the choice, and the chosen list is redrawn from the choice after each add or
 * remove the choice accepts. Add, Remove and a double-click on a candidate pass the current row
 * index straight to the choice, so the list rows must stay in the choice's own order. writeBack
 * stores only the enable check box. Without a choice, both lists stay empty and the buttons do
 * nothing.
 */
#include "app/list_choice_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/dialog_buttons.h"
#include "app/nami_dialog_host.h"
#include "app/range_dialog.h"

namespace candora::app {

ListChoiceDialog::ListChoiceDialog(const QString& resourceName, const QString& title,
                                   const NamiListFields& fields, QWidget* parent)
    : QDialog(parent), choice_(fields.choice) {
  setObjectName(resourceName);
  setWindowTitle(title);
  enabled_ = new QCheckBox(QStringLiteral("条件を有効にする(&E)"), this);
  enabled_->setObjectName(QStringLiteral("1400"));
  enabled_->setChecked(fields.enabled != 0);
  candidates_ = new QListWidget(this);
  candidates_->setObjectName(QStringLiteral("1500"));
  chosen_ = new QListWidget(this);
  chosen_->setObjectName(QStringLiteral("1502"));
  if (choice_)
    for (int32_t i = 0; i < choice_->candidateCount(); ++i) candidates_->addItem(unitsText(choice_->candidate(i)));
  showChosen();

  auto* addButton = new QPushButton(QStringLiteral("追加(&A)"), this);
  addButton->setObjectName(QStringLiteral("1501"));
  auto* removeButton = new QPushButton(QStringLiteral("削除(&D)"), this);
  removeButton->setObjectName(QStringLiteral("1503"));
  connect(addButton, &QPushButton::clicked, this, &ListChoiceDialog::add);
  connect(removeButton, &QPushButton::clicked, this, &ListChoiceDialog::remove);
  // A double-click uses the current row, just as the Add button does.
  connect(candidates_, &QListWidget::itemDoubleClicked, this, &ListChoiceDialog::add);

  auto* candidateLabel = new QLabel(QStringLiteral("選択候補一覧(&1)"), this);
  // The buddies let &1 and &2 move focus to their lists.
  candidateLabel->setBuddy(candidates_);
  auto* chosenLabel = new QLabel(QStringLiteral("選択された文字列(&2)"), this);
  chosenLabel->setBuddy(chosen_);
  auto* grid = new QGridLayout(this);
  grid->addWidget(enabled_, 0, 0, 1, 3);
  grid->addWidget(candidateLabel, 1, 0);
  grid->addWidget(chosenLabel, 1, 2);
  grid->addWidget(candidates_, 2, 0, 2, 1);
  grid->addWidget(addButton, 2, 1, Qt::AlignBottom);
  grid->addWidget(removeButton, 3, 1, Qt::AlignTop);
  grid->addWidget(chosen_, 2, 2, 2, 1);
  grid->addWidget(okCancelRow(this), 4, 0, 1, 3);
}

void ListChoiceDialog::showChosen() {
  // A full refill keeps the rows in the choice's order, so remove's row index matches the
  // choice's.
  chosen_->clear();
  if (!choice_) return;
  for (int32_t i = 0; i < choice_->chosenCount(); ++i) chosen_->addItem(unitsText(choice_->chosen(i)));
}

void ListChoiceDialog::add() {
  const int row = candidates_->currentRow();
  if (!choice_ || row < 0) return;
  // The list is redrawn only when the choice reports a change.
  if (choice_->add(row)) showChosen();
}

void ListChoiceDialog::remove() {
  const int row = chosen_->currentRow();
  if (!choice_ || row < 0) return;
  if (choice_->remove(row)) showChosen();
}

// The list itself already lives in the choice, so only the check box is stored.
void ListChoiceDialog::writeBack(NamiListFields* fields) const { fields->enabled = enabled_->isChecked() ? 1 : 0; }

}  // namespace candora::app
