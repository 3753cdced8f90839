/*
 * Shows a NamiListChoice as two list widgets, candidates on the left and chosen strings on the
 * right, and edits it only through the choice's add and remove. The choice is the only record:
 * refill rebuilds both widgets from it after every change the choice reports. ListEditorChoice
 * adapts a ListEditor to that interface. editListCondition builds an editor from a condition, runs
 * the dialog modally and writes the result back only on OK.
 */
#include "app/list_editor_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/qt_messages.h"

namespace candora::app {

ListEditorDialog::ListEditorDialog(const QString& name, const QString& title, NamiListChoice* choice, bool enabled,
                                   QWidget* parent)
    : QDialog(parent), choice_(choice) {
  setObjectName(name);
  setWindowTitle(title);
  // The box starts from enabled and is only read back through isConditionEnabled; ticking it
  // changes nothing in the choice.
  enabled_ = new QCheckBox(QStringLiteral("条件を有効にする(&E)"), this);
  enabled_->setChecked(enabled);
  candidates_ = new QListWidget(this);
  chosen_ = new QListWidget(this);
  candidates_->setObjectName(QStringLiteral("candidates"));
  chosen_->setObjectName(QStringLiteral("chosen"));
  auto* candidateLabel = new QLabel(QStringLiteral("選択候補一覧(&1)"), this);
  auto* chosenLabel = new QLabel(QStringLiteral("選択された文字列(&2)"), this);
  // The buddies let the &1 and &2 mnemonics move focus to the two lists.
  candidateLabel->setBuddy(candidates_);
  chosenLabel->setBuddy(chosen_);
  auto* addButton = new QPushButton(QStringLiteral(">>(&A)"), this);
  auto* removeButton = new QPushButton(QStringLiteral("削除(&D)"), this);
  // currentRow is -1 when no row is current; add and remove drop such rows, so a click with
  // nothing selected does nothing.
  connect(addButton, &QPushButton::clicked, this, [this] { add(candidates_->currentRow()); });
  connect(removeButton, &QPushButton::clicked, this, [this] { remove(chosen_->currentRow()); });
  connect(candidates_, &QListWidget::itemDoubleClicked, this, [this] { add(candidates_->currentRow()); });
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK(&O)"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("キャンセル(&C)"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(addButton);
  middle->addWidget(removeButton);
  middle->addStretch();
  auto* grid = new QGridLayout(this);
  grid->addWidget(enabled_, 0, 0, 1, 3);
  grid->addWidget(candidateLabel, 1, 0);
  grid->addWidget(chosenLabel, 1, 2);
  grid->addWidget(candidates_, 2, 0);
  grid->addLayout(middle, 2, 1);
  grid->addWidget(chosen_, 2, 2);
  grid->addWidget(buttons, 3, 0, 1, 3);
  resize(460, 320);
  refill();
}

bool ListEditorDialog::isConditionEnabled() const { return enabled_->isChecked(); }

void ListEditorDialog::add(int candidate) {
  // Bounds come from the choice, not the widget, so no row index reaches choice_->add out of
  // range.
  if (candidate < 0 || candidate >= choice_->candidateCount()) return;
  // A zero return, whether refused or unchanged, leaves the widgets and their current rows as they
  // are.
  if (choice_->add(candidate)) refill();
}

void ListEditorDialog::remove(int chosen) {
  if (chosen < 0 || chosen >= choice_->chosenCount()) return;
  if (choice_->remove(chosen)) refill();
}

void ListEditorDialog::refill() {
  // clear() drops the current row, so the candidate list's row is saved and restored and repeated
  // >> clicks keep their place; the chosen list gets no current row back.
  const int keep = candidates_->currentRow();
  candidates_->clear();
  chosen_->clear();
  for (int k = 0; k < choice_->candidateCount(); ++k)
    candidates_->addItem(toQString(choice_->candidate(k) ? choice_->candidate(k) : u""));
  for (int k = 0; k < choice_->chosenCount(); ++k)
    chosen_->addItem(toQString(choice_->chosen(k) ? choice_->chosen(k) : u""));
  if (keep >= 0 && keep < candidates_->count()) candidates_->setCurrentRow(keep);
}

int32_t ListEditorChoice::add(int32_t candidate) {
  // Success is judged by size: a true from listEditorAdd that leaves chosen the same size returns
  // 0, and the dialog then skips refill.
  const size_t before = e_->chosen.size();
  std::u16string why;
  if (!listEditorAdd(e_, candidate, &why)) {
    // With no messages_ a refusal is silent; the dialog sees 0 either way.
    if (messages_) messages_->show(why, kCaptionWarning);
    return 0;
  }
  return e_->chosen.size() != before ? 1 : 0;
}

int32_t ListEditorChoice::remove(int32_t chosen) {
  const size_t before = e_->chosen.size();
  listEditorRemove(e_, chosen);
  return e_->chosen.size() != before ? 1 : 0;
}

bool editListCondition(EXTRA_STR_LIST* cond, int slot, Messages* messages, QWidget* parent) {
  // editor is a working copy, so *cond stays untouched until applyListEditor and Cancel leaves it
  // as it was.
  ListEditor editor = openListEditor(*cond, slot);
  ListEditorChoice choice(&editor, messages);
  ListEditorDialog d(QStringLiteral("COND_SET_STR_LIST_DLG"), toQString(kConditionDialogTitle), &choice,
                     editor.enabled, parent);
  if (d.exec() != QDialog::Accepted) return false;
  editor.enabled = d.isConditionEnabled();
  applyListEditor(editor, cond);
  return true;
}

}  // namespace candora::app
