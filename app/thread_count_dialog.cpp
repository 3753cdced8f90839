/*
 * Dialog offering 1, 2, 4, 8 or 16 download threads as radio buttons, each button's group id being
 * its thread count. threads reads the checked id back, so callers get a count rather than a button
 * index.
 */
#include "app/thread_count_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace candora::app {

ThreadCountDialog::ThreadCountDialog(int current, QWidget* parent) : QDialog(parent), current_(current) {
  setObjectName(QStringLiteral("INET_THREAD_DLG"));
  setWindowTitle(QStringLiteral("読込みスレッド数の設定"));
  auto* layout = new QVBoxLayout(this);
  group_ = new QButtonGroup(this);
  static const struct { int n; const char* text; } kChoices[] = {
      {1, "1スレッド(&1)"}, {2, "2スレッド(&2)"}, {4, "4スレッド(&4)"}, {8, "8スレッド(&8)"}, {16, "16スレッド(&H)"}};
  for (const auto& c : kChoices) {
    auto* r = new QRadioButton(QString::fromUtf8(c.text), this);
    group_->addButton(r, c.n);
    // A current value other than the five choices leaves every button unchecked.
    r->setChecked(c.n == current);
    layout->addWidget(r);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

int ThreadCountDialog::threads() const {
  const int id = group_->checkedId();
  // checkedId is -1 when nothing is checked; for example, current 3 with no click returns 3.
  return id > 0 ? id : current_;
}

}  // namespace candora::app
