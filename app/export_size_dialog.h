// "META_SIZE_DLG" (メタファイルサイズ設定): the exported picture's width,
// height and resolution in pixels and dots per inch, with the size in
// millimetres beside them, and its line width, font size and day width in
// millimetres. Each control's objectName is its control id ("3000" ...
// "3007", "1" OK, "2" cancel).
#pragma once

#include <QDialog>

#include "app/chart_export.h"

class QLabel;
class QLineEdit;

namespace candora::app {

class ExportSizeDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit ExportSizeDialog(ExportSettings* settings, QWidget* parent = nullptr);

 public Q_SLOTS:
  // OK stores all six values; their check is the command's.
  void accept() override;

 private Q_SLOTS:
  void showMillimetres();

 private:
  QLineEdit* edit(int id, const QString& text);
  ExportSettings* settings_;
  QLineEdit* width_;
  QLineEdit* height_;
  QLineEdit* dpi_;
  QLineEdit* line_;
  QLineEdit* font_;
  QLineEdit* day_;
  QLabel* widthMm_;
  QLabel* heightMm_;
};

}  // namespace candora::app
