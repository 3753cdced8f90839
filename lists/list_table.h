// A list window's contents without any toolkit: its columns and the texts of
// its rows, filled once and shown through a view order that sorting permutes.
// The plug-ins fill their columns through the NamiListView it offers, and
// the clipboard text and the companion's lines are joined from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/nami_index.h"

namespace candora {

struct ListColumn {
  std::u16string header;
  int width = 0;  // pixels; 0 hides the column
  bool rightAligned = false;
  int pluginLine = -1;  // running plug-in line number; -1 for a built-in column
};

class ListTable {
 public:
  void clear();  // no columns, no rows
  void clearRows();
  void addColumn(ListColumn column);
  // Before the first row only: columns are the stride of the cells.
  void insertColumn(int index, ListColumn column);
  int columnCount() const { return static_cast<int>(columns_.size()); }
  const ListColumn& column(int c) const { return columns_[c]; }
  ListColumn& column(int c) { return columns_[c]; }
  int builtInCount() const { return builtIns_; }
  void setBuiltInCount(int n) { builtIns_ = n; }

  void reserveRows(int n);
  // Appends an empty row with its item parameter; returns its filled index.
  int addRow(int32_t param);
  int rowCount() const { return static_cast<int>(params_.size()); }
  // Row `filled` in filling order (what plug-ins address as the item).
  void setCell(int filled, int column, std::u16string text);
  void setCell(int filled, int column, const char* ascii);

  // Rows in view order.
  const std::u16string& cell(int row, int column) const {
    return cells_[static_cast<size_t>(order_[row]) * columns_.size() + column];
  }
  int32_t param(int row) const { return params_[order_[row]]; }
  int filledIndex(int row) const { return order_[row]; }
  std::vector<int>& order() { return order_; }
  const std::vector<int>& order() const { return order_; }

 private:
  std::vector<ListColumn> columns_;
  std::vector<std::u16string> cells_;
  std::vector<int32_t> params_;
  std::vector<int> order_;
  int builtIns_ = 0;
};

// What a plug-in's insert_columns and fill_row write through. Columns it adds
// get their running line number from their position after the built-in ones.
class TableListView final : public NamiListView {
 public:
  explicit TableListView(ListTable* table) : table_(table) {}
  void insertColumn(int32_t index, const char16_t* header, int32_t width, int32_t align) override;
  void setItemText(int32_t item, int32_t column, const char16_t* text) override;

 private:
  ListTable* table_;
};

// Row `row` (view order) as one line: the cells of `columns` joined by ",",
// each cut to 127 characters, and with quoted each enclosed in double quotes.
std::u16string joinRow(const ListTable& table, int row, const std::vector<int>& columns, bool quoted);
// Every column index, in order.
std::vector<int> allColumns(const ListTable& table);

// Copy command: the selected rows (view order) as lines ended by CR LF, every
// column of each. The size the clipboard block needs is worked out first, in
// bytes of UTF-16 with the closing zero: the cell lengths plus one character
// per column (three when quoted) and two per row, plus two. False, with the
// size in *bytes, when that exceeds limitBytes.
bool clipboardText(const ListTable& table, const std::vector<int>& rows, bool quoted, long long limitBytes,
                   std::u16string* text, long long* bytes);

inline constexpr int kCopyCellChars = 127;  // a cell is read into 128 characters
inline constexpr int kSortCellChars = 63;   // and into 64 for sorting

// "メモリが足りません(必要バイト数 %i)".
std::u16string copyMemoryMessage(long long bytes);
inline const std::u16string kClipboardBusy = u"クリップボードが開けません";

}  // namespace candora
