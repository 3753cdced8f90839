// One load: fills the price store for a date range from the store files, the
// finance site, or both, then prepares every stock and runs the indicator
// pass.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/indicator_pass.h"
#include "platform/ui.h"
#include "store/download_request.h"
#include "store/missed_file.h"
#include "store/price_store.h"
#include "store/store_format.h"

namespace candora {

enum class LoadSource { kInternet = 0, kDataFolder = 1, kOtherFolder = 2 };

struct LoadRequest {
  const int32_t* codes = nullptr;  // zero-terminated, or nullptr for every stock
  StoreTime requestedFirst = 0;
  StoreTime requestedLast = 0;
  StoreTime storedFirst = 0;  // len.csv line 1, for a store source
  StoreTime storedLast = 0;
  LoadSource source = LoadSource::kInternet;
  int flags = 0;  // bit 0: refresh the stocks in the table rather than fetch by code
  StoreFormat format = StoreFormat::kBinary;
  int expectedCount = kFullMarketStocks;
  // Stocks an earlier load could not bring up to date and the days each
  // lacks (missed.csv), fetched again once the store is read; for a store
  // source only, each range inside the load's range. That they fail again
  // does not fail the load.
  const std::vector<MissedRange>* refetch = nullptr;
};

// The plug-ins' part in a load. The default does nothing.
class LoadHooks {
 public:
  virtual ~LoadHooks() = default;
  // Per-stock result tables; false stops the load as out of memory.
  virtual bool allocResults(PriceStore* store, int stockCapacity, int calendarDays, int sets) {
    (void)store, (void)stockCapacity, (void)calendarDays, (void)sets;
    return true;
  }
  virtual void readData(PriceStore* store) { (void)store; }
  // After each fetch from the site, with its range and the request's flags.
  virtual void onDownload(PriceStore* store, StoreTime first, StoreTime last, int flags) {
    (void)store, (void)first, (void)last, (void)flags;
  }
  virtual void afterLoad(PriceStore* store) { (void)store; }
  virtual std::vector<CalcHook> calcHooks() { return {}; }
  virtual void freeResults(PriceStore* store) { (void)store; }
};

struct LoadEnv {
  Messages* messages = nullptr;
  Progress* progress = nullptr;   // may be null
  std::string folder;             // the store's folder (the data folder, or another one)
  DownloadFn download;            // needed for internet fetches
  LoadHooks* hooks = nullptr;     // may be null
  int threads = 0;                // indicator threads; 0 = processor count
  // Reads draw.csv into the stocks; may be empty (no chart drawings).
  std::function<void(PriceStore*, const std::string& folder)> readDrawings;
};

// Result codes beyond a stock count (>= 1) and 0 (nothing loaded).
constexpr int kLoadDownloadFailed = -1;
constexpr int kLoadFatal = -2;  // a damaged value file: the program must end
constexpr int kLoadNoStore = -3;  // len.csv gives no stored range

// Runs the load on an empty store. Returns the number of stocks now in the
// store, 0 when nothing was loaded, kLoadDownloadFailed or kLoadFatal.
int loadPrices(PriceStore* store, const LoadRequest& request, LoadEnv& env);

// A load of folder's stored range from its own files, nothing fetched: what
// the companion's commands and the tests look at stored prices with. codes as
// for LoadRequest. Returns loadPrices's result, or kLoadNoStore.
int loadStoredFolder(PriceStore* store, const std::string& folder, StoreFormat format,
                     const int32_t* codes, Messages& messages, LoadHooks* hooks = nullptr);

// The range a load covers: the requested range for the internet, else the
// union of the requested and the stored ranges.
void loadRange(const LoadRequest& request, StoreTime* first, StoreTime* last);

}  // namespace candora
