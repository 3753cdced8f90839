/*
 * Runs the per-stock indicator pass across worker threads. runIndicatorPass builds one
 * SeriesFrame, splits the stocks into contiguous ranges with passRange, and each Worker's runRange
 * calls runStockPass on its stocks, tallying outcomes and step timings in locals. After
 * runOnThreads returns, the caller sums every worker's timings and counts and shows messages on
 * its own thread.
 */
#include "analysis/indicator_pass.h"

#include <algorithm>
#include <chrono>

#include "analysis/averages.h"
#include "analysis/day_change.h"
#include "analysis/oscillators.h"
#include "analysis/split_adjust.h"
#include "platform/parallel.h"

namespace candora {

namespace {

using Clock = std::chrono::steady_clock;

// Adds the time since `mark` to stepMs[step] and moves the mark on.
inline void lap(Clock::time_point* mark, double* stepMs, int step) {
  const Clock::time_point now = Clock::now();
  stepMs[step] += std::chrono::duration<double, std::milli>(now - *mark).count();
  *mark = now;
}

// Cache-line aligned so that neighbouring workers' counters never share a line.
struct alignas(64) Worker {
  PriceStore* store;
  const SeriesFrame* frame;
  const CalcHook* hooks;
  int hookCount;
  int first, last;
  // Written only by this worker; read by the caller after the join.
  double stepMs[kIndicatorSteps];
  int processed;
  int badCodes;
  int noMemory;
};

void runRange(Worker* w) {
  // Counted in locals and stored once, after the range.
  double ms[kIndicatorSteps] = {};
  int processed = 0, badCodes = 0, noMemory = 0;
  for (int i = w->first; i <= w->last; ++i) {
    switch (runStockPass(w->store, *w->frame, i, w->hooks, w->hookCount, ms)) {
      case StockOutcome::kDone: ++processed; break;
      case StockOutcome::kBadCode: ++badCodes; break;
      // A stock without its working copy still counts as processed, since its indicators were
      // computed on the unadjusted bars.
      case StockOutcome::kNoMemory: ++processed; ++noMemory; break;
    }
  }
  for (int k = 0; k < kIndicatorSteps; ++k) w->stepMs[k] = ms[k];
  w->processed = processed;
  w->badCodes = badCodes;
  w->noMemory = noMemory;
}

}  // namespace

StockOutcome runStockPass(PriceStore* store, const SeriesFrame& frame, int index,
                          const CalcHook* hooks, int hookCount, double* stepMs) {
  StockRecord* s = &store->stocks[index];
  StockOutcome outcome = StockOutcome::kDone;
  Clock::time_point mark = Clock::now();

  // Split cleanup and adjustment come before the code check, so a code-0 stock still has its
  // splits handled before it is skipped.
  removeDuplicateSplits(s);
  switch (prepareWorkingCopy(s)) {
    case WorkingCopy::kReady: splitAdjust(s); break;
    case WorkingCopy::kNoMemory: outcome = StockOutcome::kNoMemory; break;
    case WorkingCopy::kNone: break;
  }
  // Lap indices 0 to 10 follow the steps in order; each lap charges the elapsed time to the step
  // just finished.
  lap(&mark, stepMs, 0);
  // Returning here replaces a kNoMemory outcome with kBadCode and skips the series, indicators and
  // hooks.
  if (s->code == 0) return StockOutcome::kBadCode;

  unpackSeries(s, frame);
  lap(&mark, stepMs, 1);
  priceAverage(s, 5, s->ma5);
  lap(&mark, stepMs, 2);
  priceAverage(s, 25, s->ma25);
  lap(&mark, stepMs, 3);
  priceAverage(s, 75, s->ma75);
  lap(&mark, stepMs, 4);
  volumeAverage(s, 5, s->vma5);
  lap(&mark, stepMs, 5);
  volumeAverage(s, 25, s->vma25);
  lap(&mark, stepMs, 6);
  volumeAverage(s, 75, s->vma75);
  lap(&mark, stepMs, 7);
  dayChange(s, frame);
  lap(&mark, stepMs, 8);
  psychologicalLine(s, s->psy12);
  lap(&mark, stepMs, 9);
  relativeStrength(s, s->rsi14);
  lap(&mark, stepMs, 10);

  // Hooks run after every built-in step, so they see this stock's finished indicators; a null
  // calcStock is skipped.
  for (int h = 0; h < hookCount; ++h)
    if (hooks[h].calcStock) hooks[h].calcStock(hooks[h].ctx, store, index);
  return outcome;
}

int runIndicatorPass(PriceStore* store, int threads, const CalcHook* hooks, int hookCount,
                     Messages* messages) {
  if (!store->stocks) return 0;
  // Bounded by capacity so a count above the allocated table is never walked.
  const int count = std::min(store->stockCount, store->stockCapacity);
  if (count <= 0) return 0;
  // E.g. 0 threads runs on one, 100 runs on 64.
  const int n = std::clamp(threads, 1, kMaxPassThreads);
  if (!hooks) hookCount = 0;
  // frame is a local shared by pointer with all workers, so it must outlive them; the join inside
  // runOnThreads ensures that.
  const SeriesFrame frame = seriesFrame(store);

  Worker workers[kMaxPassThreads];
  for (int t = 0; t < n; ++t) {
    workers[t] = Worker{store, &frame, hooks, hookCount, 0, -1, {}, 0, 0, 0};
    passRange(count, n, t, &workers[t].first, &workers[t].last);
  }
  runOnThreads(n, [&workers](int t) {
    if (workers[t].first <= workers[t].last) runRange(&workers[t]);
  });

  int processed = 0, badCodes = 0, noMemory = 0;
  for (int t = 0; t < n; ++t) {
    for (int k = 0; k < kIndicatorSteps; ++k) store->stats.stepMs[k] += workers[t].stepMs[k];
    processed += workers[t].processed;
    badCodes += workers[t].badCodes;
    noMemory += workers[t].noMemory;
  }
  // The user is asked only from this thread: message boxes belong to the
  // thread that runs the load, not to the workers.
  if (messages) {
    // One yes/no box per code-0 stock; the answer is not read.
    for (int i = 0; i < badCodes; ++i)
      messages->show(kBadRecordText, kCaptionError, Buttons::kYesNo);
    if (noMemory > 0) messages->show(kNoMemoryText, kCaptionError, Buttons::kOk);
  }
  return processed;
}

}  // namespace candora
