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
// The page arrived whole and is the site's answer for a code it does not
// list: the search form and no stock after it. Not a failure.
constexpr int kPageNoStock = -5;

// How often one window's page is asked for before it counts as failed, and
// the pause before each new attempt (times the attempt number).
constexpr int kPageAttempts = 3;
constexpr int kRetryPauseMs = 100;

// What became of the windows of one stock's range.
struct WindowResult {
  int read = 0;     // windows whose table was read to its end: their bars stay
  int failed = 0;   // windows that failed every attempt: their bars are taken back
  int noStock = 0;  // windows the site answered with "no such stock"
  StoreTime missedFirst = 0;  // the days of the failed windows, when failed > 0
  StoreTime missedLast = 0;
};
// host + "/t?c=..&a=..&b=..&f=..&d=..&e=..&g=d&s=CODE&y=0&z=" for the window
// [first, last]; false when it does not fit kUrlUnits.
bool priceHistoryUrl(char* out, size_t cap, const std::string& host, StoreTime first,
                     StoreTime last, int32_t code);

// Reads the windows of [from, to] newest first into target; the number of
// windows whose price table was read to its end (0 when to < from).
int fetchPriceHistory(HttpClient* client, const std::string& host, StoreTime from, StoreTime to,
                      const PriceStore* store, StockRecord* target, int32_t code);

// The same with the outcome of every window. A window whose page fails is
// asked for again up to attempts times in all (none once the client's
// cancel flag is set); the bars and split entries a failed attempt wrote are
// taken back, so target holds exactly the rows of the windows read whole.
void fetchPriceHistoryWindows(HttpClient* client, const std::string& host, StoreTime from,
                              StoreTime to, const PriceStore* store, StockRecord* target,
                              int32_t code, int attempts, int retryPauseMs, WindowResult* out);

// One page from a URL: the row count when the price table's "</table>" was
// reached, else one of the codes above (kPageNoStock only for a whole page). Bars are appended at bar_count (never
// past the store's day capacity), split entries to target->splits.
int parsePriceHistoryPage(HttpClient* client, const char* url, const PriceStore* store,
                          StockRecord* target);

// The same over an already open reader (the caller destroys it).
int parsePriceHistory(PageReader* reader, const PriceStore* store, StockRecord* target);

}  // namespace candora
