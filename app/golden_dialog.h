// "GC_RANGE_DLG" (グランビルの法則): the golden-cross condition, the range
// controls with the bounds counted in days since the signal, and check boxes
// 1600-1603 for the four signal kinds.
#pragma once

#include <QDialog>

#include "plugin/nami_index.h"

class QCheckBox;

namespace candora::app {

class RangeFieldsBox;

class GoldenDialog final : public QDialog {
  Q_OBJECT
 public:
  GoldenDialog(const QString& resourceName, const QString& title, const NamiGoldenFields& fields,
               QWidget* parent);
  void writeBack(NamiGoldenFields* fields) const;

 private:
  RangeFieldsBox* box_;
  QCheckBox* kinds_[kSignalKinds];
};

}  // namespace candora::app
