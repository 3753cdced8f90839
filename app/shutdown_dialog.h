// "ShutDownDlg" (終了時の動作設定): shown while an unattended load runs, so
// that a person at the machine can change or cancel the planned action.
#pragma once

#include <QDialog>

class QButtonGroup;

namespace candora::app {

class ShutdownDialog final : public QDialog {
  Q_OBJECT
 public:
  ShutdownDialog(int planned, QWidget* parent);
  // The checked button's value: 1 power off, 2 standby, 4 neither.
  int choice() const;
  void choose(int value);

 private:
  QButtonGroup* group_;
};

}  // namespace candora::app
