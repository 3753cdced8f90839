// "CHAT_OPT_DLG" (表示詳細設定): which average and indicator lines the charts
// draw, the simulation marks and the lead days. Each control's objectName is
// its control id ("1200" ... "1217", "1" OK, "2" cancel).
#pragma once

#include <QDialog>

#include "chart/chart_options.h"

class QCheckBox;
class QLineEdit;

namespace candora {
class Messages;
}

namespace candora::app {

class ChartOptionsDialog final : public QDialog {
  Q_OBJECT
 public:
  ChartOptionsDialog(ChartOptions* options, Messages* messages, QWidget* parent = nullptr);

 Q_SIGNALS:
  // "拡張指標(&E)": the plug-in lines' settings, "EXT_CHAT_OPT_DLG".
  void extendedRequested();

 public Q_SLOTS:
  // OK: the check boxes are taken over at once; a negative lead-day count
  // is refused and the dialog stays open.
  void accept() override;

 private:
  struct Box {
    int id;
    int ChartOptions::*field;
    QCheckBox* box;
  };
  ChartOptions* options_;
  Messages* messages_;
  std::vector<Box> boxes_;
  QLineEdit* leadDays_;
};

}  // namespace candora::app
