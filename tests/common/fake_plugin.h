// A plug-in object in memory for the host's condition calls: per set and
// line an enabled flag and a verdict, and a record of the days it was asked
// about. Put into a PluginHost as an active entry without any library.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "plugin/host/plugin_host.h"

namespace candora::testing {

class FakeConditionPlugin final : public NAMI_INDEX {
 public:
  explicit FakeConditionPlugin(int lines) {
    line_count = lines;
    names_.assign(lines, u"fake");
    names_.push_back(nullptr);
    line_names = names_.data();
    for (auto& s : enabled_) s.assign(lines, 0);
    for (auto& s : verdict_) s.assign(lines, 1);
  }

  void set(int set, int line, int enabled, int verdict) {
    enabled_[set][line] = enabled;
    verdict_[set][line] = verdict;
  }
  // Fails the condition of (set, line) on the stock's aligned days from `day` on.
  int failFromDay = -1;
  std::atomic<int> tests{0};
  std::atomic<int> begins{0};
  int lastDay = -2;

  int32_t insert_columns(NamiListView*, int32_t first, int32_t) override { return first; }
  int32_t on_download(StockRecord*, int32_t, int32_t, int32_t, StoreTime, StoreTime, int32_t,
                      void*) override { return 1; }
  int32_t on_paint_begin(NamiChartContext*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, void*) override { return 1; }
  int32_t on_condition_begin(int32_t, StockRecord*, int32_t, int32_t) override {
    ++begins;
    return 1;
  }
  int32_t read_data(const char16_t*, StockRecord*, int32_t, int32_t, int32_t*) override { return 1; }
  int32_t on_save(const char16_t*, StockRecord*, int32_t) override { return 1; }
  char16_t* format_cell(char16_t*, int32_t, const StockRecord*, int32_t, int32_t, int32_t) override {
    return nullptr;
  }
  void after_load(StockRecord*, int32_t) override {}
  void calc_stock(const StockRecord*, int32_t) override {}
  int32_t fill_row(const StockRecord*, NamiListView*, int32_t, int32_t first, int32_t, int32_t) override {
    return first;
  }
  int32_t next_direction(int32_t d) override { return d == 1 ? 2 : 1; }
  int32_t toggle_direction(int32_t) override { return 1; }
  int32_t compare_cells(const char16_t*, const char16_t*, int32_t) override { return 0; }
  int32_t edit_condition(const StockRecord*, NamiDialogHost*, int32_t, int32_t) override { return 2; }
  void fill_condition_row(NamiListView* list, int32_t item, int32_t set, int32_t line) override {
    list->setItemText(item, 0, enabled_[set][line] == 1 ? u"有効" : u"無効");
    list->setItemText(item, 3, line == 0 ? u"1.00" : u"2.00");
  }
  int32_t condition_enabled(int32_t set, int32_t line) override { return enabled_[set][line]; }
  int32_t test_condition(const StockRecord*, int32_t set, int32_t, int32_t day, int32_t line) override {
    ++tests;
    lastDay = day;
    if (enabled_[set][line] == 0) return 1;
    if (failFromDay >= 0 && day >= failFromDay) return 0;
    return verdict_[set][line];
  }
  bool alloc_results(int32_t, int32_t, int32_t) override { return true; }
  void free_results() override {}
  void value_range(const StockRecord*, int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t) override {}
  int32_t draw_line(NamiChartContext*, int32_t, int32_t, int32_t) override { return 1; }
  int32_t point_at(NamiChartContext*, int32_t, int32_t, int32_t, int32_t) override { return 1; }
  const char16_t* option_text() override { return nullptr; }
  void edit_options(NamiDialogHost*) override {}

 private:
  std::vector<const char16_t*> names_;
  std::vector<int> enabled_[kConditionSets];
  std::vector<int> verdict_[kConditionSets];
};

// Makes obj an active plug-in of host (the host does not own obj).
inline void addActivePlugin(PluginHost* host, NAMI_INDEX* obj) {
  auto e = std::make_unique<PluginEntry>();
  e->object = obj;
  e->library = nullptr;
  e->fileName = "fake.so";
  e->optRead = nullptr;
  e->optWrite = nullptr;
  e->free = nullptr;
  e->active = true;
  e->firstLine = host->activeLines;
  host->activeLines += obj->line_count;
  host->totalLines += obj->line_count;
  host->active.push_back(e.get());
  host->all.push_back(std::move(e));
}

// Forgets the entries without unloading anything (there is no library).
inline void dropPlugins(PluginHost* host) {
  host->active.clear();
  host->all.clear();
  host->activeLines = host->totalLines = 0;
}

}  // namespace candora::testing
