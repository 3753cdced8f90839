// Sorting a list by a header click: the built-in columns by their kind's
// rules, plug-in columns through the owning plug-in's directions and
// comparison. The time-series and detail lists do not sort.
#pragma once

#include <vector>

#include "lists/list_layout.h"
#include "lists/list_table.h"
#include "plugin/host/plugin_host.h"

namespace candora {

// One window's direction per column: 1 ascending (up arrow), 2 descending.
struct SortState {
  std::vector<int> directions;
};
void resetSortState(SortState* state, const ListTable& table);

// A click on column's header: sorts the rows (stably) and returns the
// direction they now follow, or 0 when this list or column does not sort.
// A built-in column sorts in its stored direction, which then flips for the
// next click; a plug-in column takes next_direction of its stored one while
// the plug-in flips its own with toggle_direction and compares the cells.
int sortByColumn(ListTable* table, ListKind kind, int column, SortState* state, const PluginHost* plugins);

// The cell readings the comparisons use (the text cut to 63 characters).
long long cellInteger(const std::u16string& text);  // leading decimal integer; 0 when none
double cellNumber(const std::u16string& text);      // leading decimal number; 0 when none
// Year, month and day of "y/m" or "y/m/d" as one key; 0 when empty.
long long cellDateKey(const std::u16string& text);

}  // namespace candora
