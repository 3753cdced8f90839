/*
 * Edits a ChartOptions in place. The constructor builds one check box for each int option through
 * the group lambda, plus the simulation box and the lead-day edit. Each box's id, member pointer
 * and widget are kept in boxes_. accept() writes every box back through its member pointer, reads
 * the lead days and closes only when that value is not negative. "拡張指標(&E)" only emits
 * extendedRequested, and the caller connects it.
 */
#include "app/chart_options_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui.h"

namespace candora::app {

ChartOptionsDialog::ChartOptionsDialog(ChartOptions* options, Messages* messages, QWidget* parent)
    : QDialog(parent), options_(options), messages_(messages) {
  setObjectName(QStringLiteral("CHAT_OPT_DLG"));
  setWindowTitle(QStringLiteral("表示詳細設定"));
  auto* top = new QVBoxLayout(this);
  // Each item is a control id, a label and a pointer to an int member of ChartOptions. This lets
  // one loop both set the box from the options and record it for accept().
  auto group = [&](const char* title, std::initializer_list<std::tuple<int, const char*, int ChartOptions::*>> items) {
    auto* g = new QGroupBox(QString::fromUtf8(title), this);
    auto* row = new QHBoxLayout(g);
    for (const auto& [id, text, field] : items) {
      auto* box = new QCheckBox(QString::fromUtf8(text), g);
      box->setObjectName(QString::number(id));
      // Any nonzero option value shows as checked.
      box->setChecked(options->*field != 0);
      row->addWidget(box);
      boxes_.push_back({id, field, box});
    }
    top->addWidget(g);
    return g;
  };
  group("株価移動平均(&M)", {{1200, "5日", &ChartOptions::mv5}, {1201, "25日", &ChartOptions::mv25},
                             {1202, "75日", &ChartOptions::mv75}});
  group("出来高移動平均(&V)", {{1203, "5日", &ChartOptions::vmv5}, {1204, "25日", &ChartOptions::vmv25},
                               {1205, "75日", &ChartOptions::vmv75}});
  group("指標1(&1)", {{1206, "サイコロジカル", &ChartOptions::psyco12}, {1207, "RSI", &ChartOptions::rsi}});
  group("指標2(&2)", {{1211, "前日比", &ChartOptions::oneDay}});

  auto* sim = new QCheckBox(QStringLiteral("シミュレーション結果"), this);
  sim->setObjectName(QStringLiteral("1216"));
  sim->setChecked(options->simMarks != 0);
  boxes_.push_back({1216, &ChartOptions::simMarks, sim});
  top->addWidget(sim);

  auto* leadRow = new QHBoxLayout;
  leadRow->addWidget(new QLabel(QStringLiteral("先行日数"), this));
  leadDays_ = new QLineEdit(QString::asprintf("%i", options->leadDays), this);
  leadDays_->setObjectName(QStringLiteral("1212"));
  leadRow->addWidget(leadDays_);
  top->addLayout(leadRow);

  auto* buttons = new QHBoxLayout;
  auto* extended = new QPushButton(QStringLiteral("拡張指標(&E)"), this);
  extended->setObjectName(QStringLiteral("1217"));
  auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  cancel->setObjectName(QStringLiteral("2"));
  buttons->addWidget(extended);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  // Only a signal is emitted; what it opens depends on the connection made by the dialog's user.
  connect(extended, &QPushButton::clicked, this, &ChartOptionsDialog::extendedRequested);
  connect(ok, &QPushButton::clicked, this, &ChartOptionsDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &ChartOptionsDialog::reject);
}

void ChartOptionsDialog::accept() {
  // The boxes are written before the lead count is checked. A refused count therefore leaves the
  // new check states already in the options, and Cancel does not undo them.
  for (const Box& b : boxes_) options_->*b.field = b.box->isChecked() ? 1 : 0;
  // Text that is no number reads as 0, as an integer edit gives it.
  const int lead = leadDays_->text().trimmed().toInt();
  if (lead < 0) {
    // With no messages the refusal is silent, and the dialog still stays open.
    if (messages_) messages_->show(u"先行日数の値が不正です", kCaptionError);
    return;
  }
  options_->leadDays = lead;
  QDialog::accept();
}

}  // namespace candora::app
