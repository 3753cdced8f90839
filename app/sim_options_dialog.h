// "SIM_DLG" (シミュレーション条件設定): one box per simulation flag. Each
// click stores its flag at once; OK and Cancel only close. A set that is not
// active has its box disabled.
#pragma once

#include <QDialog>

#include "analysis/simulation.h"

class QCheckBox;

namespace candora::app {

class SimOptionsDialog final : public QDialog {
  Q_OBJECT
 public:
  SimOptionsDialog(SimOptions* options, const ConditionSets& sets, const PluginHost* plugins,
                   QWidget* parent = nullptr);
  QCheckBox* box(int flag) const { return boxes_[flag]; }

 private:
  QCheckBox* boxes_[kSimFlags];
};

}  // namespace candora::app
