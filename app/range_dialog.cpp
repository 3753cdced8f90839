/*
 * Builds the five range controls over a plug-in's NamiRangeFields record. RangeFieldsBox reads the
 * record when built and writes it only through writeBack. RangeDialog is that box over an
 * OK/Cancel row. Its owner calls writeBack after an accepted exec.
 */
#include "app/range_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "app/nami_dialog_host.h"

namespace candora::app {
namespace {

QCheckBox* checkBox(const char* id, const QString& text, bool on, QWidget* parent) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(QString::fromLatin1(id));
  c->setChecked(on);
  return c;
}

QLineEdit* edit(const char* id, const char16_t* text, QWidget* parent) {
  // The record's buffer may lack its terminator; the control never holds more.
  char16_t units[kRangeEditChars + 1] = {};
  // units starts zeroed, so copying at most kRangeEditChars units always leaves a terminator at
  // the end.
  for (int i = 0; i < kRangeEditChars && text[i]; ++i) units[i] = text[i];
  auto* e = new QLineEdit(unitsText(units), parent);
  e->setObjectName(QString::fromLatin1(id));
  // Typing is capped at the same length the record's buffer can take back.
  e->setMaxLength(kRangeEditChars);
  return e;
}

}  // namespace

RangeFieldsBox::RangeFieldsBox(const NamiRangeFields& f, const QString& boundsCaption, QWidget* parent)
    : QWidget(parent) {
  enabled_ = checkBox("1400", QStringLiteral("条件を有効にする(&E)"), f.enabled != 0, this);
  useLower_ = checkBox("1404", QStringLiteral("下限(&L)"), f.useLower != 0, this);
  useUpper_ = checkBox("1401", QStringLiteral("上限(&U)"), f.useUpper != 0, this);
  lower_ = edit("1403", f.lower, this);
  upper_ = edit("1402", f.upper, this);

  auto* bounds = new QGridLayout;
  bounds->addWidget(useLower_, 0, 0);
  bounds->addWidget(lower_, 0, 1);
  bounds->addWidget(useUpper_, 1, 0);
  bounds->addWidget(upper_, 1, 1);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(enabled_);
  // With no caption, the bounds grid sits directly under the enable box; otherwise it goes inside
  // a group box titled with the caption.
  if (boundsCaption.isEmpty()) {
    column->addLayout(bounds);
  } else {
    auto* group = new QGroupBox(boundsCaption, this);
    group->setLayout(bounds);
    column->addWidget(group);
  }
}

void RangeFieldsBox::writeBack(NamiRangeFields* f) const {
  f->enabled = enabled_->isChecked() ? 1 : 0;
  f->useUpper = useUpper_->isChecked() ? 1 : 0;
  f->useLower = useLower_->isChecked() ? 1 : 0;
  // The size passed counts the terminator, one more than the edit's maximum length.
  copyUnits(upper_->text(), f->upper, kRangeEditChars + 1);
  copyUnits(lower_->text(), f->lower, kRangeEditChars + 1);
}

RangeDialog::RangeDialog(const QString& resourceName, const QString& title, const NamiRangeFields& fields,
                         QWidget* parent)
    : QDialog(parent) {
  setObjectName(resourceName);
  setWindowTitle(title);
  // The empty caption puts the bounds straight under the enable box.
  box_ = new RangeFieldsBox(fields, QString(), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box_);
  layout->addWidget(okCancelRow(this));
}

}  // namespace candora::app
