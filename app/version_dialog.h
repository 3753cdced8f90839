// "VER_DLG": the product name and version, with buttons to the information
// ("情報1(&1)") and performance ("情報2(&2)") dialogs.
#pragma once

#include <QDialog>

class QPushButton;

namespace candora::app {

inline constexpr char kProductName[] = "candora";
inline constexpr char kVersionText[] = "Version  2, 2, 0, 1";

class VersionDialog final : public QDialog {
  Q_OBJECT
 public:
  VersionDialog(bool loaded, QWidget* parent);
  QPushButton* infoButton() const { return info_; }
  QPushButton* perfButton() const { return perf_; }

 Q_SIGNALS:
  void infoRequested();
  void performanceRequested();

 private:
  QPushButton* info_;
  QPushButton* perf_;
};

}  // namespace candora::app
