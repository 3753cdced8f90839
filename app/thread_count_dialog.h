// "INET_THREAD_DLG" (読込みスレッド数の設定): the download thread count.
#pragma once

#include <QDialog>

class QButtonGroup;

namespace candora::app {

class ThreadCountDialog final : public QDialog {
  Q_OBJECT
 public:
  ThreadCountDialog(int current, QWidget* parent);
  // The chosen count; the current one when nothing is selected.
  int threads() const;

 private:
  int current_;
  QButtonGroup* group_;
};

}  // namespace candora::app
