/*
 * Dialog editing one line of text for a drawing, with OK and Cancel. The edit box limits input to
 * kTextDialogChars, and OK copies the text into text_ before accepting.
 */
#include "app/str_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/drawing_session.h"

namespace candora::app {

StrDialog::StrDialog(const QString& text, QWidget* parent) : QDialog(parent), text_(text) {
  setObjectName(QStringLiteral("STR_DLG"));
  setWindowTitle(QStringLiteral("文字"));
  edit_ = new QLineEdit(text, this);
  edit_->setObjectName(QStringLiteral("1100"));
  edit_->setMaxLength(kTextDialogChars);
  auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
  // OK is the default button, so Enter in the edit box accepts.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  connect(ok, &QPushButton::clicked, this, [this] {
    // left caps the stored text at the same limit the edit box uses.
    text_ = edit_->text().left(kTextDialogChars);
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addLayout(buttons);
}

}  // namespace candora::app
