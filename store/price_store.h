// The in-memory price store: the stock table, every stock's bars and
// indicator series carved out of a few large blocks, and the market calendar.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dates.h"
#include "store/records.h"

namespace candora {

// Spare stock slots beyond the expected count; the downloader's workers use
// them as scratch records.
constexpr int kSpareStocks = 64;
constexpr int kFullMarketStocks = 5500;

struct MarketCalendar {
  CalendarDay* days;  // first date + k days at entry k
  int32_t count;      // last - first + 2
};

// The eleven steps of the indicator pass, in display order.
constexpr int kIndicatorSteps = 11;
extern const char* const kIndicatorStepNames[kIndicatorSteps];

struct StoreStatistics {
  double internetSeconds;    // accumulated over loads
  double indicatorSeconds;   // whole pass, accumulated
  double fileSeconds;        // last store read
  double stepMs[kIndicatorSteps];  // accumulated per-step sums
  double saveMs;             // last save
};

struct PriceStore {
  StockRecord* stocks;
  int32_t stockCount;     // 0 = nothing loaded
  int32_t stockCapacity;  // expected + kSpareStocks
  int32_t dayCapacity;    // bars per stock slice
  int32_t calendarDays;   // last - first + 1
  StoreTime firstDate;
  StoreTime lastDate;
  MarketCalendar calendar;
  PtrList splitStocks;  // of StockRecord*, not owned
  int32_t unsaved;
  StoreStatistics stats;

  // The blocks the slices are carved from.
  DailyBar* barBlock;
  float* seriesBlocks[8];  // ma5 ma25 ma75 vma5 vma25 vma75 psy12 rsi14
  DailyBar** alignedBarBlock;
  CalendarDay** alignedDayBlock;

  // Destroys the chart drawings of the stocks before the records go; set by
  // whoever gives a stock its first drawing (the store cannot know them).
  void (*dropDrawings)(PriceStore* store);
};

// The most weekdays any run of calendarDays consecutive days can hold: five
// per whole week plus up to five of the days left over (a Monday-to-Friday
// range of 5 days holds 5). The allocation, the page parser and the store
// reader all stop at this bound, so it must never be below the weekday count.
inline int32_t dayCapacityFor(int32_t calendarDays) {
  if (calendarDays <= 0) return 1;
  const int32_t rest = calendarDays % 7;
  return calendarDays / 7 * 5 + (rest < 5 ? rest : 5);
}

// Allocates every block for calendarDays and expectedStocks and points each
// record at its slices; false (store left empty) when a block cannot be had.
bool allocateStore(PriceStore* store, int32_t calendarDays, int32_t expectedStocks);

// Builds last - first + 2 calendar entries, trading flags 0. Sets the store's
// first and last dates. False when the array cannot be allocated.
bool buildCalendar(PriceStore* store, StoreTime first, StoreTime last);
void freeCalendar(PriceStore* store);

// Gives split stocks their raw bars back, frees working copies and entries,
// then every block and the calendar; zeroes counts and statistics. The market
// pool stays.
void clearStore(PriceStore* store);

// A record reset to its empty state (code 0, no bars), keeping its slices.
void resetStockRecord(StockRecord* s);

CalendarDay* findCalendarDay(const PriceStore* store, int year, int month, int day);
int findStockByCode(const PriceStore* store, int32_t code);
int findStockByName(const PriceStore* store, std::u16string_view text);
DailyBar* findBar(const StockRecord* s, int year, int month, int day);
int firstBarOnOrAfter(const StockRecord* s, StoreTime date);
int lastBarOnOrBefore(const StockRecord* s, StoreTime date);

// Copies text into the record's name field (at most 63 units, zero-terminated).
void setStockName(StockRecord* s, std::u16string_view text);
inline std::u16string_view stockName(const StockRecord* s) { return s->name; }

// Adds s to the split-stock list unless it is there already.
bool addSplitStock(PriceStore* store, StockRecord* s);

// Frees a stock's split entries.
void freeSplitEntries(StockRecord* s);

}  // namespace candora
