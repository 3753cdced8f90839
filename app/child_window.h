// What the frame asks of its MDI children: commands it forwards, and notice
// that the store or the displayed date changed.
#pragma once

#include <QWidget>

namespace candora {
struct Session;
}

namespace candora::app {

class ChildWindow : public QWidget {
  Q_OBJECT
 public:
  ChildWindow(const char* className, const QString& title, Session* session, QWidget* parent = nullptr);
  // A command the frame does not handle; false when this window does not either.
  virtual bool command(int id) { (void)id; return false; }
  // The store was loaded or cleared, or the displayed date or current stock moved.
  virtual void sessionChanged() {}
  bool isChart() const;

 protected:
  Session* session_;
};

}  // namespace candora::app
