// Helpers for the plug-in tests: hand-made aligned series, a canvas and a
// list view that record what they are asked to do, and the built libraries.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "plugin/nami_index.h"

namespace candora::testing {

// A stock whose aligned series are its own bars, one per day.
struct SeriesStock {
  std::vector<DailyBar> bars;
  std::vector<DailyBar*> aligned;
  StockRecord record{};

  // Each day's high, low and close (adjusted).
  struct Day {
    int32_t high, low, close;
  };
  explicit SeriesStock(const std::vector<Day>& days) {
    bars.resize(days.size());
    for (size_t d = 0; d < days.size(); ++d) {
      bars[d] = DailyBar{};
      bars[d].high = days[d].high;
      bars[d].low = days[d].low;
      bars[d].open = bars[d].close = bars[d].adjusted = days[d].close;
    }
    for (DailyBar& b : bars) aligned.push_back(&b);
    record.code = 1301;
    record.bars = bars.data();
    record.aligned_bars = aligned.data();
    record.bar_count = record.aligned_count = static_cast<int32_t>(bars.size());
  }

  // The price averages of the days (-1 = none); an empty one stays null.
  std::vector<float> ma5, ma25, ma75;
  void setAverages(std::vector<float> m5, std::vector<float> m25, std::vector<float> m75) {
    ma5 = std::move(m5);
    ma25 = std::move(m25);
    ma75 = std::move(m75);
    record.ma5 = ma5.empty() ? nullptr : ma5.data();
    record.ma25 = ma25.empty() ? nullptr : ma25.data();
    record.ma75 = ma75.empty() ? nullptr : ma75.data();
  }
};

struct CanvasCall {
  std::string op;
  std::vector<int32_t> args;
  std::vector<NamiPoint> points;
};

class RecordingCanvas final : public NamiCanvas {
 public:
  std::vector<CanvasCall> calls;

  void save() override { add("save", {}); }
  void restore() override { add("restore", {}); }
  void setPen(int32_t style, int32_t width, int32_t color) override { add("pen", {style, width, color}); }
  void setSolidBrush(int32_t color) override { add("solid", {color}); }
  void setHatchBrush(int32_t hatch, int32_t color) override { add("hatch", {hatch, color}); }
  void setNullBrush() override { add("nullbrush", {}); }
  void setBackgroundMode(int32_t mode) override { add("bkmode", {mode}); }
  void setTextColor(int32_t color) override { add("textcolor", {color}); }
  void moveTo(int32_t x, int32_t y) override { add("move", {x, y}); }
  void lineTo(int32_t x, int32_t y) override { add("line", {x, y}); }
  void polyline(const NamiPoint* p, int32_t n) override { add("polyline", {}, p, n); }
  void polygon(const NamiPoint* p, int32_t n) override { add("polygon", {}, p, n); }
  void rectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { add("rect", {l, t, r, b}); }
  void ellipse(int32_t l, int32_t t, int32_t r, int32_t b) override { add("ellipse", {l, t, r, b}); }
  void text(int32_t x, int32_t y, const char16_t*, int32_t) override { add("text", {x, y}); }

  int count(const std::string& op) const {
    int n = 0;
    for (const CanvasCall& c : calls) n += c.op == op;
    return n;
  }
  const CanvasCall* find(const std::string& op) const {
    for (const CanvasCall& c : calls)
      if (c.op == op) return &c;
    return nullptr;
  }

 private:
  void add(const char* op, std::vector<int32_t> args, const NamiPoint* p = nullptr, int32_t n = 0) {
    calls.push_back({op, std::move(args), p ? std::vector<NamiPoint>(p, p + n) : std::vector<NamiPoint>{}});
  }
};

// A pane for values 0-400 with 400 pixels to draw in, and a chart on it.
struct TestChart {
  NamiPaneScale scale{0, 400, 400, 50, 0, 10, 400, 420, 10, 13};
  NamiChartContext ctx{};
  TestChart(NamiCanvas* canvas, NAMI_INDEX* p, int32_t first, int32_t last, int32_t line) {
    ctx.canvas = canvas;
    ctx.scale = &scale;
    ctx.plotLeft = 50;
    ctx.barWidth = 4;
    ctx.firstVisibleDay = first;
    ctx.lastVisibleDay = last;
    ctx.lineWidth = 2;
    ctx.plugin = p;
    ctx.line = line;
  }
};

class RecordingList final : public NamiListView {
 public:
  struct Column {
    int32_t index;
    std::u16string header;
    int32_t width;
    int32_t align;
  };
  std::vector<Column> columns;
  std::vector<std::pair<std::pair<int32_t, int32_t>, std::u16string>> cells;

  void insertColumn(int32_t index, const char16_t* header, int32_t width, int32_t align) override {
    columns.push_back({index, header, width, align});
  }
  void setItemText(int32_t item, int32_t column, const char16_t* text) override {
    cells.push_back({{item, column}, text});
  }
  std::u16string cell(int32_t item, int32_t column) const {
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
      if (it->first == std::make_pair(item, column)) return it->second;
    return u"<unset>";
  }
};

// The folder the build put the libraries in (CTest sets CANDORA_BIN_DIR).
inline std::string binFolder() {
  const char* env = std::getenv("CANDORA_BIN_DIR");
  return env && *env ? std::string(env) : programFolder();
}

// A fresh temporary folder.
// Under XDG_DATA_HOME, which test_main removes after the run.
inline std::string tempFolder(const char* tag) {
  const char* base = std::getenv("XDG_DATA_HOME");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + tag + "-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  const char* dir = mkdtemp(buf.data());
  return dir ? dir : "";
}

}  // namespace candora::testing
