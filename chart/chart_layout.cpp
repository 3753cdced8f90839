/*
 * Maps a stock's bars and the market calendar onto the chart's x axis and panes. setLayoutStock
 * and the layout's end and lead days come first; layoutHorizontal then sets margins and slot
 * counts and calls computeVisibleRange, which walks back from the end date by trading days to find
 * the start date, the visible bar indexes and the aligned series indexes. dayX, seriesX and
 * slotAtX convert between those indexes and pixels, dividePanes splits the height, and
 * scrollSetting and scrollTo translate between the end date and a scroll bar position. Calendar
 * entries are indexed by day number from the first entry, so entry k is k days after it.
 */
#include "chart/chart_layout.h"

#include <algorithm>

namespace candora {
namespace {

// A calendar is usable only with an entry array and at least one entry.
bool usable(const MarketCalendar* c) { return c && c->days && c->count > 0; }

// The entry of t, clamped into the calendar.
int clampedIndex(const MarketCalendar* c, StoreTime t) {
  // For example, with the first entry on day number 100, a time on day 103 gives 3, one before day
  // 100 gives 0 and one past the last entry gives count - 1.
  const int64_t k = dayNumber(t) - dayNumber(c->days[0].time);
  return static_cast<int>(std::clamp<int64_t>(k, 0, c->count - 1));
}

StoreTime lastAlignedTime(const StockRecord* s) {
  // Prefers the last aligned day when its pointer is set, else the last bar's day; callers check
  // hasBars first, since bar_count - 1 needs at least one bar.
  if (s->aligned_count > 0 && s->aligned_days[s->aligned_count - 1]) return s->aligned_days[s->aligned_count - 1]->time;
  return s->bars[s->bar_count - 1].day->time;
}

bool hasBars(const StockRecord* s) { return s && s->bar_count > 0 && s->bars && s->bars[0].day; }

}  // namespace

int calendarIndexOf(const MarketCalendar* c, StoreTime t) {
  // Unlike clampedIndex, a time outside the calendar gives -1 rather than the nearest end.
  if (!usable(c)) return -1;
  const int64_t k = dayNumber(t) - dayNumber(c->days[0].time);
  return k >= 0 && k < c->count ? static_cast<int>(k) : -1;
}

int tradingDaysBetween(const MarketCalendar* c, StoreTime a, StoreTime b) {
  // Zero when the range is reversed or lies wholly outside the calendar; otherwise both ends are
  // clamped in and only entries with trading == 1 count, so a and b on the same trading day give
  // 1.
  if (!usable(c) || dayNumber(b) < dayNumber(a)) return 0;
  const int64_t first = dayNumber(c->days[0].time);
  if (dayNumber(b) < first || dayNumber(a) > first + c->count - 1) return 0;
  int n = 0;
  for (int k = clampedIndex(c, a), last = clampedIndex(c, b); k <= last; ++k) n += c->days[k].trading == 1;
  return n;
}

StoreTime moveByTradingDays(const MarketCalendar* c, StoreTime end, int delta) {
  if (!usable(c)) return end;
  // The start is clamped into the calendar, so even a delta of 0 returns the clamped entry's time
  // rather than end itself.
  int idx = clampedIndex(c, end);
  for (; delta > 0; --delta) {
    int j = idx + 1;
    while (j < c->count && c->days[j].trading != 1) ++j;
    // No trading day follows: the result is the last entry, trading or not, and the remaining
    // steps are dropped.
    if (j >= c->count) {
      idx = c->count - 1;
      break;
    }
    idx = j;
  }
  for (; delta < 0; ++delta) {
    int j = idx - 1;
    while (j >= 0 && c->days[j].trading != 1) --j;
    // No earlier trading day: stay where the walk has reached.
    if (j < 0) break;
    idx = j;
  }
  return c->days[idx].time;
}

void setLayoutStock(ChartLayout* l, const StockRecord* stock, const MarketCalendar* calendar) {
  l->stock = stock;
  l->calendar = calendar;
}

void layoutHorizontal(ChartLayout* l, int width, bool legend) {
  // Example with the screen values (font 12, pen 1, bar 8), width 800 and a legend: plotLeft 62,
  // right margin 156, usable width 580, 72 slots, 70 visible, plotRight 638, legendX 656. A bar
  // width below 1 is taken as 1 to avoid dividing by zero.
  const int F = l->fontHeight, P = l->penWidth, B = std::max(1, l->barWidth);
  l->plotLeft = 2 * P + 5 * F;
  const int right = legend ? 13 * F : 2 * F;
  const int usableWidth = width - right - l->plotLeft - 2 * P;
  // A window narrower than its margins shows no slots rather than negative ones.
  const int slots = std::max(0, usableWidth / B);
  // Two slots are kept aside: the first visible day sits at plotLeft + 2 bar widths, as dayX and
  // seriesX place it.
  l->visibleSlots = std::max(0, slots - 2);
  l->plotRight = l->plotLeft + B * slots;
  l->plotWidth = B * slots;
  l->legendX = width - right + F;
  for (PaneScale& s : l->panes) s.labelHeight = F + P;
  // Needs stock, calendar, end and leadDays already set, since the visible range reads them.
  computeVisibleRange(l);
}

int leadAdjustedDays(const ChartLayout& l) {
  const int V = l.visibleSlots;
  if (!hasBars(l.stock)) return V;
  // G counts calendar days, not trading days, from the end date to the stock's last day. Example:
  // 70 visible slots, 5 lead days and an end on the last day give G 0 and 65 days shown; an end
  // past the last day makes G negative and shows fewer still.
  const int64_t G = dayNumber(lastAlignedTime(l.stock)) - dayNumber(l.end);
  if (G >= l.leadDays) return V;
  return static_cast<int>(std::max<int64_t>(0, V + G - l.leadDays));
}

void computeVisibleRange(ChartLayout* l) {
  const StockRecord* s = l->stock;
  const MarketCalendar* c = l->calendar;
  // Every index starts at -1, which is what stays when there is nothing to show.
  l->firstBar = l->lastBar = l->firstSeries = l->lastSeries = -1;
  l->daysShown = leadAdjustedDays(*l);
  if (!hasBars(s) || !usable(c)) {
    l->start = l->end;
    l->startDate = breakDown(l->start);
    l->endDate = breakDown(l->end);
    return;
  }
  const int D = l->daysShown;
  int idx = clampedIndex(c, l->end);
  bool unset = false;
  // Each step moves to the previous trading entry, so after D steps idx is the D-th trading day
  // before the end's entry.
  for (int k = 0; k < D; ++k) {
    int j = idx - 1;
    while (j >= 0 && c->days[j].trading != 1) --j;
    if (j < 0) {
      // No earlier trading day at all: the end jumps to the stock's last day and the start is
      // taken from the first bar below.
      unset = true;
      l->end = lastAlignedTime(s);
      break;
    }
    idx = j;
    // At entry 0 the end is moved forward to the D-th trading day after it, so the window stays D
    // days wide; if the calendar runs out first the stock's last day is used.
    if (idx == 0) {
      // At the calendar's first entry: show D trading days from there.
      int e = 0;
      for (int n = 0; n < D;) {
        if (++e >= c->count) break;
        n += c->days[e].trading == 1;
      }
      l->end = e < c->count ? c->days[e].time : lastAlignedTime(s);
      break;
    }
  }
  const StoreTime firstBarTime = s->bars[0].day->time;
  l->start = unset ? firstBarTime : c->days[idx].time;
  // The start never precedes the stock's first bar.
  if (dayNumber(l->start) < dayNumber(firstBarTime)) l->start = firstBarTime;

  l->firstBar = firstBarOnOrAfter(s, l->start);
  l->lastBar = lastBarOnOrBefore(s, l->end);
  // An empty or inverted bar range leaves both bar indexes at -1.
  if (l->firstBar < 0 || l->lastBar < 0 || l->firstBar > l->lastBar) l->firstBar = l->lastBar = -1;
  if (s->aligned_count > 0) {
    // Series index i is the (i+1)-th trading day from the first bar: a start on the first bar's
    // trading day counts 1 and gives index 0; both ends are capped at the last aligned entry.
    l->firstSeries = std::min(s->aligned_count - 1, tradingDaysBetween(c, firstBarTime, l->start) - 1);
    l->lastSeries = std::min(s->aligned_count - 1, tradingDaysBetween(c, firstBarTime, l->end) - 1);
  }
  l->startDate = breakDown(l->start);
  l->endDate = breakDown(l->end);
}

int dayX(const ChartLayout& l, StoreTime day) {
  // The start itself, when a trading day, counts 1 and lands at plotLeft + 2 bar widths, the same
  // x seriesX gives firstSeries, so bars and lines line up.
  return (tradingDaysBetween(l.calendar, l.start, day) + 1) * l.barWidth + l.plotLeft;
}

int seriesX(const ChartLayout& l, int series) { return (series - l.firstSeries + 2) * l.barWidth + l.plotLeft; }

int slotAtX(const ChartLayout& l, int x) {
  if (x < l.plotLeft || x > l.plotRight || l.barWidth <= 0) return -1;
  // Half a bar is taken off so a bar's whole width maps to its slot. With bar 8 and plotLeft 62, x
  // 78 (first bar's centre) gives slot 0 and x 86 gives slot 1; points left of the first bar clamp
  // to 0.
  return std::max(0, (x - l.barWidth / 2 - l.plotLeft) / l.barWidth - 1);
}

int seriesAtX(const ChartLayout& l, int x) {
  const int slot = slotAtX(l, x);
  return slot < 0 ? -1 : l.firstSeries + slot;
}

void dividePanes(ChartLayout* l, const int weights[kPanes], const bool shown[kPanes], int top, int bottom) {
  // The candle pane always takes part; negative weights count as 0, and a zero total becomes 1 so
  // the division below never divides by zero.
  int total = 0;
  for (int k = 0; k < kPanes; ++k)
    if (k == 0 || shown[k]) total += std::max(0, weights[k]);
  if (total <= 0) total = 1;
  const int64_t height = bottom - top;
  int y = top;
  for (int k = 0; k < kPanes; ++k) {
    l->paneShown[k] = k == 0 || shown[k];
    l->paneTop[k] = y;
    if (!l->paneShown[k]) {
      l->panes[k].bottom = y;
      continue;
    }
    // The 64-bit product keeps weight times height from overflowing. Example: weights 3, 2, 1, 1
    // with pane 3 hidden over 0 to 600 give 300, 200 and 100 pixels; rounding down leaves any
    // spare pixels below the last pane.
    y += static_cast<int>(std::max(0, weights[k]) * height / total);
    l->panes[k].bottom = y;
  }
}

int paneAtY(const ChartLayout& l, int y) {
  for (int k = 0; k < kPanes; ++k)
    if (l.paneShown[k] && y >= l.paneTop[k] && y <= l.panes[k].bottom) return k;
  return -1;
}

ScrollSetting scrollSetting(const ChartLayout& l) {
  ScrollSetting s{0, l.visibleSlots, 0};
  if (!hasBars(l.stock) || !usable(l.calendar)) return s;
  const StoreTime lastDay = l.calendar->days[l.calendar->count - 1].time;
  // total is every trading day from the stock's first bar to the calendar's last entry.
  const int total = tradingDaysBetween(l.calendar, l.stock->bars[0].day->time, lastDay);
  s.rangeMax = std::max(0, total - 1);
  // Example: 500 trading days, 70 visible slots and an end on the last (trading) entry give
  // position 500 - 70 - 1 + 1 = 430, which is also maxPosition (499 - 70 + 1), so the newest day
  // sits at the bar's far end.
  s.position = total - l.visibleSlots - tradingDaysBetween(l.calendar, l.end, lastDay) + 1;
  return s;
}

int scrollTo(ChartLayout* l, int position) {
  const ScrollSetting s = scrollSetting(*l);
  // The current position is clamped as well, so the difference below is between two reachable
  // positions.
  const int old = std::clamp(s.position, 0, s.maxPosition());
  const int taken = std::clamp(position, 0, s.maxPosition());
  if (taken != old) {
    // Example: from 430 to 420 the end moves back 10 trading days; an unchanged position leaves
    // the layout untouched.
    l->end = moveByTradingDays(l->calendar, l->end, taken - old);
    computeVisibleRange(l);
  }
  return taken;
}

}  // namespace candora
