// The texts a long operation shows while it runs: the estimated end time on
// the progress dialog's second line and in the owner's title, and the
// downloader's statistics line. Pure functions of counts and clock readings,
// so any Progress implementation can show them and tests can fix the clock.
#pragma once

#include <cstdint>
#include <string>

namespace candora {

struct ProgressEstimate {
  double elapsed = 0;    // seconds
  double remaining = 0;  // seconds
  int hour = 0;          // estimated end, Japan time
  int minute = 0;
  int second = 0;
  std::u16string line;   // "進行状況: ..."
  std::u16string title;  // "終了予定 ..."
};

// count items of total done since startMs (steady clock, now nowMs);
// nowCalendar is the current calendar time in seconds since the epoch. The
// end time is shown as Japan time: UTC broken down with 9 hours added and 24
// taken off past 23. A count of 0 estimates nothing (remaining 0).
ProgressEstimate estimateProgress(int count, int total, int64_t startMs, int64_t nowMs,
                                  int64_t nowCalendar);

struct ThroughputFigures {
  double latency = 0;     // seconds per stock as one fetch sees it
  double throughput = 0;  // seconds per stock for the whole run
  double speedup = 0;     // latency / throughput
};

// n stocks handled, busyMs summed over the workers, elapsedMs of the run.
// With n or the elapsed time 0 the figures are 0 rather than a division by 0.
ThroughputFigures throughputFigures(int n, int64_t busyMs, int64_t elapsedMs);

// "%iスレッド レイテンシ ..." (refresh) or "%iスレッド(レイテンシ ...)" (by code).
std::u16string statisticsLine(int threads, bool refresh, const ThroughputFigures& f);

}  // namespace candora
