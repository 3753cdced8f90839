#include "analysis/split_adjust.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace candora {

int32_t roundAdjusted(double v) {
  const double t = std::trunc((v * 10.0 + 0.5) / 10.0);
  if (!(t == t)) return 0;  // NaN
  if (t >= 2147483647.0) return INT32_MAX;
  if (t <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(t);
}

int removeDuplicateSplits(StockRecord* s) {
  int removed = 0;
  PtrNode* n = s->splits.head;
  while (n && n->next) {
    PtrNode* next = n->next;
    const auto* a = static_cast<const SplitEntry*>(n->data);
    auto* b = static_cast<SplitEntry*>(next->data);
    if (a && b && a->day == b->day) {
      n->next = next->next;
      if (next->next) next->next->prev = n; else s->splits.tail = n;
      if (s->splits.cursor == next) s->splits.cursor = next->next;
      --s->splits.count;
      std::free(b);
      std::free(next);
      ++removed;
      continue;  // the entry after the removed one is compared with n again
    }
    n = next;
  }
  return removed;
}

namespace {
WorkingCopyAlloc gAlloc = std::malloc;
}  // namespace

void setWorkingCopyAlloc(WorkingCopyAlloc alloc) { gAlloc = alloc ? alloc : std::malloc; }

WorkingCopy prepareWorkingCopy(StockRecord* s) {
  if (s->splits.count <= 0 || s->bar_count <= 0) return WorkingCopy::kNone;
  const size_t bytes = sizeof(DailyBar) * static_cast<size_t>(s->bar_count);
  if (!s->raw_bars) {
    auto* copy = static_cast<DailyBar*>(gAlloc(bytes));
    if (!copy) return WorkingCopy::kNoMemory;
    s->raw_bars = s->bars;
    s->bars = copy;
  }
  std::memcpy(s->bars, s->raw_bars, bytes);
  for (int i = 0; i < s->bar_count; ++i) s->bars[i].adjusted = s->bars[i].close;
  return WorkingCopy::kReady;
}

namespace {

void adjustBar(DailyBar* b, double before, double after) {
  b->open = roundAdjusted(b->open * before / after);
  b->high = roundAdjusted(b->high * before / after);
  b->low = roundAdjusted(b->low * before / after);
  b->close = roundAdjusted(b->close * before / after);
  b->adjusted = b->close;
  b->volume = roundAdjusted(b->volume * after / before);
}

// A ratio side of zero, below zero or not a number would turn every older
// price into 0 or infinity; such an entry is passed over.
bool usableRatio(const SplitEntry* e) {
  return e->before > 0 && e->after > 0 && std::isfinite(e->before) && std::isfinite(e->after);
}

}  // namespace

int splitAdjust(StockRecord* s) {
  double before = 1, after = 1;
  int applied = 0;
  PtrNode* entry = s->splits.head;
  for (int i = s->bar_count - 1; i >= 0; --i) {
    DailyBar* b = &s->bars[i];
    // The split's own day trades at the new share count: it is adjusted only
    // by the newer splits, and this entry's ratio applies from the bar before.
    if (before != 1 || after != 1) adjustBar(b, before, after);
    if (!entry) continue;
    auto* e = static_cast<SplitEntry*>(entry->data);
    if (e->day != b->day) continue;
    if (usableRatio(e)) {
      before *= e->before;
      after *= e->after;
      e->applied = 1;
      ++applied;
    }
    entry = entry->next;
  }
  return applied;
}

}  // namespace candora
