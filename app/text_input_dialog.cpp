/*
 * A one-line text prompt whose object name and title come from the caller, with OK and Cancel
 * wired to accept and reject. text and setText pass straight through to the edit box, so a value
 * can be preset before exec and read after it.
 */
#include "app/text_input_dialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace candora::app {

TextInputDialog::TextInputDialog(const char* resource, const QString& title, QWidget* parent)
    : QDialog(parent) {
  // The resource name is read as Latin-1.
  setObjectName(QString::fromLatin1(resource));
  setWindowTitle(title);
  edit_ = new QLineEdit(this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
}

QString TextInputDialog::text() const { return edit_->text(); }
void TextInputDialog::setText(const QString& text) { edit_->setText(text); }

}  // namespace candora::app
