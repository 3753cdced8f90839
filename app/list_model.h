// A list window's rows as an item model over its ListTable: cells are read
// when the view asks, so a full market fills and scrolls without a widget
// per cell, and a sort only permutes the view order.
#pragma once

#include <QAbstractTableModel>
#include <functional>

#include "lists/list_table.h"

namespace candora::app {

class ListModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ListModel(ListTable* table, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Runs fill (which rebuilds the table) as one model reset.
  void refill(const std::function<void()>& fill);
  // Runs reorder (which permutes the table's view order) keeping the
  // selection and the current row on their rows.
  void reorder(const std::function<void()>& reorder);

 private:
  ListTable* table_;
};

QString toQString16(const std::u16string& s);

}  // namespace candora::app
