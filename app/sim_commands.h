// The frame's screening and simulation commands (500-503, 506, 325) and what
// they keep between runs: the whole-market results, the one-stock window
// (created once) and the open result dialog.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "analysis/simulation.h"
#include "platform/ui.h"

class QMdiSubWindow;
class QWidget;

namespace candora {
struct Session;
}

namespace candora::app {

class ChildWindow;
class SimBusyDialog;
class SimResultDialog;
class SimStockWindow;

struct ScreeningFrame {
  QWidget* window = nullptr;                            // owner of the dialogs
  std::function<QMdiSubWindow*(ChildWindow*)> addChild;  // a new MDI child
  std::function<void(int)> setCurrentStock;              // and tell the children
  std::function<void(int)> command;                      // a popup's frame command
};

class ScreeningCommands final : public QObject {
  Q_OBJECT
 public:
  ScreeningCommands(Session* session, Messages* messages, ScreeningFrame frame);
  ~ScreeningCommands() override;

  void conditions();      // 500
  void extract();         // 501
  void simOptions();      // 502
  void simulateOne();     // 503
  void simulateAll();     // 506
  void showAllResults();  // 325
  // The store was loaded or cleared: results of a cleared store go.
  void sessionChanged();

  bool running() const { return running_; }
  const SimSummary& summary() const;
  SimBusyDialog* busyDialog() const { return busy_; }
  SimResultDialog* resultDialog() const;
  SimStockWindow* stockWindow() const;
  // 0: one thread per processor.
  void setThreads(int n) { threads_ = n; }

 private:
  bool runMarket();
  void openResults();

  Session* session_;
  Messages* messages_;
  ScreeningFrame frame_;
  SimBusyDialog* busy_ = nullptr;
  QPointer<SimResultDialog> result_;
  QPointer<SimStockWindow> stockWindow_;
  bool running_ = false;
  int threads_ = 0;
};

}  // namespace candora::app
