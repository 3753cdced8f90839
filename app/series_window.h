// "mychild3" (時系列): the current stock's days, newest first.
#pragma once

#include "app/child_window.h"

class QTreeWidget;

namespace candora::app {

class SeriesWindow final : public ChildWindow {
  Q_OBJECT
 public:
  SeriesWindow(Session* session, QWidget* parent = nullptr);
  void sessionChanged() override;
  QTreeWidget* view() const { return view_; }

 private:
  QTreeWidget* view_;
};

}  // namespace candora::app
