// "RANGE_DLG" (抽出条件設定): a plug-in's range condition, shown on the plain
// record the plug-in fills and read back into it on OK. The controls carry
// their resource ids as object names ("1400" ... "1404").
#pragma once

#include <QDialog>
#include <QWidget>

#include "plugin/nami_index.h"

class QCheckBox;
class QLineEdit;

namespace candora::app {

// The five range controls, shared with "GC_RANGE_DLG". With a caption the
// bounds sit in a box under it (the golden-cross dialog's "days since").
class RangeFieldsBox final : public QWidget {
 public:
  RangeFieldsBox(const NamiRangeFields& fields, const QString& boundsCaption, QWidget* parent);
  // Check boxes become 1 or 0; each edit is cut to its 16 characters.
  void writeBack(NamiRangeFields* fields) const;

 private:
  QCheckBox* enabled_;   // 1400
  QCheckBox* useUpper_;  // 1401
  QLineEdit* upper_;     // 1402
  QLineEdit* lower_;     // 1403
  QCheckBox* useLower_;  // 1404
};

class RangeDialog final : public QDialog {
  Q_OBJECT
 public:
  RangeDialog(const QString& resourceName, const QString& title, const NamiRangeFields& fields,
              QWidget* parent);
  void writeBack(NamiRangeFields* fields) const { box_->writeBack(fields); }

 private:
  RangeFieldsBox* box_;
};

}  // namespace candora::app
