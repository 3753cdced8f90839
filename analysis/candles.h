// Candlestick classes: one candle (1-16) and two or three candles (0-16),
// with the pattern names that the screening dialogs and lists show.
#pragma once

#include "store/price_store.h"

namespace candora {

constexpr int kCandleClasses = 17;  // index 0 is "other"
extern const char16_t* const kOneCandleNames[kCandleClasses];
extern const char16_t* const kMultiCandleNames[kCandleClasses];

// Class 1-16 of one bar. A bar whose open or close lies outside its own
// high-low range (bad data) is classed as if it touched the range.
int oneCandleClass(const DailyBar& bar);

// Class 0-16 of the stock on date, from its bars on that day (T), the
// market's previous trading day (Y) and the trading day before (Z); 0 when
// the date has no calendar entry or any of the three bars is missing.
int multiCandleClass(const PriceStore* store, const StockRecord* s, StoreTime date);

// The rules on three bars already found; M is the stock's mean_body.
int multiCandleRules(const DailyBar& t, const DailyBar& y, const DailyBar& z, int64_t meanBody);

}  // namespace candora
