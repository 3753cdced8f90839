// "CHAT_DRAW_LIST_DLG" (図形が描画されている銘柄): the stocks that own drawing
// figures and, for the chosen one, its figures; 図形削除 deletes them all.
#pragma once

#include <QDialog>

#include "store/price_store.h"

class QListWidget;
class QPushButton;

namespace candora::app {

class DrawListDialog final : public QDialog {
  Q_OBJECT
 public:
  DrawListDialog(PriceStore* store, QWidget* parent);
  // Fills the figure list for the stock in row of the stock list.
  void chooseRow(int row);
  // Button 2902: deletes every figure of the selected stock.
  void deleteChosen();
  QListWidget* stocks() const { return stocks_; }
  QListWidget* figures() const { return figures_; }
  QPushButton* deleteButton() const { return delete_; }

 Q_SIGNALS:
  // Figures were deleted: the active chart is to be painted again.
  void drawingsDeleted();

 private:
  StockRecord* chosenStock() const;

  PriceStore* store_;
  QListWidget* stocks_;
  QListWidget* figures_;
  QPushButton* delete_;
};

}  // namespace candora::app
