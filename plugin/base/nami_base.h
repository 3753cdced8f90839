// The common base of every candora plug-in: the per-line arrays, the range
// conditions, sort directions, column widths, the result table and the
// settings files, with the NAMI_INDEX operations that all plug-ins share.
// A plug-in derives from NamiBase, describes itself in a PluginDescription
// and overrides what its own lines need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/base/range_condition.h"
#include "plugin/base/result_table.h"
#include "plugin/base/settings_files.h"
#include "plugin/nami_index.h"

namespace candora {

struct PluginDescription {
  const char* folder;                 // settings folder under the data folder
  const char16_t* dialogName;         // the range dialog's resource name
  const char16_t* maker;
  const char16_t* homeUrl;
  const char16_t* release;
  const char16_t* const* lineNames;   // lineCount names then nullptr
  const int32_t* colors;
  const int32_t* leadDays;
  const uint32_t* locations;
  int32_t lineCount;
  const char16_t* const* columnHeaders;
  int32_t columnCount;
  bool numericColumns;                // compare_cells as numbers, else as text
  bool conditionFlags;                // records carry the flags word
  size_t dayRecordSize;               // bytes per stock and day in the result table
};

class NamiBase : public NAMI_INDEX {
 public:
  NamiBase(const PluginDescription& d, int32_t sets);
  ~NamiBase() override;

  int32_t insert_columns(NamiListView* list, int32_t first, int32_t kind) override;
  int32_t on_download(StockRecord*, int32_t, int32_t, int32_t, StoreTime, StoreTime, int32_t,
                      void*) override { return 1; }
  int32_t on_paint_begin(NamiChartContext*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, void*) override { return 1; }
  int32_t on_condition_begin(int32_t, StockRecord*, int32_t, int32_t) override { return 1; }
  int32_t read_data(const char16_t*, StockRecord*, int32_t, int32_t, int32_t*) override { return 1; }
  int32_t on_save(const char16_t*, StockRecord*, int32_t) override { return 1; }
  // Keeps the stock table for draw_line, which is handed only stock indexes.
  void after_load(StockRecord* stocks, int32_t stockCount) override;
  int32_t next_direction(int32_t direction) override { return direction == 1 ? 2 : 1; }
  int32_t toggle_direction(int32_t column) override;
  int32_t compare_cells(const char16_t* a, const char16_t* b, int32_t column) override;
  int32_t edit_condition(const StockRecord* stock, NamiDialogHost* owner, int32_t set,
                         int32_t line) override;
  void fill_condition_row(NamiListView* list, int32_t item, int32_t set, int32_t line) override;
  int32_t condition_enabled(int32_t set, int32_t line) override;
  // A plug-in without a day record allocates nothing and succeeds.
  bool alloc_results(int32_t stockCount, int32_t daysPerStock, int32_t sets) override;
  void free_results() override;
  void value_range(const StockRecord*, int32_t, int32_t, int32_t, int32_t*, int32_t*,
                   int32_t) override {}
  const char16_t* option_text() override { return nullptr; }
  void edit_options(NamiDialogHost*) override {}

  // The record of (set, line), or nullptr outside the object's range.
  RangeRecord* condition(int32_t set, int32_t line);
  const ResultTable& table() const { return table_; }
  int32_t direction(int32_t column) const;
  int32_t sets() const { return sets_; }

  // The stock of an index in the table after_load kept, or nullptr.
  const StockRecord* stockAt(int32_t stockIndex) const;
  // Starts calc_stock on a stock: its row and, in n, the days to compute,
  // the aligned series cut to the table's days (the table was sized by
  // calendar days, which bound every aligned series). nullptr without a row.
  unsigned char* beginStock(const StockRecord* stock, int32_t stockIndex, int32_t* n);
  // A stock's row and how many days calc_stock computed in it.
  const unsigned char* computedRow(int32_t stockIndex, int32_t* count) const;

  // The settings files under dataFolder (UTF-16, as the exports get it).
  SettingsView settingsView(const char16_t* dataFolder);
  int32_t readOptions(const char16_t* dataFolder);
  void writeOptions(const char16_t* dataFolder);

 protected:
  ResultTable table_ = {};
  // Days computed per stock; calc_stock writes only its own stock's entry.
  std::unique_ptr<int32_t[]> counts_;
  StockRecord* stocks_ = nullptr;
  int32_t stockCount_ = 0;

 private:
  PluginDescription desc_;
  int32_t sets_;
  int32_t columnCount_;
  std::unique_ptr<int32_t[][kListKinds]> widths_;
  std::vector<uint32_t> location_;
  std::vector<int32_t> visible_;
  std::vector<int32_t> colors_;
  std::vector<int32_t> leadDays_;
  std::vector<RangeRecord> conditions_;  // [line * sets + set]
  std::vector<int32_t> directions_;      // per column, 1 ascending, 2 descending
};

}  // namespace candora
