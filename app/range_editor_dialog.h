// "COND_SET_RANGE_DLG" (抽出条件設定): the range editor of one condition. The
// same controls serve the plug-ins' range dialogs ("RANGE_DLG" and the
// like), which parse the texts themselves; a check set with setCheck keeps
// the dialog open on input the caller refuses.
#pragma once

#include <QDialog>
#include <functional>

#include "analysis/cond_editors.h"
#include "platform/ui.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace candora::app {

class RangeEditorDialog final : public QDialog {
  Q_OBJECT
 public:
  RangeEditorDialog(const QString& name, const QString& title, const RangeFields& fields,
                    QWidget* parent = nullptr);
  RangeFields fields() const;
  // Called on OK; false keeps the dialog open (the check has said why).
  void setCheck(std::function<bool(const RangeFields&)> check) { check_ = std::move(check); }
  void accept() override;
  // A label above the bounds (hidden while empty), and a row below them for
  // a dialog's own controls: the golden-cross dialog uses both.
  void setBoundsLabel(const QString& text);
  QHBoxLayout* extraRow() const { return extra_; }

  QCheckBox* enabledBox() const { return enabled_; }
  QCheckBox* lowerBox() const { return lowerOn_; }
  QCheckBox* upperBox() const { return upperOn_; }
  QLineEdit* lowerEdit() const { return lower_; }
  QLineEdit* upperEdit() const { return upper_; }

 private:
  QCheckBox* enabled_;
  QCheckBox* lowerOn_;
  QCheckBox* upperOn_;
  QLineEdit* lower_;
  QLineEdit* upper_;
  QLabel* boundsLabel_;
  QHBoxLayout* extra_;
  std::function<bool(const RangeFields&)> check_;
};

// The range editor on r: OK stores the five fields when the core takes the
// bounds, otherwise shows why (caption "警告") and stays open. True when r
// was stored.
bool editRangeCondition(EXTRA_RANGE* r, Messages* messages, QWidget* parent);

}  // namespace candora::app
