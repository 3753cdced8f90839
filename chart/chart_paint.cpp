/*
 * Paints one stock's chart onto a ChartCanvas through a layout that prepareLayout has already
 * given its visible range. paintChart selects the font, divides the height among the shown panes
 * by the option weights, then paints candles, volume and the two indicator panes in that order.
 * Each pane first folds a value range from its bars, enabled series, plug-in value_range calls and
 * drawing objects; scalePane turns that range into a scale and draws axes, grid and dates; the
 * pane then draws its bars, lines and stacked legends, and its plug-in lines last. Drawing objects
 * and simulation marks follow over all panes, and canvas state is saved and restored around the
 * whole painting.
 */
#include "chart/chart_paint.h"

#include <algorithm>
#include <cstdio>

#include "chart/drawing_paint.h"
#include "plugin/host/plugin_host.h"

namespace candora {
namespace {

constexpr int32_t kBlack = namiRgb(0, 0, 0);
constexpr int32_t kGrid = namiRgb(230, 230, 230);
constexpr int32_t kRising = namiRgb(255, 0, 0);
constexpr int32_t kFalling = namiRgb(0, 144, 255);
constexpr int32_t kVolumeFill = namiRgb(0, 255, 0);
constexpr int32_t kAverage[3] = {namiRgb(0, 255, 0), namiRgb(255, 0, 0), namiRgb(0, 0, 255)};
constexpr int32_t kPsyco = namiRgb(0, 127, 127);
constexpr int32_t kRsi = namiRgb(127, 127, 0);
constexpr int32_t kDayChange = namiRgb(127, 127, 127);
// One colour per condition set, indexed by the set number of each hit list.
constexpr int32_t kSimColors[kSets] = {
    namiRgb(0, 0, 0),     namiRgb(153, 51, 0),  namiRgb(255, 0, 0),   namiRgb(255, 102, 0),
    namiRgb(255, 255, 0), namiRgb(0, 255, 0),   namiRgb(0, 0, 255),   namiRgb(255, 0, 255),
    namiRgb(192, 192, 192), namiRgb(240, 240, 240)};
// A day change at or above this is none. The marker is the largest float
// held as a double, which lies just below the literal 3.4028235e38.
constexpr double kNoChangeFrom = kNoChange;
// The candle pane's range before any bar is seen.
constexpr int32_t kNoLowYet = 100000000;

// Widens each byte to one UTF-16 unit, so only ASCII text comes out right.
std::u16string ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

std::u16string formatInt(const char* format, long long v) {
  char buf[48];
  // The value is narrowed to int before formatting.
  std::snprintf(buf, sizeof buf, format, static_cast<int>(v));
  return ascii(buf);
}

// Used when an integer label is wider than the left margin: for example 1500000 becomes "1.5e+06".
std::u16string formatG(long long v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return ascii(buf);
}

struct Range {
  double low;
  double high;
  void fold(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

// What one pane painting needs at hand.
struct PaneContext {
  ChartCanvas* c;
  ChartLayout* l;
  const ChartSource& src;
  const StockRecord* s;
  int pane;
  int legendY;
};

bool visibleBars(const ChartLayout& l) { return l.firstBar >= 0 && l.lastBar >= l.firstBar; }
bool visibleSeries(const ChartLayout& l) { return l.firstSeries >= 0 && l.lastSeries >= l.firstSeries; }

// Calls f(entry, line, running number) for every shown plug-in line of pane.
template <typename F>
void forPaneLines(const PluginHost* host, int pane, F f) {
  if (!host) return;
  for (PluginEntry* e : host->active) {
    NAMI_INDEX* o = e->object;
    for (int line = 0; line < o->line_count; ++line)
      if (o->visible[line] == 1 && o->location[line] == static_cast<uint32_t>(pane)) f(e, line, e->firstLine + line);
  }
}

// The plug-in lines of the pane widen its range through value_range, then
// the stock's drawing objects of the pane.
void foldPluginRanges(const PaneContext& p, Range* r) {
  if (visibleSeries(*p.l))
    forPaneLines(p.src.plugins, p.pane, [&](PluginEntry* e, int line, int) {
      // The range is clamped to plus or minus 2e9 so it fits int32_t; the plug-in may move lo and
      // hi, but min and max below mean it can only widen the range.
      int32_t lo = static_cast<int32_t>(std::clamp(r->low, -2e9, 2e9));
      int32_t hi = static_cast<int32_t>(std::clamp(r->high, -2e9, 2e9));
      e->object->value_range(p.s, p.l->firstSeries, p.l->lastSeries, p.src.stockIndex, &lo, &hi, line);
      r->low = std::min(r->low, static_cast<double>(lo));
      r->high = std::max(r->high, static_cast<double>(hi));
    });
  foldDrawingsRange(p.s, p.pane, &r->low, &r->high);
}

void foldSeries(const ChartLayout& l, const StockRecord* s, const float* series, Range* r) {
  // Negative values mark missing days and are left out; the loop also stops at the stock's
  // aligned_count.
  if (!series || !visibleSeries(l)) return;
  for (int i = l.firstSeries; i <= l.lastSeries && i < s->aligned_count; ++i)
    if (series[i] >= 0) r->fold(series[i]);
}

// Axes, grid and labels of the pane whose scale is set.
void drawAxes(PaneContext& p) {
  ChartCanvas* c = p.c;
  ChartLayout& l = *p.l;
  PaneScale& sc = l.panes[p.pane];
  const int L = l.plotLeft, P = l.penWidth, B = l.barWidth;
  const int top = l.paneTop[p.pane];
  const int right = l.plotRight + B;
  c->setBackgroundMode(kBackgroundTransparent);
  c->setTextColor(kBlack);
  const int h = c->textHeight();
  // 1. Value labels, right-aligned against the plot's left edge.
  for (long long g = sc.low; g <= sc.high; g += sc.step) {
    std::u16string t = formatInt("%i", g);
    int w = c->textWidth(t);
    if (w > L) {
      t = formatG(g);
      w = c->textWidth(t);
    }
    c->drawText(L - P - w, valueToY(sc, static_cast<double>(g)) - h / 2, t);
  }
  // 2. Horizontal grid.
  c->setPen(kPenSolid, P, kGrid);
  // Grid lines lie strictly between low and high, where the frame lines are drawn instead.
  for (long long g = static_cast<long long>(sc.low) + sc.step; g < sc.high; g += sc.step) {
    const int y = valueToY(sc, static_cast<double>(g));
    c->moveTo(L, y);
    c->lineTo(right, y);
  }
  // 3. Vertical grid and dates on the first and every fifth trading day.
  const MarketCalendar* cal = l.calendar;
  const int from = calendarIndexOf(cal, l.start);
  if (from >= 0) {
    int k = 0;
    // Counts only trading days, at most daysShown of them, from the start's calendar entry; x uses
    // the same (k + 2) bar widths as seriesX, so a date lines up with its bar.
    for (int i = from; i < cal->count && k < l.daysShown; ++i) {
      if (cal->days[i].trading != 1) continue;
      if (k % 5 == 0) {
        const int x = (k + 2) * B + L;
        c->setPen(kPenSolid, P, kGrid);
        c->moveTo(x, sc.bottom - sc.margin);
        c->lineTo(x, top + sc.margin);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%i/%i", cal->days[i].month, cal->days[i].day);
        const std::u16string t = ascii(buf);
        c->drawText(x - c->textWidth(t) / 2, sc.bottom + P - h, t);
      }
      ++k;
    }
  }
  // 4. Axes and the frame lines at low and high.
  c->setPen(kPenSolid, P, kBlack);
  c->moveTo(L, sc.bottom - sc.margin);
  c->lineTo(L, top + sc.margin);
  c->moveTo(right, sc.bottom - sc.margin);
  c->lineTo(right, top + sc.margin);
  const int yLow = valueToY(sc, sc.low), yHigh = valueToY(sc, sc.high);
  c->moveTo(L, yLow);
  c->lineTo(right, yLow);
  c->moveTo(L, yHigh);
  c->lineTo(right, yHigh);
  // The top frame line is kept in the scale and starts the legend stack.
  sc.topLineY = yHigh;
  p.legendY = yHigh;
}

// Sets the pane's scale from the range and draws its axes.
void scalePane(PaneContext& p, Range r, bool floating) {
  // Builds a scale from the folded range with as many labels as mostLabels allows between the
  // pane's top and bottom, then draws the axes.
  ChartLayout& l = *p.l;
  const int top = l.paneTop[p.pane], bottom = l.panes[p.pane].bottom;
  const int labelHeight = l.fontHeight + l.penWidth;
  // Indicator pane 1 measures its labels with the font's own metrics.
  const int fontHeight = p.pane == kPaneIndicator1 ? p.c->textHeight() : l.fontHeight;
  const int most = mostLabels(top, bottom, labelHeight, fontHeight);
  ScaleRange range;
  // A floating pane with nothing in its range gets -1 to 1 in steps of 1 rather than an empty
  // scale.
  if (floating && r.low == 0 && r.high == 0)
    range = {-1, 1, 1};
  else
    range = floating ? readableScaleF(r.low, r.high, most) : readableScale(r.low, r.high, most);
  l.currentPane = p.pane;
  l.panes[p.pane].labelHeight = labelHeight;
  setPaneScale(&l.panes[p.pane], range, top, bottom, labelHeight);
  drawAxes(p);
}

void legend(PaneContext& p, const char16_t* text, int32_t color) {
  // Nothing is drawn, and legendY does not move, while the legend is off.
  if (!p.src.options->legend()) return;
  p.c->setBackgroundMode(kBackgroundTransparent);
  p.c->setTextColor(color);
  p.c->drawText(p.l->legendX, p.legendY, std::u16string_view(text));
  p.legendY += p.l->panes[p.pane].labelHeight;
}

// An indicator line over the visible series: values above 0 are drawn; with
// breaks set, a value after a missing one (-1) starts a new stroke.
void seriesLine(PaneContext& p, const float* series, int32_t color, bool breaks) {
  if (!series || !visibleSeries(*p.l)) return;
  const ChartLayout& l = *p.l;
  const PaneScale& sc = l.panes[p.pane];
  p.c->setPen(kPenSolid, l.penWidth, color);
  float previous = kNoValue;
  bool started = false;
  for (int i = l.firstSeries; i <= l.lastSeries && i < p.s->aligned_count; ++i) {
    const float v = series[i];
    // A value of 0 or below is skipped; only a previous value equal to kNoValue starts a new
    // stroke, so a 0 does not break the line.
    if (v > 0) {
      const int x = seriesX(l, i), y = valueToY(sc, v);
      // Without breaks only the first drawn value moves; every later one joins the last point,
      // bridging gaps.
      const bool fresh = breaks ? (i == l.firstSeries || previous == kNoValue) : !started;
      if (fresh)
        p.c->moveTo(x, y);
      else
        p.c->lineTo(x, y);
      started = true;
    }
    previous = v;
  }
}

void averages(PaneContext& p, const float* const series[3], const int on[3], bool breaks) {
  // Labels for the 5-, 25- and 75-day averages, in series order; each enabled one writes its
  // legend and then its line.
  static const char16_t* const kNames[3] = {u"5日", u"25日", u"75日"};
  for (int k = 0; k < 3; ++k) {
    if (!on[k]) continue;
    legend(p, kNames[k], kAverage[k]);
    seriesLine(p, series[k], kAverage[k], breaks);
  }
}

// The pane's plug-in lines: draw_line, and when it leaves the curve to the
// chart, point_at over the visible days and on into the lead area.
void pluginLines(PaneContext& p) {
  ChartLayout& l = *p.l;
  if (!visibleSeries(l)) return;
  forPaneLines(p.src.plugins, p.pane, [&](PluginEntry* e, int line, int running) {
    NAMI_INDEX* o = e->object;
    NamiChartContext ctx{};
    ctx.canvas = p.c;
    ctx.scale = &l.panes[p.pane];
    ctx.plotLeft = l.plotLeft;
    ctx.barWidth = l.barWidth;
    ctx.firstVisibleDay = l.firstSeries;
    ctx.lastVisibleDay = l.lastSeries;
    // The lead area is the visible slots the shown days leave free on the right.
    ctx.leadDays = l.visibleSlots - l.daysShown;
    ctx.lineWidth = l.penWidth;
    ctx.plugin = o;
    ctx.stockIndex = p.src.stockIndex;
    ctx.line = line;
    // The running number is set only while this line draws and reset to -1 afterwards.
    l.pluginLine = running;
    // Saving and restoring around each line keeps a plug-in's pen or brush changes from reaching
    // the next line or pane.
    p.c->save();
    p.c->setPen(kPenSolid, l.penWidth, o->colors[line]);
    // A return of 0 leaves the curve to the chart: point_at is called for every visible series
    // index and then for each lead day past the last one.
    if (o->draw_line(&ctx, p.src.stockIndex, l.firstSeries, l.lastSeries) == 0) {
      for (int i = l.firstSeries; i <= l.lastSeries && i < p.s->aligned_count; ++i)
        o->point_at(&ctx, p.src.stockIndex, i, seriesX(l, i), line);
      for (int i = l.lastSeries + 1; i <= l.lastSeries + ctx.leadDays; ++i)
        o->point_at(&ctx, p.src.stockIndex, i, seriesX(l, i), line);
    }
    p.c->restore();
    l.pluginLine = -1;
  });
}

void candlePane(PaneContext& p) {
  const ChartLayout& l = *p.l;
  const StockRecord* s = p.s;
  const ChartOptions& o = *p.src.options;
  // The low starts high and the high at 0, so the first visible bar sets both.
  Range r{kNoLowYet, 0};
  if (visibleBars(l))
    for (int b = l.firstBar; b <= l.lastBar; ++b) {
      r.low = std::min<double>(r.low, s->bars[b].low);
      r.high = std::max<double>(r.high, s->bars[b].high);
    }
  const float* const series[3] = {s->ma5, s->ma25, s->ma75};
  const int on[3] = {o.mv5, o.mv25, o.mv75};
  for (int k = 0; k < 3; ++k)
    if (on[k]) foldSeries(l, s, series[k], &r);
  foldPluginRanges(p, &r);
  scalePane(p, r, false);

  const PaneScale& sc = l.panes[kPaneCandle];
  // The body's half width is half a bar less the pen, so neighbouring bodies keep a gap.
  const int P = l.penWidth, w = l.barWidth / 2 - P;
  if (visibleBars(l))
    for (int b = l.firstBar; b <= l.lastBar; ++b) {
      const DailyBar& bar = s->bars[b];
      const int x = dayX(l, bar.day->time);
      // The wick is drawn first so the body rectangle covers it.
      p.c->setPen(kPenSolid, P, kBlack);
      p.c->moveTo(x, valueToY(sc, bar.high));
      p.c->lineTo(x, valueToY(sc, bar.low));
      const int yo = valueToY(sc, bar.open), yc = valueToY(sc, bar.close);
      if (bar.open != bar.close) {
        p.c->setSolidBrush(bar.close > bar.open ? kRising : kFalling);
        p.c->rectangle(x - w, std::min(yo, yc), x + w, std::max(yo, yc));
      } else {
        p.c->moveTo(x + w, yo);
        p.c->lineTo(x - w, yo);
      }
    }
  averages(p, series, on, true);
  pluginLines(p);
}

void volumePane(PaneContext& p) {
  const ChartLayout& l = *p.l;
  const StockRecord* s = p.s;
  const ChartOptions& o = *p.src.options;
  // The volume scale always includes 0, since each bar rises from it.
  Range r{0, 0};
  if (visibleBars(l))
    for (int b = l.firstBar; b <= l.lastBar; ++b) r.high = std::max<double>(r.high, s->bars[b].volume);
  const float* const series[3] = {s->vma5, s->vma25, s->vma75};
  const int on[3] = {o.vmv5, o.vmv25, o.vmv75};
  for (int k = 0; k < 3; ++k)
    if (on[k]) foldSeries(l, s, series[k], &r);
  foldPluginRanges(p, &r);
  scalePane(p, r, false);

  const PaneScale& sc = l.panes[kPaneVolume];
  const int w = l.barWidth / 2 - l.penWidth;
  p.c->setPen(kPenSolid, l.penWidth, kBlack);
  p.c->setSolidBrush(kVolumeFill);
  if (visibleBars(l))
    for (int b = l.firstBar; b <= l.lastBar; ++b) {
      const int x = dayX(l, s->bars[b].day->time);
      const int y0 = valueToY(sc, 0), yv = valueToY(sc, s->bars[b].volume);
      p.c->rectangle(x - w, std::min(y0, yv), x + w, std::max(y0, yv));
    }
  // Volume averages are drawn without breaks, joining across missing days.
  averages(p, series, on, false);
  pluginLines(p);
}

void indicator1Pane(PaneContext& p) {
  const ChartLayout& l = *p.l;
  const ChartOptions& o = *p.src.options;
  Range r{0, 0};
  // Psychological line and RSI share one integer scale, their legends stacked in this order.
  if (o.psyco12) foldSeries(l, p.s, p.s->psy12, &r);
  if (o.rsi) foldSeries(l, p.s, p.s->rsi14, &r);
  foldPluginRanges(p, &r);
  scalePane(p, r, false);
  if (o.psyco12) {
    legend(p, u"サイコロジカル", kPsyco);
    seriesLine(p, p.s->psy12, kPsyco, true);
  }
  if (o.rsi) {
    legend(p, u"RSI", kRsi);
    seriesLine(p, p.s->rsi14, kRsi, true);
  }
  pluginLines(p);
}

void indicator2Pane(PaneContext& p) {
  const ChartLayout& l = *p.l;
  const StockRecord* s = p.s;
  const bool on = p.src.options->oneDay != 0;
  Range r{0, 0};
  if (on && visibleBars(l))
    for (int b = l.firstBar; b <= l.lastBar; ++b)
      if (s->bars[b].change < kNoChangeFrom) r.fold(s->bars[b].change);
  foldPluginRanges(p, &r);
  // This pane alone uses the floating scale, since day changes can be fractional and negative.
  scalePane(p, r, true);
  if (on) {
    legend(p, u"株価前日比", kDayChange);
    const PaneScale& sc = l.panes[kPaneIndicator2];
    p.c->setPen(kPenSolid, l.penWidth, kDayChange);
    bool started = false;
    if (visibleBars(l))
      for (int b = l.firstBar; b <= l.lastBar; ++b) {
        if (s->bars[b].change >= kNoChangeFrom) continue;
        const int x = dayX(l, s->bars[b].day->time), y = valueToY(sc, s->bars[b].change);
        // Days without a change are skipped and the line joins the days either side.
        if (started)
          p.c->lineTo(x, y);
        else
          p.c->moveTo(x, y);
        started = true;
      }
  }
  pluginLines(p);
}

void simulationMarks(ChartCanvas* c, const ChartLayout& l, const SimStockResult& sim, int bottom, int pen) {
  // The rectangles are hollow, from the top of the drawing to bottom, one bar wide on each hit
  // day.
  c->setNullBrush();
  const int half = l.barWidth / 2;
  for (int k = 0; k < kSets; ++k) {
    c->setPen(kPenSolid, pen, kSimColors[k]);
    for (const SimHit& hit : sim.hitLists[k]) {
      if (!hit.day) continue;
      const StoreTime d = hit.day->time;
      // Hits outside start to end, compared by day number, draw nothing.
      if (dayNumber(d) < dayNumber(l.start) || dayNumber(d) > dayNumber(l.end)) continue;
      const int x = dayX(l, d);
      c->rectangle(x - half, 0, x + half, bottom);
    }
  }
}

}  // namespace

const StockRecord* ChartSource::stock() const {
  // Null when there is no store or the index is out of range, which makes paintChart draw nothing.
  if (!store || stockIndex < 0 || stockIndex >= store->stockCount) return nullptr;
  return &store->stocks[stockIndex];
}

void prepareLayout(ChartLayout* l, const ChartSource& src, StoreTime end, int width) {
  setLayoutStock(l, src.stock(), src.store ? &src.store->calendar : nullptr);
  // leadDays is set before layoutHorizontal because computeVisibleRange reads it through
  // leadAdjustedDays.
  l->leadDays = leadDaysInForce(*src.options, src.plugins);
  l->end = end;
  layoutHorizontal(l, width, src.options->legend());
}

void paintChart(ChartCanvas* c, ChartLayout* l, const ChartSource& src, int bottom, int top, int markerPen) {
  const StockRecord* s = src.stock();
  // Without a stock or options nothing is drawn and the canvas is untouched.
  if (!s || !src.options) return;
  // 1. Font and lead days.
  l->canvas = c;
  c->save();
  c->setFontHeight(l->fontHeight);
  l->leadDays = leadDaysInForce(*src.options, src.plugins);
  // 2. Pane heights.
  bool shown[kPanes];
  for (int k = 0; k < kPanes; ++k) shown[k] = src.options->paneShown(k);
  dividePanes(l, src.options->weights, shown, top, bottom);
  // 3. The panes.
  void (*const painters[kPanes])(PaneContext&) = {candlePane, volumePane, indicator1Pane, indicator2Pane};
  for (int k = 0; k < kPanes; ++k) {
    if (!shown[k]) continue;
    // legendY starts at 0 and is set by drawAxes before any legend is drawn.
    PaneContext p{c, l, src, s, k, 0};
    painters[k](p);
  }
  // 4. The stock's drawing objects: a font 20 high on the screen, the
  // layout's font height on paper and in files.
  paintDrawings(c, *l, markerPen == 1 ? kNewTextHeight : l->fontHeight);
  // 5. Simulation marks.
  if (src.options->simMarks && src.sim) simulationMarks(c, *l, *src.sim, bottom, markerPen);
  c->restore();
  l->canvas = nullptr;
}

std::u16string chartTitle(const StockRecord* s) {
  if (!s) return u"チャート";
  std::u16string t(stockName(s));
  // Name, code and market are joined by commas; a null market is left empty.
  t += u"," + formatInt("%i", s->code) + u",";
  if (s->market) t += s->market;
  return t + u" - チャート";
}

std::u16string chartStatusText(const ChartLayout& l) {
  char a[48], b[48];
  std::snprintf(a, sizeof a, "%i/%i/%i", l.startDate.year, l.startDate.month, l.startDate.day);
  std::snprintf(b, sizeof b, "%i/%i/%i", l.endDate.year, l.endDate.month, l.endDate.day);
  // The two dates are joined by a full-width tilde.
  return ascii(a) + u"\uFF5E" + ascii(b);
}

}  // namespace candora
