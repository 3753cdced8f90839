// Stock-split adjustment: the first three steps of the per-stock pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/records.h"

namespace candora {

// R(v) of the adjustment: trunc((v * 10 + 0.5) / 10), i.e. floor(v + 0.05)
// for positive v, so 500.5 stays 500. Clamped to the 32-bit range.
int32_t roundAdjusted(double v);

// Unlinks and frees every split entry whose day equals that of the entry
// before it (the list is sorted newest first). Returns how many went.
int removeDuplicateSplits(StockRecord* s);

enum class WorkingCopy { kNone, kReady, kNoMemory };

// For a stock with split entries and bars: makes bars a malloc'd copy of the
// bars as read (now raw_bars) with adjusted = close. When raw_bars is already
// set (the pass runs again) the existing copy is refilled from raw_bars, so
// adjustments never compound. kNoMemory leaves the stock unadjusted.
WorkingCopy prepareWorkingCopy(StockRecord* s);

// The working copies' allocator (malloc unless replaced; nullptr restores
// it). The copies are released with free by clearStore, so a replacement
// must hand out memory that free accepts, or nothing. Set it only while no
// pass runs.
using WorkingCopyAlloc = void* (*)(size_t bytes);
void setWorkingCopyAlloc(WorkingCopyAlloc alloc);

// Walks the working copy from the newest bar with the cumulative factors of
// the entries met so far; marks the entries used as applied. An entry whose
// day matches no bar stops the walk through the list (older entries are
// never applied). Returns the number of entries applied.
int splitAdjust(StockRecord* s);

}  // namespace candora
