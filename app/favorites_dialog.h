// "FAVORITES_LIST_DLG" (お気に入りの整理): picks which favorites to keep.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace candora::app {

class FavoritesDialog final : public QDialog {
  Q_OBJECT
 public:
  FavoritesDialog(const std::vector<std::u16string>& favorites, QWidget* parent);
  // The old favorites, in their old order, that the kept list holds.
  std::vector<std::u16string> kept() const;
  void add();     // "追加(&A)"
  void remove();  // "削除(&D)"
  QListWidget* current() const { return current_; }
  QListWidget* keep() const { return keep_; }

 private:
  std::vector<std::u16string> old_;
  QListWidget* current_;
  QListWidget* keep_;
};

}  // namespace candora::app
