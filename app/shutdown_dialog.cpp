/*
 * Builds a modeless radio dialog whose button ids are the action values 1, 2 and 4. The
 * constructor checks the button for the planned power action, and choice reads back the checked
 * id.
 */
#include "app/shutdown_dialog.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/session.h"

namespace candora::app {

ShutdownDialog::ShutdownDialog(int planned, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ShutDownDlg"));
  setWindowTitle(QStringLiteral("終了時の動作設定"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  group_ = new QButtonGroup(this);
  static const struct { int value; const char* text; } kChoices[] = {
      {1, "自動シャットダウン"}, {2, "自動スタンバイ"}, {4, "シャットダウンしない"}};
  for (const auto& c : kChoices) {
    auto* r = new QRadioButton(QString::fromUtf8(c.text), this);
    group_->addButton(r, c.value);
    layout->addWidget(r);
  }
  // Any planned value other than kPowerOff or kPowerStandby selects 4.
  choose(planned == kPowerOff ? 1 : planned == kPowerStandby ? 2 : 4);
}

// checkedId is -1 when nothing is checked, and that reads as 4.
int ShutdownDialog::choice() const { return group_->checkedId() > 0 ? group_->checkedId() : 4; }
void ShutdownDialog::choose(int value) {
  if (auto* b = group_->button(value)) b->setChecked(true);
}

}  // namespace candora::app
