// Writing the store pair, split.csv, holidays.csv and per-stock exports.
#pragma once

#include <string>

#include "platform/ui.h"
#include "store/price_store.h"
#include "store/store_commit.h"
#include "store/store_format.h"

namespace candora {

// The value, index and quick files of format, then len.csv line 1 (firstDate
// to the store's last date), written under temporary names, fsynced and
// listed in staged (after settling an interrupted save of folder). Each
// stock's bars from its first bar on or after firstDate to its last bar on or
// before the last date; raw bars for stocks with splits. On failure "%s open
// error" names the file, the temporaries are removed and -1 is returned; 0 on
// success. commitStaged() then switches them into place.
int stageStoreFiles(const PriceStore* store, const std::string& folder, StoreFormat format,
                    StoreTime firstDate, Messages& messages, StagedFiles* staged);

// stageStoreFiles() and the switch: the previous store stays whole unless the
// new one is in place. -1 (message shown) or 0.
int writeStoreFiles(const PriceStore* store, const std::string& folder, StoreFormat format,
                    StoreTime firstDate, Messages& messages);

// holidays.csv from firstDate to the calendar's last entry. False when the
// file cannot be created.
bool writeHolidays(const PriceStore* store, const std::string& folder, StoreTime firstDate);

// split.csv: every stock of the split-stock list whose newest entry is on or
// after firstDate, with its entries down to the first older one; a listed
// stock without entries (known from an earlier split.csv) keeps its code line.
bool writeSplitFile(const PriceStore* store, const std::string& folder, StoreTime firstDate);
// The same under its temporary name, added to staged.
bool stageSplitFile(const PriceStore* store, StagedFiles* staged, StoreTime firstDate);

// Adds every stock named by a one-field line of split.csv that is in the
// store to the split-stock list. Returns the number of stocks added, or -1
// when the file cannot be opened.
int readSplitFile(PriceStore* store, const std::string& folder);

// The per-stock export "<folder>/<code>.csv": code, bar count, name, market,
// then every bar (unadjusted for a stock with splits) oldest first.
bool writeStockExport(const StockRecord* s, const std::string& folder);

// The bars a save writes for a stock: raw_bars when present.
inline const DailyBar* savedBars(const StockRecord* s) { return s->raw_bars ? s->raw_bars : s->bars; }

}  // namespace candora
