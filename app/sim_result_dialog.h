// "ALL_SIM_DLG" (全銘柄シミュレーション結果), modeless: the run's summary, the
// stocks with hits (sorted by a click on a column title) and the hits of the
// stock picked there. A right click on a stock makes it the current stock
// and opens "ALL_LIST_POPUP". It shows the results present when it opened.
#pragma once

#include <QDialog>
#include <vector>

#include "analysis/simulation.h"
#include "platform/ui.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace candora::app {

class SimResultDialog final : public QDialog {
  Q_OBJECT
 public:
  // summary outlives the dialog or closes it first; store is searched for a
  // stock by its code.
  SimResultDialog(const SimSummary* summary, const PriceStore* store, Messages* messages, QWidget* parent);
  // Shows the hits of the stock in row of the stock table.
  void pickRow(int row);
  // The right click on row: makes the stock current, then the popup (not
  // shown when popupAt is null).
  void chooseRow(int row, const QPoint* popupAt);
  void sortBy(int column);

  QTreeWidget* summaryTable() const { return summaryTable_; }
  QTreeWidget* stockTable() const { return stocks_; }
  QTreeWidget* detailTable() const { return detail_; }
  QLabel* detailName() const { return name_; }

 Q_SIGNALS:
  void stockChosen(int index);
  // A popup command the frame carries out (web pages, favorites).
  void commandRequested(int id);

 private:
  void fillStocks();
  const SimStockResult* resultAt(int row) const;

  const SimSummary* summary_;
  const PriceStore* store_;
  Messages* messages_;
  std::vector<const SimStockResult*> rows_;
  SimSortState sort_;
  QTreeWidget* summaryTable_;
  QTreeWidget* stocks_;
  QTreeWidget* detail_;
  QLabel* name_;
};

}  // namespace candora::app
