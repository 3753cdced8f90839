/*
 * Keeps a list's cells in one flat row-major vector whose stride is the column count, along with
 * each row's parameter and a view order that maps view rows to filled rows. It also builds the
 * copy text from that table. All columns must exist before the first row, because addRow sizes
 * each row by the current column count. Plug-ins write through TableListView, whose item indices
 * are filled indices, not view rows.
 */
#include "lists/list_table.h"

#include <cstdio>

namespace candora {

void ListTable::clear() {
  columns_.clear();
  builtIns_ = 0;
  clearRows();
}

void ListTable::clearRows() {
  cells_.clear();
  params_.clear();
  order_.clear();
}

void ListTable::addColumn(ListColumn column) { insertColumn(columnCount(), std::move(column)); }

void ListTable::insertColumn(int index, ListColumn column) {
  // Once rows exist, a new column would shift every later cell off its stride, so the call is
  // ignored.
  if (!params_.empty()) return;
  if (index < 0 || index > columnCount()) index = columnCount();
  columns_.insert(columns_.begin() + index, std::move(column));
}

void ListTable::reserveRows(int n) {
  if (n <= 0) return;
  cells_.reserve(static_cast<size_t>(n) * columns_.size());
  params_.reserve(n);
  order_.reserve(n);
}

int ListTable::addRow(int32_t param) {
  const int row = rowCount();
  // The new row gets one empty string per column, and order_ starts as the identity, so view rows
  // equal filled rows until sorting permutes order_.
  cells_.resize(cells_.size() + columns_.size());
  params_.push_back(param);
  order_.push_back(row);
  return row;
}

void ListTable::setCell(int filled, int column, std::u16string text) {
  if (filled < 0 || filled >= rowCount() || column < 0 || column >= columnCount()) return;
  cells_[static_cast<size_t>(filled) * columns_.size() + column] = std::move(text);
}

void ListTable::setCell(int filled, int column, const char* ascii) {
  std::u16string text;
  // Each byte becomes one UTF-16 unit, so only ASCII text comes through unchanged.
  for (const char* p = ascii; *p; ++p) text.push_back(static_cast<unsigned char>(*p));
  setCell(filled, column, std::move(text));
}

void TableListView::insertColumn(int32_t index, const char16_t* header, int32_t width, int32_t align) {
  ListColumn c;
  c.header = header ? header : u"";
  c.width = width < 0 ? 0 : width;
  c.rightAligned = align == kAlignRight;
  c.pluginLine = index - table_->builtInCount();
  table_->insertColumn(index, std::move(c));
}

void TableListView::setItemText(int32_t item, int32_t column, const char16_t* text) {
  table_->setCell(item, column, std::u16string(text ? text : u""));
}

namespace {

std::u16string_view cut(const std::u16string& s, size_t n) {
  return std::u16string_view(s).substr(0, n);
}

}  // namespace

std::vector<int> allColumns(const ListTable& table) {
  std::vector<int> c(table.columnCount());
  for (int i = 0; i < table.columnCount(); ++i) c[i] = i;
  return c;
}

std::u16string joinRow(const ListTable& table, int row, const std::vector<int>& columns, bool quoted) {
  std::u16string line;
  for (size_t k = 0; k < columns.size(); ++k) {
    if (k) line += u',';
    if (quoted) line += u'"';
    line += cut(table.cell(row, columns[k]), kCopyCellChars);
    if (quoted) line += u'"';
  }
  return line;
}

bool clipboardText(const ListTable& table, const std::vector<int>& rows, bool quoted, long long limitBytes,
                   std::u16string* text, long long* bytes) {
  const long long perColumn = quoted ? 3 : 1;
  // For example, one unquoted row with cells "ab" and "c" gives 2 + (2+1) + (1+1) + 2 = 9
  // characters, so 18 bytes.
  long long chars = 2;
  for (int r : rows) {
    for (int c = 0; c < table.columnCount(); ++c)
      chars += static_cast<long long>(cut(table.cell(r, c), kCopyCellChars).size()) + perColumn;
    chars += 2;
  }
  *bytes = chars * 2;
  text->clear();
  // On failure the text stays empty, and only the byte count is reported.
  if (*bytes > limitBytes) return false;
  text->reserve(static_cast<size_t>(chars));
  const std::vector<int> columns = allColumns(table);
  for (int r : rows) {
    *text += joinRow(table, r, columns, quoted);
    *text += u"\r\n";
  }
  return true;
}

std::u16string copyMemoryMessage(long long bytes) {
  char buf[96];
  // Only the number and the closing parenthesis are formatted here; the fixed prefix is joined in
  // front of them below.
  std::snprintf(buf, sizeof buf, "%lld)", bytes);
  std::u16string out = u"メモリが足りません(必要バイト数 ";
  for (const char* p = buf; *p; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

}  // namespace candora
