// The parallel downloader: brings the stock table up to date for one date
// range by handing one stock at a time to a pool of worker threads, each
// fetching that stock's price-history pages with its own HTTP client.
#pragma once

#include <cstdint>
#include <string>

#include <vector>

#include "net/http_client.h"
#include "net/worker_pool.h"
#include "store/download_request.h"
#include "store/missed_file.h"

namespace candora {

struct PriceStore;
class Progress;
class Messages;

// The program-wide thread count at every start; it is not saved.
constexpr int kDefaultDownloadThreads = 4;
// Progress total of a scan of every code: 1300-9999 and the five index codes
// hand out 8705 codes against it.
constexpr int kScanProgressTotal = 8710;
constexpr int32_t kFirstScanCode = 1300;
constexpr int32_t kLastScanCode = 9999;

struct DownloaderEnv {
  int threads = kDefaultDownloadThreads;  // 1, 2, 4, 8 or 16
  std::string priceHost;                  // base URL of the price-history pages
  Progress* progress = nullptr;           // may be null
  Messages* messages = nullptr;           // the caller's, for its own reports
  bool useTimeouts = false;               // tests shorten the client limits
  HttpTimeouts timeouts;
  ClockMs clock;                          // steady milliseconds; default steady_clock
  int attempts = 3;                       // asks per page window before it counts as failed
  int retryPauseMs = 100;                 // pause before a new attempt, times its number

  // Stocks with days this run could not fetch: appended to by every run
  // (a load may run several), cleared by the caller.
  std::vector<MissedRange> missed;

  // Outputs of the last run.
  std::u16string statistics;  // the statistics line as last shown
  int32_t handedOut = 0;      // jobs started
  int32_t stored = 0;         // jobs whose stock was written to the table
  int32_t failed = 0;         // jobs whose every window failed: stock unchanged (or not added)
  int32_t incomplete = 0;     // jobs stored with some windows missing
  int32_t noStock = 0;        // codes the site does not list
  int32_t added = 0;          // new stocks appended
  int32_t dropped = 0;        // new stocks refused because the table was full
};

// Runs one download. Stocks: every table entry when request->refresh is 1;
// otherwise the zero-terminated codes, or every code (1300-9999, then the
// index codes) when codes is null. A code already in the table is refreshed
// in place, a new one appended. Returns the stock count after the run (also
// in request->stockCount and store->stockCount); kDownloadCancelled when the
// user cancelled: the running jobs are waited for (a cancel ends their
// transfers within a second), the stocks written so far stay, and
// store->unsaved is cleared so the caller greys its save command;
// kDownloadNothingUpdated when pages failed and no stock got any.
//
// A stock gets the bars of every window whose page was read to the end
// (after a few attempts); days it already holds are not added twice. The
// windows that failed go to env.missed as the stock's missed range; a stock
// whose every window failed is left as it was (a new code is not added).
// After 32 stocks in a row got nothing the site is taken to be down: no more
// stocks are handed out, and those of a refresh or code list go to
// env.missed with the whole range.
int downloadPrices(DownloadRequest* request, PriceStore* store, const int32_t* codes,
                   DownloaderEnv& env);

// The load pipeline's view of downloadPrices; env must outlive the result.
DownloadFn makeDownloadFn(DownloaderEnv& env);

// The one message naming the stocks a load could not bring up to date:
// their count and codes. Empty when there are none.
std::u16string incompleteStocksText(const std::vector<MissedRange>& missed);

}  // namespace candora
