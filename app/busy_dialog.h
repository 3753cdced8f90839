// "BUSY_DLG": the modeless progress dialog every long command shares. It is
// the command's Progress: the core drives it through the 2005-2012 commands
// and polls its cancel flag; pump() lets the windows repaint and the cancel
// button work while the command runs on the interface thread.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "platform/ui.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace candora::app {

class BusyDialog final : public QDialog, public Progress {
  Q_OBJECT
 public:
  explicit BusyDialog(QWidget* owner);

  void open(const std::u16string& caption) override;
  void close() override;
  void setTotal(int total) override;
  void setText(const std::u16string& text) override;
  void setSubText(const std::u16string& text) override;
  void step() override;
  void enableCancel(bool on) override;
  void showCounter(bool on) override;
  void pump() override;
  // Off while work runs beside the interface thread, whose event loop then
  // repaints: a pump there would let held-back input through.
  void setPumping(bool on) { pumping_ = on; }

  QString line1() const;
  QString line2() const;
  QString line3() const;
  bool cancelEnabled() const;
  void clickCancel();

 private:
  QWidget* owner_;
  QLabel* line1_;
  QLabel* line2_;
  QLabel* line3_;
  QLabel* zero_;
  QLabel* totalLabel_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QString savedTitle_;
  QElapsedTimer start_;
  QElapsedTimer lastPump_;
  QElapsedTimer lastEstimate_;
  int total_ = 0;
  int count_ = 0;
  bool pumping_ = true;
};

}  // namespace candora::app
