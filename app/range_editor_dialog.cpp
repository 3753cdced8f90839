/*
 * Builds the range editor from a RangeFields value and returns the current control state through
 * fields(). accept runs the optional check_ first, so OK closes the dialog only once the check has
 * taken the fields. editRangeCondition uses that check to store into the EXTRA_RANGE, which means
 * a true result comes after the store has succeeded.
 */
#include "app/range_editor_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/qt_messages.h"

namespace candora::app {

RangeEditorDialog::RangeEditorDialog(const QString& name, const QString& title, const RangeFields& f,
                                     QWidget* parent)
    : QDialog(parent) {
  setObjectName(name);
  setWindowTitle(title);
  enabled_ = new QCheckBox(QStringLiteral("条件を有効にする(&E)"), this);
  lowerOn_ = new QCheckBox(QStringLiteral("下限(&L)"), this);
  upperOn_ = new QCheckBox(QStringLiteral("上限(&U)"), this);
  lower_ = new QLineEdit(this);
  upper_ = new QLineEdit(this);
  lower_->setObjectName(QStringLiteral("lower"));
  upper_->setObjectName(QStringLiteral("upper"));
  enabled_->setChecked(f.enabled);
  lowerOn_->setChecked(f.lowerOn);
  upperOn_->setChecked(f.upperOn);
  lower_->setText(toQString(f.lower));
  upper_->setText(toQString(f.upper));
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK(&O)"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
  buttons->addButton(QStringLiteral("キャンセル(&C)"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &RangeEditorDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  boundsLabel_ = new QLabel(this);
  // The label stays hidden until setBoundsLabel gives it text, so a dialog without it shows no
  // empty row.
  boundsLabel_->hide();
  extra_ = new QHBoxLayout;
  auto* grid = new QGridLayout(this);
  grid->addWidget(enabled_, 0, 0, 1, 5);
  grid->addWidget(boundsLabel_, 1, 0, 1, 5);
  grid->addWidget(lowerOn_, 2, 0);
  grid->addWidget(lower_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("～"), this), 2, 2);
  grid->addWidget(upperOn_, 2, 3);
  grid->addWidget(upper_, 2, 4);
  // Row 3 stays empty unless a caller adds widgets to extraRow, as the golden-cross dialog does.
  grid->addLayout(extra_, 3, 0, 1, 5);
  grid->addWidget(buttons, 4, 0, 1, 5);
}

void RangeEditorDialog::setBoundsLabel(const QString& text) {
  boundsLabel_->setText(text);
  boundsLabel_->setVisible(!text.isEmpty());
}

RangeFields RangeEditorDialog::fields() const {
  return RangeFields{enabled_->isChecked(), lowerOn_->isChecked(), upperOn_->isChecked(),
                     fromQString(lower_->text()), fromQString(upper_->text())};
}

void RangeEditorDialog::accept() {
  // A refused check returns without closing; with no check set, OK always closes.
  if (check_ && !check_(fields())) return;
  QDialog::accept();
}

bool editRangeCondition(EXTRA_RANGE* r, Messages* messages, QWidget* parent) {
  RangeEditorDialog d(QStringLiteral("COND_SET_RANGE_DLG"), toQString(kConditionDialogTitle), rangeFieldsOf(*r),
                      parent);
  // The store happens inside the check. On refusal, why is shown only if messages is non-null, and
  // the dialog stays open either way.
  d.setCheck([r, messages](const RangeFields& f) {
    std::u16string why;
    if (applyRangeFields(f, r, &why)) return true;
    if (messages) messages->show(why, kCaptionWarning);
    return false;
  });
  return d.exec() == QDialog::Accepted;
}

}  // namespace candora::app
