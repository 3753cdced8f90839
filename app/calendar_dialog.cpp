/*
 * Lets the user pick one day for a StoreTime. The constructor selects the start date through
 * setDate(). OK, or activating a day, accepts the dialog, and date() turns the selected QDate back
 * into a StoreTime with makeStoreTime.
 */
#include "app/calendar_dialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace candora::app {

CalendarDialog::CalendarDialog(StoreTime start, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CALDLG"));
  setWindowTitle(QStringLiteral("年月日の指定"));
  calendar_ = new QCalendarWidget(this);
  setDate(start);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // activated comes on a double-click or Enter on a day, so that alone also accepts.
  connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(calendar_);
  layout->addWidget(buttons);
}

void CalendarDialog::setDate(StoreTime t) {
  const CivilDate d = breakDown(t);
  calendar_->setSelectedDate(QDate(d.year, d.month, d.day));
}

StoreTime CalendarDialog::date() const {
  const QDate d = calendar_->selectedDate();
  // Only year, month and day go back, so any other part of the start time is not kept.
  return makeStoreTime(d.year(), d.month(), d.day());
}

}  // namespace candora::app
