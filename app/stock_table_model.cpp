/*
 * Exposes the session's stock table to Qt views as a flat table of eight columns. reload sets the
 * row count from the session inside a model reset, and data reads each cell from the store on
 * request. Each price cell looks up the bar for the session's displayed date. After the store
 * changes, reload must be called, since rows_ is not updated anywhere else.
 */
#include "app/stock_table_model.h"

#include "app/qt_messages.h"
#include "session/session.h"

namespace candora::app {
namespace {

const char* const kHeaders[] = {"コード", "銘柄名", "市場", "始値", "高値", "安値", "終値", "出来高"};

}  // namespace

StockTableModel::StockTableModel(const Session* session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

// Flat table: only the invisible root has rows or columns.
int StockTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int StockTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(std::size(kHeaders));
}

QVariant StockTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return QString::fromUtf8(kHeaders[section]);
}

QVariant StockTableModel::data(const QModelIndex& index, int role) const {
  // Rows are bounded by rows_, not by the store, so before reload a view sees nothing.
  if (!index.isValid() || index.row() >= rows_) return {};
  // Price and volume columns, from index 3 on, align right.
  if (role == Qt::TextAlignmentRole && index.column() >= 3)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const StockRecord* s = &session_->store.stocks[index.row()];
  switch (index.column()) {
    case 0: return QString::number(s->code);
    case 1: return toQString(std::u16string(stockName(s)));
    // A null market shows an empty cell.
    case 2: return s->market ? toQString(std::u16string(s->market)) : QString();
    default: break;
  }
  // Prices of the bar on the displayed date; empty when the stock did not trade.
  const CivilDate d = breakDown(session_->displayDate);
  const DailyBar* b = findBar(s, d.year, d.month, d.day);
  if (!b) return QString();
  switch (index.column()) {
    case 3: return QString::number(b->open);
    case 4: return QString::number(b->high);
    case 5: return QString::number(b->low);
    case 6: return QString::number(b->close);
    case 7: return QString::number(b->volume);
  }
  return {};
}

void StockTableModel::reload() {
  beginResetModel();
  // An unloaded session gives zero rows whatever stockCount holds.
  rows_ = session_->loaded ? session_->store.stockCount : 0;
  endResetModel();
}

}  // namespace candora::app
