// The geometry of one chart painting: the horizontal layout (margins, bar
// width, slots and days shown), the visible date range against the market
// calendar, day positions and their inverse, the division into panes and the
// scroll bar's numbers. The screen keeps one per chart; printing and export
// build their own with their own font height, pen width and bar width.
#pragma once

#include <cstdint>

#include "chart/pane_scale.h"
#include "platform/dates.h"
#include "store/price_store.h"

namespace candora {

class ChartCanvas;

enum ChartPane { kPaneCandle = 0, kPaneVolume = 1, kPaneIndicator1 = 2, kPaneIndicator2 = 3 };
constexpr int kPanes = 4;

// The screen's font height, pen width and bar width.
constexpr int kScreenFont = 12;
constexpr int kScreenPen = 1;
constexpr int kScreenBar = 8;

struct ChartLayout {
  int currentPane = 0;
  ChartCanvas* canvas = nullptr;
  const StockRecord* stock = nullptr;
  const MarketCalendar* calendar = nullptr;
  StoreTime start = 0;
  StoreTime end = 0;
  CivilDate startDate;
  CivilDate endDate;
  int firstBar = -1;  // into the stock's bars
  int lastBar = -1;
  int firstSeries = -1;  // into the stock's aligned series
  int lastSeries = -1;
  int plotLeft = 0;
  int plotRight = 0;
  int plotWidth = 0;
  int daysShown = 0;
  int visibleSlots = 0;
  int leadDays = 0;
  int barWidth = kScreenBar;
  int fontHeight = kScreenFont;
  int penWidth = kScreenPen;
  int legendX = 0;
  int pluginLine = -1;  // running number of the plug-in line being drawn
  PaneScale panes[kPanes]{};
  // Where each pane lies; a pane switched off has shown false and no room.
  int paneTop[kPanes]{};
  bool paneShown[kPanes]{};
};

// Calendar entry index of t, or -1 outside the calendar.
int calendarIndexOf(const MarketCalendar* calendar, StoreTime t);
// T(a -> b): the trading days from a to b, both included (0 when b < a).
int tradingDaysBetween(const MarketCalendar* calendar, StoreTime a, StoreTime b);
// The date end moved by delta trading days: forward through the following
// trading days (the calendar's last entry when none follows), backward
// through the earlier ones (staying at the first when none is earlier).
StoreTime moveByTradingDays(const MarketCalendar* calendar, StoreTime end, int delta);

// The stock and calendar the layout draws from.
void setLayoutStock(ChartLayout* layout, const StockRecord* stock, const MarketCalendar* calendar);

// Horizontal layout for a drawing width, with the layout's font height, pen
// width and bar width, its lead days and end date; then the visible range.
void layoutHorizontal(ChartLayout* layout, int width, bool legend);
// Days shown after the lead adjustment: visible slots, less the lead days
// the stock's last day leaves no room for (never below 0).
int leadAdjustedDays(const ChartLayout& layout);
// The visible range from the end date (which it may move): start date,
// visible bars and visible series indexes.
void computeVisibleRange(ChartLayout* layout);

// x of a calendar day, of a series index; the series index under x, -1 when
// x is over no slot.
int dayX(const ChartLayout& layout, StoreTime day);
int seriesX(const ChartLayout& layout, int series);
int slotAtX(const ChartLayout& layout, int x);
int seriesAtX(const ChartLayout& layout, int x);

// The vertical division of [top, bottom] among the candle pane and the shown
// panes by their weights (multiplication before division).
void dividePanes(ChartLayout* layout, const int weights[kPanes], const bool shown[kPanes], int top, int bottom);
// 0-3 for the pane whose frame holds y (candles first), else -1.
int paneAtY(const ChartLayout& layout, int y);

// The horizontal scroll bar: positions 0 to rangeMax, a page of visible slots.
struct ScrollSetting {
  int rangeMax;
  int page;
  int position;
  // The largest position a scroll bar with this page allows.
  int maxPosition() const { return rangeMax - page + 1 > 0 ? rangeMax - page + 1 : 0; }
};
ScrollSetting scrollSetting(const ChartLayout& layout);
// A scroll to position: clamped like the scroll bar, the end date moved by
// the difference in trading days and the visible range recomputed. Returns
// the position taken.
int scrollTo(ChartLayout* layout, int position);

}  // namespace candora
