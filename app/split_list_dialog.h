// "SPLIT_LIST_DLG" (株併合分割情報): the stocks of the split-stock list and,
// for the chosen one, its split entries.
#pragma once

#include <QDialog>

#include "platform/ui.h"
#include "store/price_store.h"

class QLabel;
class QTreeWidget;

namespace candora::app {

class SplitListDialog final : public QDialog {
  Q_OBJECT
 public:
  SplitListDialog(const PriceStore* store, Messages* messages, QWidget* parent);
  // Shows the entries of the stock in row (of the left list); -1 is a click
  // where there is no row.
  void chooseRow(int row);
  QTreeWidget* stocks() const { return stocks_; }
  QTreeWidget* entries() const { return entries_; }
  QLabel* entriesLabel() const { return label_; }

 private:
  const PriceStore* store_;
  Messages* messages_;
  QTreeWidget* stocks_;
  QTreeWidget* entries_;
  QLabel* label_;
};

}  // namespace candora::app
