// "VIEW_SET_DLG" (表示項目の設定): which columns of a list are shown. One
// checkable row per column; OK hides the unchecked ones (width 0) and shows
// the checked ones at their stored width, or 64 when that was 0.
#pragma once

#include <QDialog>
#include <vector>

class QListWidget;

namespace candora::app {

class ListViewSetDialog final : public QDialog {
  Q_OBJECT
 public:
  ListViewSetDialog(const QStringList& headers, const std::vector<int>& widths, QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }
  void checkAll(bool on);
  // The widths after OK.
  std::vector<int> widths() const;

 private:
  QListWidget* list_;
  std::vector<int> stored_;
};

}  // namespace candora::app
