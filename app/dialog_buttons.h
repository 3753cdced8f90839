// The OK and Cancel row under a dialog: right-aligned, OK the default,
// named "1" and "2" as the dialogs' own controls are, wired to the dialog's
// accept and reject (so a dialog that checks its fields in accept keeps
// doing so).
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace candora::app {

QWidget* okCancelRow(QDialog* dialog, const QString& okText = QStringLiteral("OK(&O)"),
                     const QString& cancelText = QStringLiteral("キャンセル(&C)"));

}  // namespace candora::app
