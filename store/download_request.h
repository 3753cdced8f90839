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

// Runs one download into the store's table; returns the stock count after it,
// or a negative value when cancelled or failed.
using DownloadFn = std::function<int(PriceStore* store, DownloadRequest* request, const int32_t* codes)>;

}  // namespace candora
