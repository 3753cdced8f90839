/*
 * Builds one check box per simulation flag, each tied to options->flag so that a toggle writes
 * straight into the caller's SimOptions. A box is disabled where simOptionAvailable says the flag
 * cannot be used. The boxes sit on a grid, with OK and Cancel on the last row.
 */
#include "app/sim_options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

namespace candora::app {

SimOptionsDialog::SimOptionsDialog(SimOptions* options, const ConditionSets& sets, const PluginHost* plugins,
                                   QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("SIM_DLG"));
  setWindowTitle(QString::fromUtf16(kSimOptionsTitle));
  auto* grid = new QGridLayout(this);
  for (int flag = 0; flag < kSimFlags; ++flag) {
    auto* b = new QCheckBox(QString::fromUtf16(kSimOptionLabels[flag]), this);
    b->setChecked(options->flag[flag]);
    b->setEnabled(simOptionAvailable(sets, plugins, flag));
    // The write happens on each toggle, so Cancel leaves every change already made in place.
    connect(b, &QCheckBox::toggled, this, [options, flag](bool on) { options->flag[flag] = on; });
    boxes_[flag] = b;
    // Buy sets left, sell sets right, the trade price below.
    if (flag < kSets)
      grid->addWidget(b, flag % 5, flag / 5);
    else
      grid->addWidget(b, 5, 0, 1, 2);
  }
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK(&O)"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("キャンセル(&C)"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, 6, 0, 1, 2);
}

}  // namespace candora::app
