/*
 * Keeps each plug-in's own editable copies of its description's per-line arrays and gives them to
 * the host through the NAMI_INDEX pointer fields set in the constructor. Range conditions sit in
 * one flat vector that only condition() reaches, after checking both indexes. alloc_results makes
 * the result table and counts_. beginStock fills them per stock and computedRow reads them back.
 * The settings files read and write the same arrays through a SettingsView.
 */
#include "plugin/base/nami_base.h"

#include <algorithm>
#include <new>

#include "plugin/base/text16.h"

namespace candora {

// The host fields point into the vectors built here, so these vectors must not be resized later;
// widths_ gets at least one row even without columns.
NamiBase::NamiBase(const PluginDescription& d, int32_t sets)
    : desc_(d),
      sets_(sets > 0 ? sets : kConditionSets),
      columnCount_(d.columnCount),
      widths_(new int32_t[d.columnCount > 0 ? d.columnCount : 1][kListKinds]),
      location_(d.locations, d.locations + d.lineCount),
      // Lines start shown until chat_opt.csv says otherwise.
      visible_(d.lineCount, 1),
      colors_(d.colors, d.colors + d.lineCount),
      leadDays_(d.leadDays, d.leadDays + d.lineCount),
      conditions_(static_cast<size_t>(d.lineCount) * sets_, RangeRecord{}),
      directions_(d.columnCount, 1) {
  // Each column starts at kDefaultColumnWidth in every list kind until lvw.csv overwrites it.
  for (int32_t c = 0; c < columnCount_; ++c)
    for (int k = 0; k < kListKinds; ++k) widths_[c][k] = kDefaultColumnWidth;
  column_widths = widths_.get();
  module = nullptr;
  location = location_.data();
  visible = visible_.data();
  dll_name = nullptr;
  for (uint32_t& v : file_version) v = 0;
  home_url = d.homeUrl;
  maker = d.maker;
  release = d.release;
  colors = colors_.data();
  lead_days = leadDays_.data();
  line_count = d.lineCount;
  line_names = d.lineNames;
  timings = nullptr;
}

NamiBase::~NamiBase() { freeResultTable(&table_); }

int32_t NamiBase::insert_columns(NamiListView* list, int32_t first, int32_t kind) {
  for (int32_t c = 0; c < columnCount_; ++c) {
    // A list kind outside the table gets the default width instead of reading past widths_.
    int32_t width = kind >= 0 && kind < kListKinds ? widths_[c][kind] : kDefaultColumnWidth;
    if (list) list->insertColumn(first + c, desc_.columnHeaders[c], width, kAlignRight);
  }
  return first + columnCount_;
}

int32_t NamiBase::direction(int32_t column) const {
  return column >= 0 && column < columnCount_ ? directions_[column] : 1;
}

int32_t NamiBase::toggle_direction(int32_t column) {
  if (column < 0 || column >= columnCount_) return 1;
  // Turns 1 into 2 and any other value, 2 included, into 1.
  directions_[column] = directions_[column] == 1 ? 2 : 1;
  return directions_[column];
}

int32_t NamiBase::compare_cells(const char16_t* a, const char16_t* b, int32_t column) {
  bool ascending = direction(column) == 1;
  // Text columns compare by code units; swapping the arguments gives the descending order.
  if (!desc_.numericColumns) return ascending ? compareUnits16(a, b) : compareUnits16(b, a);
  double x = parseNumber16(a);
  double y = parseNumber16(b);
  // For example, "1.5" against "2" in ascending order gives d = -0.5 and so -1.
  double d = ascending ? x - y : y - x;
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

RangeRecord* NamiBase::condition(int32_t set, int32_t line) {
  if (set < 0 || set >= sets_ || line < 0 || line >= line_count) return nullptr;
  return &conditions_[static_cast<size_t>(line) * sets_ + set];
}

int32_t NamiBase::edit_condition(const StockRecord*, NamiDialogHost* owner, int32_t set, int32_t line) {
  RangeRecord* r = condition(set, line);
  return r ? runRangeDialog(owner, desc_.dialogName, r) : kDialogCancel;
}

void NamiBase::fill_condition_row(NamiListView* list, int32_t item, int32_t set, int32_t line) {
  if (RangeRecord* r = condition(set, line)) fillRangeRow(list, item, *r);
}

int32_t NamiBase::condition_enabled(int32_t set, int32_t line) {
  RangeRecord* r = condition(set, line);
  return r ? r->enabled : 0;
}

bool NamiBase::alloc_results(int32_t stockCount, int32_t daysPerStock, int32_t) {
  // The qualified call runs the base version, not an override, and drops any earlier table first.
  NamiBase::free_results();
  if (desc_.dayRecordSize == 0) return true;
  if (!allocResultTable(&table_, stockCount, daysPerStock, desc_.dayRecordSize)) return false;
  // The counts are value-initialised to 0, so computedRow reports no days for a stock calc_stock
  // has not reached.
  counts_.reset(new (std::nothrow) int32_t[stockCount]());
  if (!counts_) {
    freeResultTable(&table_);
    return false;
  }
  return true;
}

void NamiBase::free_results() {
  freeResultTable(&table_);
  counts_.reset();
  stocks_ = nullptr;
  stockCount_ = 0;
}

void NamiBase::after_load(StockRecord* stocks, int32_t stockCount) {
  stocks_ = stocks;
  // Without a stock table the count stays 0, so stockAt returns null for every index.
  stockCount_ = stocks ? stockCount : 0;
}

const StockRecord* NamiBase::stockAt(int32_t stockIndex) const {
  return stocks_ && stockIndex >= 0 && stockIndex < stockCount_ ? &stocks_[stockIndex] : nullptr;
}

unsigned char* NamiBase::beginStock(const StockRecord* s, int32_t stockIndex, int32_t* n) {
  *n = 0;
  unsigned char* row = resultRow(&table_, stockIndex);
  if (!row || !counts_ || !s) return nullptr;
  // A series longer than the table is cut to the table's days so the row is never overrun; a stock
  // without aligned bars gets 0 days.
  int32_t days = std::min(s->aligned_count, table_.days);
  *n = days > 0 && s->aligned_bars ? days : 0;
  counts_[stockIndex] = *n;
  return row;
}

const unsigned char* NamiBase::computedRow(int32_t stockIndex, int32_t* count) const {
  const unsigned char* row = resultRow(&table_, stockIndex);
  *count = row && counts_ ? counts_[stockIndex] : 0;
  return row;
}

SettingsView NamiBase::settingsView(const char16_t* dataFolder) {
  SettingsView v;
  // For example, "/data" and a description folder of "band" give "/data/band".
  v.folder = utf8From16(dataFolder) + "/" + desc_.folder;
  v.lineCount = line_count;
  v.columnCount = columnCount_;
  v.sets = sets_;
  v.conditions = conditions_.data();
  v.conditionFlags = desc_.conditionFlags;
  v.widths = widths_.get();
  v.visible = visible_.data();
  v.colors = colors_.data();
  return v;
}

int32_t NamiBase::readOptions(const char16_t* dataFolder) {
  return readSettingsFiles(settingsView(dataFolder));
}

void NamiBase::writeOptions(const char16_t* dataFolder) { writeSettingsFiles(settingsView(dataFolder)); }

}  // namespace candora
