// Step 10 of a load: puts every stock's bars and split entries in the order
// the indicator pass expects and marks the market's trading days.
#pragma once

#include "store/price_store.h"

namespace candora {

// For every stock in table order: drops bars whose day is not a calendar
// entry and bars beyond the stock's slice, sorts the bars by date key
// (stable), sorts the split entries newest first (stable), computes
// mean_body and sets the trading flag of every bar's day.
void prepareStocks(PriceStore* store);

// The same for one stock. Returns the number of bars dropped.
int prepareStock(PriceStore* store, StockRecord* s);

// True when day is one of the calendar's entries.
inline bool inCalendar(const MarketCalendar& cal, const CalendarDay* day) {
  return day && cal.days && day >= cal.days && day < cal.days + cal.count;
}

}  // namespace candora
