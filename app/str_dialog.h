// "STR_DLG" (文字): the text of a new drawing text, at most 63 characters.
#pragma once

#include <QDialog>

class QLineEdit;

namespace candora::app {

class StrDialog final : public QDialog {
  Q_OBJECT
 public:
  StrDialog(const QString& text, QWidget* parent);
  // The text as accepted; as given when the dialog was cancelled.
  QString text() const { return text_; }
  QLineEdit* edit() const { return edit_; }

 private:
  QString text_;
  QLineEdit* edit_;
};

}  // namespace candora::app
