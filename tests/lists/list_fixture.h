// A small market for the list tests: four stocks around one list date, the
// indicator pass run over them, statements for some, and a plug-in double
// with two numeric columns. No gtest here, so the GUI tests and the
// benchmark can build the same market.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/indicator_pass.h"
#include "../analysis/store_fixture.h"
#include "net/statements.h"
#include "plugin/host/plugin_host.h"
#include "store/market_names.h"

namespace candora::testing {

// Lines with one list column each (two unless told): the stock's code times
// (line + 1) plus the day, so the cells are known; numeric comparison in the
// plug-in's own direction, as the common base does.
class TwoColumnPlugin final : public NAMI_INDEX {
 public:
  static constexpr int kMaxLines = 8;
  explicit TwoColumnPlugin(int lines = 2) {
    lines_ = lines < 1 ? 1 : lines > kMaxLines ? kMaxLines : lines;
    for (int c = 0; c < kMaxLines; ++c)
      for (int k = 0; k < kListKinds; ++k) widths_[c][k] = 64;
    column_widths = widths_;
    module = nullptr;
    location = locations_;
    visible = visible_;
    dll_name = nullptr;
    home_url = maker = release = u"";
    colors = colors_;
    lead_days = lead_;
    line_count = lines_;
    names_[lines_] = nullptr;
    line_names = names_;
    timings = nullptr;
  }
  int32_t insert_columns(NamiListView* list, int32_t first, int32_t kind) override {
    for (int c = 0; c < lines_; ++c)
      list->insertColumn(first + c, names_[c], kind >= 0 && kind < kListKinds ? widths_[c][kind] : 64, kAlignRight);
    return first + lines_;
  }
  int32_t fill_row(const StockRecord* stocks, NamiListView* list, int32_t item, int32_t first, int32_t stockIndex,
                   int32_t day) override {
    ++fillCalls;
    lastDay = day;
    for (int c = 0; c < lines_; ++c) {
      const std::u16string text = u16(std::to_string(stocks[stockIndex].code * (c + 1) + day));
      list->setItemText(item, first + c, text.c_str());
    }
    return first + lines_;
  }
  int32_t next_direction(int32_t d) override { return d == 1 ? 2 : 1; }
  int32_t toggle_direction(int32_t column) override {
    directions[column] = directions[column] == 1 ? 2 : 1;
    return directions[column];
  }
  int32_t compare_cells(const char16_t* a, const char16_t* b, int32_t column) override {
    const double x = std::strtod(ascii(a).c_str(), nullptr), y = std::strtod(ascii(b).c_str(), nullptr);
    const double d = directions[column] == 1 ? x - y : y - x;
    return d > 0 ? 1 : d < 0 ? -1 : 0;
  }
  // The rest takes no part in lists.
  int32_t on_download(StockRecord*, int32_t, int32_t, int32_t, StoreTime, StoreTime, int32_t, void*) override { return 1; }
  int32_t on_paint_begin(NamiChartContext*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, void*) override { return 1; }
  int32_t on_condition_begin(int32_t, StockRecord*, int32_t, int32_t) override { return 1; }
  int32_t read_data(const char16_t*, StockRecord*, int32_t, int32_t, int32_t*) override { return 1; }
  int32_t on_save(const char16_t*, StockRecord*, int32_t) override { return 1; }
  char16_t* format_cell(char16_t*, int32_t, const StockRecord*, int32_t, int32_t, int32_t) override { return nullptr; }
  void after_load(StockRecord*, int32_t) override {}
  void calc_stock(const StockRecord*, int32_t) override {}
  int32_t edit_condition(const StockRecord*, NamiDialogHost*, int32_t, int32_t) override { return kDialogCancel; }
  void fill_condition_row(NamiListView*, int32_t, int32_t, int32_t) override {}
  int32_t condition_enabled(int32_t, int32_t) override { return 0; }
  int32_t test_condition(const StockRecord*, int32_t, int32_t, int32_t, int32_t) override { return 1; }
  bool alloc_results(int32_t, int32_t, int32_t) override { return true; }
  void free_results() override {}
  void value_range(const StockRecord*, int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t) override {}
  int32_t draw_line(NamiChartContext*, int32_t, int32_t, int32_t) override { return 1; }
  int32_t point_at(NamiChartContext*, int32_t, int32_t, int32_t, int32_t) override { return 1; }
  const char16_t* option_text() override { return nullptr; }
  void edit_options(NamiDialogHost*) override {}

  int directions[kMaxLines] = {1, 1, 1, 1, 1, 1, 1, 1};
  int fillCalls = 0;
  int lastDay = -2;
  int32_t widths_[kMaxLines][kListKinds];

 private:
  static std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  static std::string ascii(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s) out.push_back(static_cast<char>(*s));
    return out;
  }
  int lines_ = 2;
  uint32_t locations_[kMaxLines] = {};
  int32_t visible_[kMaxLines] = {1, 1, 1, 1, 1, 1, 1, 1};
  int32_t colors_[kMaxLines] = {};
  int32_t lead_[kMaxLines] = {};
  const char16_t* names_[kMaxLines + 1] = {u"雲A", u"雲B", u"雲C", u"雲D", u"雲E", u"雲F", u"雲G", u"雲H", nullptr};
};

// A host whose only active plug-in is the double.
struct FakePluginHost {
  explicit FakePluginHost(int lines = 2) : plugin(lines) {
    entry.object = &plugin;
    entry.library = nullptr;
    entry.active = true;
    entry.firstLine = 0;
    host.active.push_back(&entry);
    host.activeLines = plugin.line_count;
  }
  TwoColumnPlugin plugin;
  PluginEntry entry{};
  PluginHost host;
};

// Weekdays of January and February 2024. Stock 0 trades every weekday; stock
// 1 starts after the list date; stock 2 skips the list date; stock 3 trades
// every weekday at falling prices and has three statement periods; stock 4
// trades every weekday with one statement period.
struct ListMarket {
  static constexpr int kListWeekday = 20;  // the list date: the 21st weekday

  explicit ListMarket(int extraStocks = 0) : t(60, 8 + extraStocks) {
    days = t.weekdays(60);
    listDay = days[kListWeekday];
    const char16_t* names[] = {u"東洋製作", u"後発商事", u"休場電機", u"下落建設", u"単期食品"};
    for (int i = 0; i < 5 + extraStocks; ++i) {
      StockRecord* s = t.addStock(i < 5 ? 1301 + i : 2000 + i);
      setStockName(s, i < 5 ? names[i] : u"追加");
      s->market = internMarketName(i % 2 ? u"東証2部" : u"東証1部");
      for (size_t d = 0; d < days.size(); ++d) {
        if (i == 1 && d <= kListWeekday) continue;
        if (i == 2 && d == kListWeekday) continue;
        const int32_t close = i == 3 ? 900 - static_cast<int32_t>(d) * 3 : 400 + i * 37 + static_cast<int32_t>(d) * 2;
        t.addBar(s, days[d], {close - 5, close + 10, close - 10, close}, 1000 + i * 100 + static_cast<int32_t>(d), close);
      }
    }
    prepareStocks(&t.store);
    runIndicatorPass(&t.store, 1, nullptr, 0, nullptr);
    StatementPeriod* p = stockPeriods(&statements, 3);
    statements.counts[3] = 3;
    for (int k = 0; k < 3; ++k) {
      p[k].periodEnd.year = 123 - k;
      p[k].periodEnd.month = 2;
      p[k].periodEnd.day = 31;
      p[k].announced.year = 123 - k;
      p[k].announced.month = 4;
      p[k].announced.day = 15;
      p[k].months = 12;
      p[k].sales = 1234000000.0 - k;
      p[k].ordinaryProfit = 300.0 - 100 * k;  // 300, 200, 100
      p[k].eps = 25;
      p[k].bps = 400;
      p[k].roe = 10.004;
      p[k].equityRatio = 41.26;
    }
    statements.counts[4] = 1;
    StatementPeriod* q = stockPeriods(&statements, 4);
    q[0] = p[0];
    q[0].roe = 10.001;
  }
  StoreTime listDate() const { return t.store.calendar.days[listDay].time; }

  TestStore t;
  std::vector<int> days;
  int listDay = 0;
  StatementStore statements;
};

}  // namespace candora::testing
