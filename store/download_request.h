// What the load asks of the downloader for one date range.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/dates.h"

namespace candora {

struct PriceStore;

struct DownloadRequest {
  int32_t stockCount;  // valid records; advanced as new stocks are appended
  StoreTime from;      // first and last day to fetch, inclusive
  StoreTime to;
  int32_t refresh;     // 1: every stock in the table; 0: by code (list or scan)
  int32_t expected;    // the count the table was sized for; worker scratch records follow it
};

// What a download returns besides the stock count.
constexpr int kDownloadCancelled = -1;
constexpr int kDownloadNothingUpdated = -2;  // pages failed and no stock got any

// Runs one download into the store's table; returns the stock count after it,
// or one of the negative values above.
using DownloadFn = std::function<int(PriceStore* store, DownloadRequest* request, const int32_t* codes)>;

}  // namespace candora
