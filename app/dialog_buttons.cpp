/*
 * Builds a right-aligned OK and Cancel row as a child of the dialog, which the caller places in
 * its own layout. Clicks go to the dialog's accept and reject, and the names "1" and "2" let the
 * buttons be found by name.
 */
#include "app/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace candora::app {

QWidget* okCancelRow(QDialog* dialog, const QString& okText, const QString& cancelText) {
  auto* row = new QWidget(dialog);
  auto* ok = new QPushButton(okText, row);
  auto* cancel = new QPushButton(cancelText, row);
  ok->setObjectName(QStringLiteral("1"));
  cancel->setObjectName(QStringLiteral("2"));
  // Enter in the dialog triggers OK.
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch();
  layout->addWidget(ok);
  layout->addWidget(cancel);
  return row;
}

}  // namespace candora::app
