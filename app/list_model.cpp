/*
 * Presents a ListTable to Qt views as a flat table model, reading cells and headers only when
 * asked and converting their UTF-16 text to QString. refill wraps a rebuild of the table in a
 * model reset. reorder wraps a permutation of the view order in a layout change, and it moves
 * persistent indexes by way of the table's filledIndex.
 */
#include "app/list_model.h"

#include <vector>

namespace candora::app {

QString toQString16(const std::u16string& s) {
  // QChar and char16_t are both 16-bit, and the length is passed explicitly, so embedded nulls are
  // kept and no terminator is needed.
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

ListModel::ListModel(ListTable* table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

// A valid parent has no children, which keeps the model a flat table.
int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_->rowCount(); }

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_->columnCount();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= table_->rowCount() || index.column() >= table_->columnCount()) return {};
  if (role == Qt::DisplayRole) return toQString16(table_->cell(index.row(), index.column()));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((table_->column(index.column()).rightAligned ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
  return {};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= table_->columnCount()) return {};
  if (role == Qt::DisplayRole) return toQString16(table_->column(section).header);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((table_->column(section).rightAligned ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
  return {};
}

void ListModel::refill(const std::function<void()>& fill) {
  // A reset makes views drop every index and the selection; fill must change the table only
  // between these two calls.
  beginResetModel();
  fill();
  endResetModel();
}

void ListModel::reorder(const std::function<void()>& reorder) {
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Persistent indexes (selection, current row) follow their filled rows.
  const QModelIndexList before = persistentIndexList();
  std::vector<int> filled;
  filled.reserve(before.size());
  // filledIndex is a row's identity independent of view order, taken for each persistent index
  // before the permutation.
  for (const QModelIndex& i : before) filled.push_back(table_->filledIndex(i.row()));
  reorder();
  std::vector<int> where(table_->rowCount());
  // where inverts filledIndex after the reorder. For example, filledIndex {2,0,1} gives where
  // {1,2,0}, so a selection on filled row 0 moves to view row 1. filledIndex must be a permutation
  // of 0..rowCount()-1, because where is sized and indexed by it.
  for (int r = 0; r < table_->rowCount(); ++r) where[table_->filledIndex(r)] = r;
  QModelIndexList after;
  after.reserve(before.size());
  for (int k = 0; k < before.size(); ++k) after.push_back(index(where[filled[k]], before[k].column()));
  changePersistentIndexList(before, after);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace candora::app
