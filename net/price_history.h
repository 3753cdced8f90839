// Daily prices of one stock (or index) from the finance site's
// price-history pages, written into that stock's record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dates.h"

namespace candora {

struct HttpClient;
struct PageReader;
struct PriceStore;
struct StockRecord;

// One page holds 68 days; consecutive windows step by 69 so they neither
// overlap nor leave a gap.
constexpr StoreTime kWindowLength = 68 * kSecondsPerDay;
constexpr StoreTime kWindowStep = 69 * kSecondsPerDay;
constexpr int kUrlUnits = 256;

// Return codes of a page besides the row count.
constexpr int kPageFailed = -1;      // not opened, another page, or cut before "</table>"
constexpr int kDateNoYear = -2;
constexpr int kDateNoMonth = -3;
constexpr int kDateNoDay = -4;

// host + "/t?c=..&a=..&b=..&f=..&d=..&e=..&g=d&s=CODE&y=0&z=" for the window
// [first, last]; false when it does not fit kUrlUnits.
bool priceHistoryUrl(char* out, size_t cap, const std::string& host, StoreTime first,
                     StoreTime last, int32_t code);

// Reads the windows of [from, to] newest first into target; the number of
// windows whose price table was read to its end (0 when to < from).
int fetchPriceHistory(HttpClient* client, const std::string& host, StoreTime from, StoreTime to,
                      const PriceStore* store, StockRecord* target, int32_t code);

// One page from a URL: the row count when the price table's "</table>" was
// reached, else one of the codes above. Bars are appended at bar_count (never
// past the store's day capacity), split entries to target->splits.
int parsePriceHistoryPage(HttpClient* client, const char* url, const PriceStore* store,
                          StockRecord* target);

// The same over an already open reader (the caller destroys it).
int parsePriceHistory(PageReader* reader, const PriceStore* store, StockRecord* target);

}  // namespace candora
