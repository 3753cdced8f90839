/*
 * Runs the screening side of every active plug-in line: whether any line enables a condition set,
 * whether a stock passes all lines, the start-of-run notice, and writing each line's condition
 * into the host's condition table. Lines are visited in active order, so the running line numbers
 * match the table columns.
 */
#include "plugin/host/plugin_conditions.h"

namespace candora {

bool pluginSetEnabled(const PluginHost* host, int set) {
  if (!host) return false;
  for (const PluginEntry* e : host->active)
    for (int l = 0; l < e->object->line_count; ++l)
      if (e->object->condition_enabled(set, l) == 1) return true;
  return false;
}

int pluginConditionsPass(const PluginHost* host, const PriceStore* store, int stockIndex, int set,
                         int day) {
  // With no active plug-ins every stock passes, but once plug-ins are active a stock index outside
  // the store fails.
  if (!host || host->active.empty()) return 1;
  if (!store || stockIndex < 0 || stockIndex >= store->stockCount) return 0;
  const StockRecord* s = &store->stocks[stockIndex];
  for (const PluginEntry* e : host->active)
    for (int l = 0; l < e->object->line_count; ++l)
      if (e->object->test_condition(s, set, stockIndex, day, l) == 0) return 0;
  return 1;
}

void pluginConditionBegin(const PluginHost* host, PriceStore* store, int set, int day) {
  if (!host || !store) return;
  for (const PluginEntry* e : host->active)
    e->object->on_condition_begin(set, store->stocks, store->stockCount, day);
}

namespace {

// A plug-in fills one row per condition with its attributes as columns; the
// host's table has one column per condition, so the two are swapped.
class TransposedTable final : public NamiListView {
 public:
  // Adapter handed to fill_condition_row. The row index it receives is ignored, each attribute
  // becomes a row of the one fixed column, and column inserts are dropped.
  TransposedTable(NamiListView* table, int column) : table_(table), column_(column) {}
  void insertColumn(int32_t, const char16_t*, int32_t, int32_t) override {}
  void setItemText(int32_t, int32_t attribute, const char16_t* text) override {
    table_->setItemText(attribute, column_, text ? text : u"");
  }

 private:
  NamiListView* table_;
  int column_;
};

}  // namespace

void fillPluginConditionColumns(const PluginHost* host, NamiListView* table, int firstColumn, int set) {
  if (!host || !table) return;
  int column = firstColumn;
  for (const PluginEntry* e : host->active)
    for (int l = 0; l < e->object->line_count; ++l) {
      // Cells a plug-in leaves alone (a range condition's formula) are empty.
      for (int row = 0; row < 6; ++row) table->setItemText(row, column, u"");
      // Each line takes the next column: with firstColumn 10 and plug-ins of 2 and 1 lines, they
      // fill columns 10, 11 and 12.
      TransposedTable view(table, column++);
      e->object->fill_condition_row(&view, 0, set, l);
    }
}

}  // namespace candora
