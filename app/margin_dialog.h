// "MARGIN_SET_DLG" (余白設定): the print margins in millimetres beside the
// least margin the printer allows, the page and printable sizes, and the
// font size, line width and day width of the printout. Each control's
// objectName is its control id (margins "2800" left, "2801" right, "2802"
// top, "2803" bottom; "3005" line width, "3006" font size, "3007" day width;
// "1" OK, "2" cancel).
#pragma once

#include <QDialog>

#include "app/chart_print.h"

class QLineEdit;

namespace candora::app {

class MarginDialog final : public QDialog {
  Q_OBJECT
 public:
  MarginDialog(PrintSettings* settings, const PrinterFacts& facts, Messages* messages, QWidget* parent = nullptr);

 public Q_SLOTS:
  // OK: margins that do not fit the page are refused with a message and the
  // dialog stays open; otherwise the settings and their printer pixels are
  // stored.
  void accept() override;

 private:
  PrintSettings* settings_;
  PrinterFacts facts_;
  MarginLimits limits_;
  Messages* messages_;
  QLineEdit* margins_[4];  // by MarginSide
  QLineEdit* font_;
  QLineEdit* line_;
  QLineEdit* day_;
};

}  // namespace candora::app
