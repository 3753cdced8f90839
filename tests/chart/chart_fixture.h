// A small market for the chart tests: weekday trading from a Monday, market
// holidays on which no stock trades, stocks that miss days of their own, and
// the indicator pass run over them as a load runs it. Also a canvas that
// records what the chart drew.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/indicator_pass.h"
#include "chart/chart_canvas.h"
#include "common/store_builder.h"
#include "store/prepare.h"

namespace candora::testing {

class ChartMarket {
 public:
  ChartMarket(CivilDate first, CivilDate last, std::vector<CivilDate> holidays = {})
      : holidays_(std::move(holidays)) {
    ok_ = makeEmptyStore(&store, first, last, 4);
  }
  ~ChartMarket() { clearStore(&store); }
  ChartMarket(const ChartMarket&) = delete;
  ChartMarket& operator=(const ChartMarket&) = delete;

  bool ok() const { return ok_; }

  // A stock trading every weekday but the holidays and the missed dates;
  // from is the first date it trades on.
  StockRecord* add(int32_t code, int seed, std::vector<CivilDate> missed = {}, CivilDate from = {}) {
    StockRecord* s = addWeekdayStock(&store, {code, u"銘柄" + std::u16string(1, u'A' + store.stockCount), u"東証1部"}, seed);
    int kept = 0;
    for (int i = 0; i < s->bar_count; ++i) {
      const CalendarDay* d = s->bars[i].day;
      auto same = [d](const CivilDate& c) { return c.year == d->year && c.month == d->month && c.day == d->day; };
      if (std::any_of(holidays_.begin(), holidays_.end(), same) || std::any_of(missed.begin(), missed.end(), same))
        continue;
      if (from.year && dateKey(d->year, d->month, d->day) < dateKey(from.year, from.month, from.day)) continue;
      s->bars[kept++] = s->bars[i];
    }
    s->bar_count = kept;
    return s;
  }

  // Trading flags, aligned series and indicators, as after a load.
  void finish() {
    prepareStocks(&store);
    runIndicatorPass(&store, 1, nullptr, 0, nullptr);
  }

  PriceStore store{};

 private:
  std::vector<CivilDate> holidays_;
  bool ok_ = false;
};

inline StoreTime at(int y, int m, int d) { return makeStoreTime(y, m, d); }

struct DrawCall {
  std::string op;
  std::vector<int32_t> args;
  std::u16string text;
  int32_t pen;    // pen colour in force
  int32_t brush;  // brush colour in force, -1 none
};

// Texts measure 7 pixels a character and 12 high.
class RecordingChartCanvas final : public ChartCanvas {
 public:
  std::vector<DrawCall> calls;

  void save() override { stack_.push_back({pen_, brush_}); }
  void restore() override {
    if (stack_.empty()) return;
    pen_ = stack_.back().first;
    brush_ = stack_.back().second;
    stack_.pop_back();
  }
  void setPen(int32_t style, int32_t, int32_t color) override { pen_ = style == kPenNull ? -1 : color; }
  void setSolidBrush(int32_t color) override { brush_ = color; }
  void setHatchBrush(int32_t, int32_t color) override { brush_ = color; }
  void setNullBrush() override { brush_ = -1; }
  void setBackgroundMode(int32_t) override {}
  void setTextColor(int32_t color) override { textColor_ = color; }
  void moveTo(int32_t x, int32_t y) override { add("move", {x, y}); }
  void lineTo(int32_t x, int32_t y) override { add("line", {x, y}); }
  void polyline(const NamiPoint*, int32_t n) override { add("polyline", {n}); }
  void polygon(const NamiPoint*, int32_t n) override { add("polygon", {n}); }
  void rectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { add("rect", {l, t, r, b}); }
  void ellipse(int32_t l, int32_t t, int32_t r, int32_t b) override { add("ellipse", {l, t, r, b}); }
  void text(int32_t x, int32_t y, const char16_t* s, int32_t n) override {
    calls.push_back({"text", {x, y}, std::u16string(s, n), textColor_, brush_});
  }
  void setFontHeight(int32_t) override {}
  int32_t textWidth(std::u16string_view s) override { return 7 * static_cast<int32_t>(s.size()); }
  int32_t textHeight() override { return 12; }

  std::vector<const DrawCall*> where(const std::string& op, int32_t pen = -2) const {
    std::vector<const DrawCall*> out;
    for (const DrawCall& c : calls)
      if (c.op == op && (pen == -2 || c.pen == pen)) out.push_back(&c);
    return out;
  }
  std::vector<std::u16string> texts() const {
    std::vector<std::u16string> out;
    for (const DrawCall& c : calls)
      if (c.op == "text") out.push_back(c.text);
    return out;
  }
  bool hasText(const std::u16string& t) const {
    const auto all = texts();
    return std::find(all.begin(), all.end(), t) != all.end();
  }

 private:
  void add(const char* op, std::vector<int32_t> args) { calls.push_back({op, std::move(args), {}, pen_, brush_}); }
  int32_t pen_ = 0, brush_ = -1, textColor_ = 0;
  std::vector<std::pair<int32_t, int32_t>> stack_;
};

}  // namespace candora::testing
