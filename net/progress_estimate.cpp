/*
 * Turns counts and clock readings into the texts shown while a long run works, and shares no state
 * between calls. estimateProgress extrapolates the remaining time linearly from the elapsed
 * steady-clock time. It then adds that to the calendar time and breaks the sum into a time of day
 * shifted by 9 hours. throughputFigures reduces busy and elapsed milliseconds to per-item seconds,
 * and statisticsLine formats them in one of two layouts.
 */
#include "net/progress_estimate.h"

#include <cstdio>

#include "platform/codepage.h"

namespace candora {

ProgressEstimate estimateProgress(int count, int total, int64_t startMs, int64_t nowMs,
                                  int64_t nowCalendar) {
  ProgressEstimate e;
  e.elapsed = static_cast<double>(nowMs - startMs) / 1000.0;
  // Linear extrapolation: 30 s for 10 of 40 items gives 30 * 40 / 10 - 30 = 90 s left. With count
  // 0 the division is skipped and remaining stays 0.
  if (count > 0) e.remaining = e.elapsed * total / count - e.elapsed;
  // Only happens when count exceeds total, which would otherwise show a negative time left.
  if (e.remaining < 0) e.remaining = 0;
  int64_t end = nowCalendar + static_cast<int64_t>(e.remaining);
  // UTC breakdown of the time of day, floored for times before the epoch.
  int64_t daySecond = end % 86400;
  if (daySecond < 0) daySecond += 86400;
  e.hour = static_cast<int>(daySecond / 3600) + 9;
  if (e.hour > 23) e.hour -= 24;
  e.minute = static_cast<int>(daySecond / 60 % 60);
  e.second = static_cast<int>(daySecond % 60);
  // The product is taken in 64 bits so that count * 100 cannot overflow int for large counts; a
  // total of 0 shows 0% instead of dividing by zero.
  const int percent = total > 0 ? static_cast<int>(static_cast<int64_t>(count) * 100 / total) : 0;
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "進行状況: %i/%i(%i%%) 経過時間 %.0f秒 推定終了時刻 %i:%i:%i(残り%.0f秒)", count,
                total, percent, e.elapsed, e.hour, e.minute, e.second, e.remaining);
  e.line = fromUtf8(buf);
  std::snprintf(buf, sizeof buf, "終了予定 %i:%i:%i", e.hour, e.minute, e.second);
  e.title = fromUtf8(buf);
  return e;
}

ThroughputFigures throughputFigures(int n, int64_t busyMs, int64_t elapsedMs) {
  ThroughputFigures f;
  if (n <= 0) return f;
  // Busy time is summed over all workers, so dividing by n gives what one fetch takes. Elapsed
  // wall time over n gives the pace of the whole run.
  f.latency = static_cast<double>(busyMs) / n / 1000.0;
  f.throughput = static_cast<double>(elapsedMs) / n / 1000.0;
  // Example: 10 stocks, busyMs 40000 and elapsedMs 10000 give latency 4 s, throughput 1 s and
  // speedup 4; a zero throughput leaves speedup 0.
  if (f.throughput > 0) f.speedup = f.latency / f.throughput;
  return f;
}

std::u16string statisticsLine(int threads, bool refresh, const ThroughputFigures& f) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                refresh ? "%iスレッド レイテンシ %.2f秒/銘柄  スループット %.2f秒/銘柄 高速化 %.2f"
                        : "%iスレッド(レイテンシ %.2f秒/銘柄  スループット %.2f秒/銘柄 高速化 %.2f)",
                threads, f.latency, f.throughput, f.speedup);
  return fromUtf8(buf);
}

}  // namespace candora
