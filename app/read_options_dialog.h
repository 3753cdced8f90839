// "READOPTIONSDLG" (株価読み込み): edits the load options record.
#pragma once

#include <QDialog>

#include "session/session.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace candora::app {

class ReadOptionsDialog final : public QDialog {
  Q_OBJECT
 public:
  // stored: len.csv as read for this load (its range labels the temporary file).
  ReadOptionsDialog(const LoadOptions& options, const LenFile& stored, bool hasStore, StoreTime today,
                    const std::string& documents, QWidget* parent);
  LoadOptions options() const;

 private:
  void chooseCodeFile();
  void chooseFolder();
  void chooseThreads();
  void updateEnabling();

  LoadOptions options_;
  StoreTime today_;
  std::string documents_;
  QButtonGroup* source_;
  QButtonGroup* stocks_;
  QLineEdit* folderEdit_;
  QLineEdit* codeEdit_;
  QComboBox* rankingKind_;
  QComboBox* rankingMarket_;
  QDateEdit* first_;
  QDateEdit* last_;
  QCheckBox* statements_;
  QCheckBox* latest_;
  QButtonGroup* format_;
  QCheckBox* powerOff_;
  QCheckBox* standby_;
  QLabel* threadsLabel_;
};

// Picker text "yyyy/MM/dd" read back as characters 1-4, 6-7 and 9-10, at noon.
StoreTime pickerDate(const QString& text);
QString pickerText(StoreTime t);

}  // namespace candora::app
