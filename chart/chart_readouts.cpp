/*
 * Turns a laid-out chart and a series index into what the pointer readouts show. readoutTexts
 * builds one pane's lines from the built-in series the options switch on, reading the day's prices
 * through readoutBar, then appends that pane's shown plug-in lines. pointerStatusText gives the
 * date and the pane value under the pointer. pointerStep decides from the pointer's slot whether
 * the readouts change, keeping the last slot in the caller's variable between moves.
 */
#include "chart/chart_readouts.h"

#include <algorithm>
#include <cstdio>

#include "platform/codepage.h"
#include "plugin/host/plugin_host.h"

namespace candora {
namespace {

constexpr int32_t kBlack = namiRgb(0, 0, 0);
constexpr int32_t kPriceAverage[3] = {namiRgb(0, 255, 0), namiRgb(255, 0, 0), namiRgb(0, 0, 255)};
constexpr int32_t kVolumeAverage[3] = {namiRgb(0, 127, 0), namiRgb(127, 0, 0), namiRgb(0, 0, 127)};
constexpr int32_t kIndicator1 = namiRgb(0, 127, 127);
constexpr int32_t kDayChange = namiRgb(127, 127, 127);
// Buffer handed to format_cell, in characters.
constexpr int kCellBuffer = 128;

std::u16string dateText(const CalendarDay* d) { return format16("%i/%i/%i", int(d->year), int(d->month), int(d->day)); }

// "NAME %.1f" of series[i], or the bare name without a value.
ReadoutLine seriesLine(const char* name, const float* series, const StockRecord* s, int i, int32_t color) {
  // A value is shown only when the series exists, i lies inside the aligned series and the entry
  // is not kNoValue; otherwise the line is the name alone, so i = -1 yields bare names.
  const bool has = series && i >= 0 && i < s->aligned_count && series[i] != kNoValue;
  return {has ? fromUtf8(name) + format16(" %.1f", double(series[i])) : fromUtf8(name), color};
}

void pluginLines(const ChartSource& src, int pane, int i, std::vector<ReadoutLine>* out) {
  if (!src.plugins) return;
  for (const PluginEntry* e : src.plugins->active) {
    NAMI_INDEX* o = e->object;
    for (int line = 0; line < o->line_count; ++line) {
      // readoutLines counts lines with this same test, so both agree on how many lines a pane has:
      // a line must be marked visible exactly 1 and be placed in this pane.
      if (o->visible[line] != 1 || o->location[line] != static_cast<uint32_t>(pane)) continue;
      std::u16string text = o->line_names[line] ? o->line_names[line] : u"";
      // For i = -1 only the name is shown; otherwise a null cell still leaves the space after the
      // name.
      if (i != -1) {
        char16_t buf[kCellBuffer] = {};
        const char16_t* cell = o->format_cell(buf, kCellBuffer, src.stock(), src.stockIndex, i, line);
        text += u" ";
        if (cell) text += cell;
      }
      out->push_back({std::move(text), o->colors ? o->colors[line] : kBlack});
    }
  }
}

}  // namespace

const DailyBar* readoutBar(const StockRecord* s, int i) {
  if (!s || i < 0 || i >= s->aligned_count || !s->aligned_bars || !s->aligned_bars[i]) return nullptr;
  // The day's bar is found by its day number among the stock's own bars, scanning from the latest
  // back; no bar with that date gives null.
  const int64_t day = dayNumber(s->aligned_bars[i]->day->time);
  for (int k = s->bar_count - 1; k >= 0; --k)
    if (dayNumber(s->bars[k].day->time) == day) return &s->bars[k];
  return nullptr;
}

std::vector<ReadoutLine> readoutTexts(const ChartSource& src, int pane, int i) {
  std::vector<ReadoutLine> out;
  const StockRecord* s = src.stock();
  if (!s || !src.options) return out;
  const ChartOptions& o = *src.options;
  const DailyBar* bar = readoutBar(s, i);
  switch (pane) {
    case kPaneCandle: {
      out.push_back({bar ? dateText(bar->day) : u"", kBlack});
      const char16_t* const names[4] = {u"始値", u"高値", u"安値", u"終値"};
      // Without a bar (i = -1 or out of range) the four price lines show their names only, and
      // these zeros are never printed.
      const int32_t values[4] = {bar ? bar->open : 0, bar ? bar->high : 0, bar ? bar->low : 0, bar ? bar->close : 0};
      for (int k = 0; k < 4; ++k)
        out.push_back({bar ? names[k] + format16(" %i", values[k]) : std::u16string(names[k]), kBlack});
      if (o.mv5) out.push_back(seriesLine("MA05", s->ma5, s, i, kPriceAverage[0]));
      if (o.mv25) out.push_back(seriesLine("MA25", s->ma25, s, i, kPriceAverage[1]));
      if (o.mv75) out.push_back(seriesLine("MA75", s->ma75, s, i, kPriceAverage[2]));
      break;
    }
    case kPaneVolume:
      out.push_back({bar ? format16("Vol    %i", bar->volume) : u"Vol", kBlack});
      if (o.vmv5) out.push_back(seriesLine("VMA05", s->vma5, s, i, kVolumeAverage[0]));
      if (o.vmv25) out.push_back(seriesLine("VMA25", s->vma25, s, i, kVolumeAverage[1]));
      if (o.vmv75) out.push_back(seriesLine("VMA75", s->vma75, s, i, kVolumeAverage[2]));
      break;
    case kPaneIndicator1:
      if (o.psyco12) out.push_back(seriesLine("PSYCO", s->psy12, s, i, kIndicator1));
      if (o.rsi) out.push_back(seriesLine("RSI", s->rsi14, s, i, kIndicator1));
      break;
    case kPaneIndicator2:
      if (o.oneDay) {
        // The missing day change is the largest float.
        const bool has = bar && bar->change < kNoChange;
        out.push_back({has ? u"前日比" + format16(" %.2f", bar->change) : u"前日比", kDayChange});
      }
      break;
    default:
      // An unknown pane gets no lines at all, not even plug-in ones.
      return out;
  }
  pluginLines(src, pane, i, &out);
  return out;
}

std::u16string pointerStatusText(const ChartLayout& l, int i, int y) {
  const StockRecord* s = l.stock;
  if (!s || i < 0 || i >= s->aligned_count) return {};
  const std::u16string date = dateText(s->aligned_days[i]);
  static const char16_t* const kPaneWords[kPanes] = {u" 蝋燭 ", u" 出来 ", u" サイ ", u" 序数 "};
  const int pane = paneAtY(l, y);
  // When paneAtY finds no pane, the text is the date alone.
  if (pane < 0) return date;
  return date + kPaneWords[pane] + format16("%i", yToValue(l.panes[pane], y));
}

PointerStep pointerStep(const ChartLayout& l, int x, int y, int* lastSlot) {
  PointerStep step;
  const int slot = slotAtX(l, x);
  const StockRecord* s = l.stock;
  if (slot >= 0 && s && s->aligned_count > 0 && l.firstSeries >= 0) {
    step.kind = PointerStep::kShow;
    // The series index is clamped to the last aligned day: firstSeries 95, slot 10 and 100 aligned
    // days give 99.
    step.series = std::min(l.firstSeries + slot, s->aligned_count - 1);
    step.status = pointerStatusText(l, step.series, y);
    *lastSlot = slot;
    return step;
  }
  // Only the first move off the slots clears the readouts; later moves return kNothing until a
  // slot is shown again.
  if (*lastSlot != -1) {
    step.kind = PointerStep::kClear;
    *lastSlot = -1;
  }
  return step;
}

}  // namespace candora
