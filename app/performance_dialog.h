// "INFO3_DLG" (パフォーマンス): the load's times, per indicator step and per
// plug-in line.
#pragma once

#include <QDialog>

#include "session/session.h"

class QTreeWidget;

namespace candora::app {

class PerformanceDialog final : public QDialog {
  Q_OBJECT
 public:
  PerformanceDialog(const Session& s, QWidget* parent);
  QTreeWidget* table() const { return table_; }

 private:
  QTreeWidget* table_;
};

}  // namespace candora::app
