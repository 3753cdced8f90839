// "CALDLG" (年月日の指定): picks one date.
#pragma once

#include <QDialog>

#include "platform/dates.h"

class QCalendarWidget;

namespace candora::app {

class CalendarDialog final : public QDialog {
  Q_OBJECT
 public:
  CalendarDialog(StoreTime start, QWidget* parent);
  StoreTime date() const;
  void setDate(StoreTime t);

 private:
  QCalendarWidget* calendar_;
};

}  // namespace candora::app
