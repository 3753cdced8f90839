/*
 * Sorts a ListTable's view order by one column per call, alternating ascending and descending per
 * column through SortState. sortByColumn picks a key rule from the list kind and column, and reads
 * each cell's key once into a vector indexed by filled row. It then stable-sorts the table's order
 * vector by those keys. Plug-in columns instead go through the owning plug-in's direction and
 * compare calls. Cell text is cut to kSortCellChars before any key is taken.
 */
#include "lists/list_sort.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace candora {
namespace {

enum class Rule { kNone, kInteger, kNumber, kText, kHundredths, kDate };

// Stock lists: code, close and volume sort as integers, columns 7 to 17 as decimals, and the rest
// as text. Statements: name as text, columns 2 and 3 as dates, and the rest to the hundredth.
// Other kinds do not sort on built-in columns.
Rule ruleOf(ListKind kind, int column) {
  if (kind == kListAll || kind == kListExtract) {
    if (column == 0 || column == 3 || column == 4) return Rule::kInteger;
    if (column >= 7 && column <= 17) return Rule::kNumber;
    return Rule::kText;
  }
  if (kind == kListStatements) {
    if (column == 1) return Rule::kText;
    // Period ends and announcement days compare as dates: as text 2024/12
    // would come before 2024/3.
    if (column == 2 || column == 3) return Rule::kDate;
    return Rule::kHundredths;
  }
  return Rule::kNone;
}

std::u16string_view cut(const std::u16string& s) {
  return std::u16string_view(s).substr(0, kSortCellChars);
}

std::string asciiPrefix(const std::u16string& text) {
  std::string out;
  for (char16_t c : cut(text)) {
    // Stops at the first NUL or non-ASCII character, so strtoll and strtod only see the leading
    // ASCII part.
    if (c == 0 || c > 0x7f) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

template <class Key>
void sortByKeys(ListTable* table, const std::vector<Key>& keys, bool ascending) {
  std::vector<int>& order = table->order();
  // keys are indexed by filled row, order holds filled rows.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    // Descending swaps the arguments instead of negating the test, so equal keys keep their
    // previous relative order under stable_sort.
    return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
  });
}

// Keys indexed by filled row, read through the view order.
template <class Key, class Fn>
std::vector<Key> keysOf(const ListTable& table, int column, Fn read) {
  std::vector<Key> keys(table.rowCount());
  // View row r holds filled row filledIndex(r). Storing the key there lets the comparators index
  // keys by the filled-row numbers held in order.
  for (int r = 0; r < table.rowCount(); ++r) keys[table.filledIndex(r)] = read(table.cell(r, column));
  return keys;
}

int sortPlugin(ListTable* table, int column, SortState* state, const PluginHost* plugins) {
  PluginEntry* e = nullptr;
  int line = 0;
  // Zero when there is no plug-in host, the column's line maps to no entry, or the entry has no
  // object.
  if (!plugins || !pluginLineAt(plugins, table->column(column).pluginLine, &e, &line) || !e->object) return 0;
  NAMI_INDEX* o = e->object;
  int& direction = state->directions[column];
  // The plug-in picks the next direction and is told to toggle its line before sorting. The new
  // value is stored and returned.
  direction = o->next_direction(direction);
  o->toggle_direction(line);
  std::vector<std::u16string> keys =
      keysOf<std::u16string>(*table, column, [](const std::u16string& s) { return std::u16string(cut(s)); });
  std::vector<int>& order = table->order();
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return o->compare_cells(keys[a].c_str(), keys[b].c_str(), line) < 0;
  });
  return direction;
}

}  // namespace

long long cellInteger(const std::u16string& text) {
  // Text without a leading number gives 0, so empty cells sort as 0.
  return std::strtoll(asciiPrefix(text).c_str(), nullptr, 10);
}

double cellNumber(const std::u16string& text) {
  const double v = std::strtod(asciiPrefix(text).c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

long long cellDateKey(const std::u16string& text) {
  long long parts[3] = {0, 0, 0};
  int k = 0;
  for (char16_t c : cut(text)) {
    if (c >= u'0' && c <= u'9') parts[k] = std::min(parts[k] * 10 + (c - u'0'), 1000000LL);
    else if (c == u'/' && k < 2) ++k;
    else break;
  }
  // Months below 16 and days below 32 keep the fields apart: 2024/3 gives 1036384 and 2024/12
  // gives 1036672. Each part is capped at 1000000, and parsing stops at the first other character.
  return parts[0] * 512 + parts[1] * 32 + parts[2];
}

void resetSortState(SortState* state, const ListTable& table) { state->directions.assign(table.columnCount(), 1); }

int sortByColumn(ListTable* table, ListKind kind, int column, SortState* state, const PluginHost* plugins) {
  if (column < 0 || column >= table->columnCount()) return 0;
  // When the column count has changed since the last sort, every column starts ascending again.
  if (static_cast<int>(state->directions.size()) != table->columnCount()) resetSortState(state, *table);
  if (table->column(column).pluginLine >= 0) {
    // Plug-in columns sort only in the stock lists.
    if (kind != kListAll && kind != kListExtract) return 0;
    return sortPlugin(table, column, state, plugins);
  }
  const Rule rule = ruleOf(kind, column);
  if (rule == Rule::kNone) return 0;
  int& stored = state->directions[column];
  // 2 means descending; 1 or any other value means ascending. After the sort the stored value
  // flips, so the next call on this column reverses the order.
  const int direction = stored == 2 ? 2 : 1;
  const bool ascending = direction == 1;
  switch (rule) {
    case Rule::kInteger: sortByKeys(table, keysOf<long long>(*table, column, cellInteger), ascending); break;
    case Rule::kNumber: sortByKeys(table, keysOf<double>(*table, column, cellNumber), ascending); break;
    case Rule::kDate: sortByKeys(table, keysOf<long long>(*table, column, cellDateKey), ascending); break;
    case Rule::kHundredths:
      // Differences below 0.01 count as equal. Rounding each cell to whole
      // hundredths keeps that for the two-decimal cells while staying a
      // proper ordering (a truncated difference is not transitive, and
      // 10.01 - 10.00 truncates to 0 in floating point).
      sortByKeys(table,
                 keysOf<long long>(*table, column,
                                   [](const std::u16string& s) {
                                     // Clamping keeps the product within long long before llround.
                                     // 10.004 and 10.001 both give 1000 and tie.
                                     return std::llround(std::clamp(cellNumber(s), -1e15, 1e15) * 100);
                                   }),
                 ascending);
      break;
    case Rule::kText: {
      std::vector<std::u16string> keys =
          keysOf<std::u16string>(*table, column, [](const std::u16string& s) { return std::u16string(cut(s)); });
      sortByKeys(table, keys, ascending);  // char16_t compares as unsigned 16-bit
      break;
    }
    case Rule::kNone: break;
  }
  stored = direction == 1 ? 2 : 1;
  return direction;
}

}  // namespace candora
