// The indicator pass (step 11 of a load): every stock's split adjustment,
// aligned series, averages, day change, psychological line, RSI and plug-in
// hooks, on several threads over contiguous stock ranges. No lock: each
// thread writes only its own stocks, their slices and its own timers.
#pragma once

#include "analysis/aligned_series.h"
#include "platform/parallel.h"
#include "platform/ui.h"
#include "store/prepare.h"
#include "store/price_store.h"

namespace candora {

// A per-stock hook run on the indicator threads after the built-in steps (the plug-ins' calc_stock).
struct CalcHook { void (*calcStock)(void* ctx, PriceStore* store, int stockIndex); void* ctx; };

// Step 10 of a load (in store/prepare.h): for every stock, sort bars by date key, sort splits newest first, mean_body, trading flags.
void prepareStocks(PriceStore* store);

// Step 11: runs the per-stock pass on `threads` threads (1..64) over contiguous ranges (count/n each, remainder on the last),
// adds the eleven per-step milliseconds (summed over threads after the join) into store->stats.stepMs,
// reports stocks with code 0 through messages (may be null). Returns the number of stocks processed.
// Reports are made on the calling thread after the join, never from a worker. Stocks with code 0
// are not counted as processed.
int runIndicatorPass(PriceStore* store, int threads, const CalcHook* hooks, int hookCount, Messages* messages);

// The partition is passRange of platform/parallel.h: thread t of n takes
// count / n stocks in order, the last thread the remainder too.

constexpr int kMaxPassThreads = 64;

enum class StockOutcome {
  kDone,
  kBadCode,   // code 0: reported and skipped after the split steps
  kNoMemory,  // the working copy could not be had: done on the unadjusted bars
};

// The per-stock pass on one stock, adding each step's milliseconds to
// stepMs (kIndicatorSteps entries, in kIndicatorStepNames order).
StockOutcome runStockPass(PriceStore* store, const SeriesFrame& frame, int index,
                          const CalcHook* hooks, int hookCount, double* stepMs);

inline constexpr const char16_t* kBadRecordText = u"不適切なデータがありました";
inline constexpr const char16_t* kNoMemoryText = u"株価を読み込むためのメモリが足りません。";

}  // namespace candora
