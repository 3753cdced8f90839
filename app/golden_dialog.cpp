/*
 * Builds the golden-cross dialog with a range box for the days since the signal above a row of
 * numbered check boxes, one per signal kind, whose ids start at 1600. writeBack copies the range
 * and each box's state back as 1 or 0.
 */
#include "app/golden_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "app/range_dialog.h"

namespace candora::app {

GoldenDialog::GoldenDialog(const QString& resourceName, const QString& title, const NamiGoldenFields& fields,
                           QWidget* parent)
    : QDialog(parent) {
  setObjectName(resourceName);
  setWindowTitle(title);
  box_ = new RangeFieldsBox(fields.range, QStringLiteral("条件が成立してからの日数"), this);
  auto* kinds = new QHBoxLayout;
  for (int k = 0; k < kSignalKinds; ++k) {
    // A label such as "1(&1)" gives each box Alt+digit as its shortcut.
    kinds_[k] = new QCheckBox(QStringLiteral("%1(&%1)").arg(k + 1), this);
    kinds_[k]->setObjectName(QString::number(1600 + k));
    // Any nonzero kind value counts as checked.
    kinds_[k]->setChecked(fields.kinds[k] != 0);
    kinds->addWidget(kinds_[k]);
  }
  kinds->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box_);
  layout->addLayout(kinds);
  layout->addWidget(okCancelRow(this));
}

void GoldenDialog::writeBack(NamiGoldenFields* fields) const {
  box_->writeBack(&fields->range);
  for (int k = 0; k < kSignalKinds; ++k) fields->kinds[k] = kinds_[k]->isChecked() ? 1 : 0;
}

}  // namespace candora::app
