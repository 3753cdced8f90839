// "CODE_DLG" (株コード入力) and "NAME_DLG" (株名称入力): one edit box and
// OK/Cancel; the resource name and title tell them apart.
#pragma once

#include <QDialog>

class QLineEdit;

namespace candora::app {

class TextInputDialog final : public QDialog {
  Q_OBJECT
 public:
  TextInputDialog(const char* resource, const QString& title, QWidget* parent);
  QString text() const;
  void setText(const QString& text);

 private:
  QLineEdit* edit_;
};

}  // namespace candora::app
