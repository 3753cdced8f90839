// "ALL_SIM_BUSY_DLG" (全銘柄シミュレート計算中): the whole-market run's
// progress. It is the run's Progress: the interface thread waits for the
// workers by pumping events through it, so the windows repaint and its
// cancel button works; while it is up it takes all input.
#pragma once

#include <QDialog>

#include "platform/ui.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace candora::app {

class SimBusyDialog final : public QDialog, public Progress {
  Q_OBJECT
 public:
  explicit SimBusyDialog(QWidget* parent);
  void open(const std::u16string& caption) override;
  void close() override;
  void setTotal(int total) override;
  void setText(const std::u16string& text) override;
  void setSubText(const std::u16string& text) override;
  void step() override;
  void pump() override;

  QString text() const;
  QPushButton* cancelButton() const { return cancel_; }

 Q_SIGNALS:
  // The run has begun (the dialog is showing).
  void started();

 protected:
  void reject() override;  // Esc and the close box cancel

 private:
  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  int count_ = 0;
};

}  // namespace candora::app
