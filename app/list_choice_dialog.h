// "COND_SET_STR_LIST_DLG" (抽出条件設定): the text plug-in's list condition.
// The plug-in keeps the list: 1501 and 1503 change it at once through the
// choice and the dialog redraws 1502 from it, so they stay whichever button
// closes the dialog; only check box 1400 waits for OK.
#pragma once

#include <QDialog>

#include "plugin/nami_index.h"

class QCheckBox;
class QListWidget;

namespace candora::app {

class ListChoiceDialog final : public QDialog {
  Q_OBJECT
 public:
  ListChoiceDialog(const QString& resourceName, const QString& title, const NamiListFields& fields,
                   QWidget* parent);
  void writeBack(NamiListFields* fields) const;
  void add();     // 1501
  void remove();  // 1503 "削除(&D)"
  QListWidget* candidates() const { return candidates_; }
  QListWidget* chosen() const { return chosen_; }

 private:
  void showChosen();

  NamiListChoice* choice_;
  QCheckBox* enabled_;       // 1400
  QListWidget* candidates_;  // 1500
  QListWidget* chosen_;      // 1502
};

}  // namespace candora::app
