// The stock table as rows of an item model: code, name, market and the
// displayed date's prices. Rows are read from the store when asked, so a
// full market costs nothing until it is scrolled into view.
#pragma once

#include <QAbstractTableModel>

namespace candora {
struct Session;
}

namespace candora::app {

class StockTableModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit StockTableModel(const Session* session, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void reload();

 private:
  const Session* session_;
  int rows_ = 0;
};

}  // namespace candora::app
