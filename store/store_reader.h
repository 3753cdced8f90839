// Reading the store files (text or binary pair) into the price store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "store/price_store.h"
#include "store/store_format.h"

namespace candora {

// Read results besides a stock count.
constexpr int kReadOpenError = -1;  // a file could not be opened (message shown)
constexpr int kReadFatal = -2;      // a value line with a wrong field count (message shown);
                                    // the caller ends the program

// Reads the stocks of the store in folder into store (allocated, calendar
// built). codes is a zero-terminated list or nullptr for every stock in index
// order. Returns the number of stocks read or a negative result above. At most
// the stock capacity is read; each stock keeps at most its day capacity.
// The index is read first; the stocks' values are then read on threads
// threads (0: one per processor), each stock into its place in index order.
// Messages and progress steps come from the calling thread only.
int readStore(PriceStore* store, const std::string& folder, StoreFormat format,
              const int32_t* codes, Messages& messages, Progress* progress = nullptr,
              int threads = 0);

// The pair a folder holds: binary when its index_bin.csv exists, else text
// when index.csv does, else binary.
StoreFormat storedFormat(const std::string& folder);

// Counts the lines of the index file and the bars they claim (negative counts
// as 0) without reading any values. Returns the stock count, or -1 when the
// index cannot be opened.
int scanIndex(const std::string& folder, StoreFormat format, long long* bars);

// The codes of the index file's lines, in file order. Returns their count,
// or -1 when the index cannot be opened.
int readIndexCodes(const std::string& folder, StoreFormat format, std::vector<int32_t>* codes);

// The fatal read message for a data folder.
std::u16string fatalReadMessage(const std::string& folder);

}  // namespace candora
