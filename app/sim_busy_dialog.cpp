/*
 * Shows an application-modal progress dialog that the whole-market run drives through the Progress
 * interface. open resets the counter, bar and cancel button, shows the dialog and flushes events
 * before emitting started. setTotal sets the range and step advances the bar, while pump lets
 * queued events, the cancel click among them, run while the caller waits.
 */
#include "app/sim_busy_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_messages.h"

namespace candora::app {

SimBusyDialog::SimBusyDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ALL_SIM_BUSY_DLG"));
  setWindowModality(Qt::ApplicationModal);
  text_ = new QLabel(this);
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  cancel_ = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancel();
    // Disabling the button keeps a second click from calling cancel again until open enables it.
    cancel_->setEnabled(false);
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  setMinimumWidth(360);
}

void SimBusyDialog::open(const std::u16string& caption) {
  setWindowTitle(toQString(caption));
  cancel_->setEnabled(true);
  count_ = 0;
  bar_->setValue(0);
  show();
  // One pass of events paints the dialog before started lets the run begin.
  QCoreApplication::processEvents();
  Q_EMIT started();
}

void SimBusyDialog::close() { hide(); }

void SimBusyDialog::setTotal(int total) {
  // A total of zero or less gives the range 0 to 1, since equal zero bounds turn a QProgressBar
  // into a busy indicator.
  bar_->setRange(0, total > 0 ? total : 1);
  bar_->setValue(0);
}

void SimBusyDialog::setText(const std::u16string& text) { text_->setText(toQString(text)); }
void SimBusyDialog::setSubText(const std::u16string&) {}

void SimBusyDialog::step() {
  ++count_;
  // Steps past the maximum still count but leave the bar full.
  if (count_ <= bar_->maximum()) bar_->setValue(count_);
}

void SimBusyDialog::pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

QString SimBusyDialog::text() const { return text_->text(); }

// Esc and the close box go through the cancel button and do not hide the dialog; once the button
// is disabled, the click does nothing.
void SimBusyDialog::reject() { cancel_->click(); }

}  // namespace candora::app
