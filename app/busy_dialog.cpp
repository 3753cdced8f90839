/*
 * Shows a long command's progress in a modeless dialog: a caption, three text lines, a counted bar
 * and a cancel button. A command calls open(), then setTotal() and step() once per unit of work,
 * and close() at the end. open() saves the owner window's title; step() writes the estimate into
 * that title, and close() puts the saved title back. pump() lets queued events run, at most once
 * every 30 ms, and only while pumping is on. step() redraws the bar at most every 100 ms.
 */
#include "app/busy_dialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <ctime>

#include "app/qt_messages.h"
#include "net/progress_estimate.h"

namespace candora::app {

// The grid puts the three text lines, the bar and the "0"/total pair under the bar's ends in a
// column two cells wide, with cancel at the bottom right.
BusyDialog::BusyDialog(QWidget* owner) : QDialog(owner), owner_(owner) {
  setObjectName(QStringLiteral("BUSY_DLG"));
  setModal(false);
  line1_ = new QLabel(this);
  line2_ = new QLabel(this);
  line3_ = new QLabel(this);
  zero_ = new QLabel(QStringLiteral("0"), this);
  totalLabel_ = new QLabel(this);
  totalLabel_->setAlignment(Qt::AlignRight);
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  cancel_ = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(line1_, 0, 0, 1, 2);
  grid->addWidget(line2_, 1, 0, 1, 2);
  grid->addWidget(bar_, 2, 0, 1, 2);
  grid->addWidget(zero_, 3, 0);
  grid->addWidget(totalLabel_, 3, 1);
  grid->addWidget(line3_, 4, 0, 1, 2);
  grid->addWidget(cancel_, 5, 1, Qt::AlignRight);
  setMinimumWidth(560);
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });  // 2009
}

void BusyDialog::open(const std::u16string& caption) {
  resetCancel();
  setWindowTitle(toQString(caption));
  // Cancel starts disabled on every open; a command enables it through enableCancel().
  cancel_->setEnabled(false);
  // Saved so that close() can undo the estimate titles that step() writes into the owner.
  if (owner_) savedTitle_ = owner_->windowTitle();
  line1_->clear();
  line2_->clear();
  line3_->clear();
  show();
  // Starting lastPump_ here makes any pump() within 30 ms of the open return early. open() itself
  // runs events directly so that the dialog appears.
  lastPump_.start();
  if (pumping_) QCoreApplication::processEvents();
}

void BusyDialog::close() {
  // savedTitle_ stays null until an open() with an owner, so a close() before any open leaves the
  // owner's title alone.
  if (owner_ && !savedTitle_.isNull()) owner_->setWindowTitle(savedTitle_);
  hide();
}

void BusyDialog::setTotal(int total) {
  total_ = total;
  count_ = 0;
  // A 0..0 range would turn QProgressBar into a busy indicator, so a total of 0 gives the range
  // 0..1 at value 0.
  bar_->setRange(0, total > 0 ? total : 1);
  bar_->setValue(0);
  totalLabel_->setText(QString::number(total));
  // The estimate's elapsed time counts from here, not from open().
  start_.start();
  pump();
}

void BusyDialog::setText(const std::u16string& text) { line1_->setText(toQString(text)); pump(); }
// Unlike setText, this does not pump: the line shows at the next pump.
void BusyDialog::setSubText(const std::u16string& text) { line3_->setText(toQString(text)); }

void BusyDialog::step() {
  ++count_;
  // The bar and the estimate are redrawn a few times a second, and at the
  // last step: QProgressBar repaints at once on each visible change, which
  // cost a store read of 5,500 steps more than the read itself.
  if (lastEstimate_.isValid() && lastEstimate_.elapsed() < 100 && count_ < total_) return;
  lastEstimate_.restart();
  // Clamped for steps past the total: with total 0 the maximum is 1, so a count of 3 shows as 1.
  bar_->setValue(count_ <= bar_->maximum() ? count_ : bar_->maximum());
  const ProgressEstimate e = estimateProgress(count_, total_, 0, start_.elapsed(), std::time(nullptr));
  line2_->setText(toQString(e.line));
  if (owner_) owner_->setWindowTitle(toQString(e.title));
  pump();
}

void BusyDialog::enableCancel(bool on) { cancel_->setEnabled(on); }

void BusyDialog::showCounter(bool on) {
  bar_->setVisible(on);
  zero_->setVisible(on);
  totalLabel_->setVisible(on);
}

// Throttled so that a store read of thousands of steps does not spend its
// time repainting.
void BusyDialog::pump() {
  if (!pumping_) return;
  if (lastPump_.isValid() && lastPump_.elapsed() < 30) return;
  lastPump_.restart();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Read back what the widgets currently show.
QString BusyDialog::line1() const { return line1_->text(); }
QString BusyDialog::line2() const { return line2_->text(); }
QString BusyDialog::line3() const { return line3_->text(); }
bool BusyDialog::cancelEnabled() const { return cancel_->isEnabled(); }
void BusyDialog::clickCancel() { cancel_->click(); }

}  // namespace candora::app
