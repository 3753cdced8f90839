// The simulator's synthetic market: stocks, indices, holidays, missing days,
// splits and a random walk per stock, all a pure function of the seed, so
// that the same request always gets the same page and tests can compute the
// bars the pages show.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace candora::sitesim {

// Day numbers are days since 1970-01-01 (daysFromCivil).
struct SimSplit {
  int64_t day;  // first trading day at the new share count
  double before;
  double after;
};

struct SimBar {
  int64_t day;
  int32_t open, high, low, close, volume, adjusted;
};

struct SimStock {
  int32_t code = 0;
  std::string name;    // UTF-8
  std::string market;  // UTF-8; empty for "ETF & REIT" (the page shows a blank)
  bool index = false;
  int64_t listedDay = 0;
  double logBase = 0;
  double vol = 0;
  double volumeBase = 0;
  int missPermille = 0;  // share of business days without a row
  std::vector<SimSplit> splits;  // ascending by day
  // Walk sums at the start of each 64-day block, made on first use.
  mutable std::once_flag once;
  mutable std::vector<double> blockSums;
};

struct SimMarket {
  uint64_t seed = 0;
  int stockCount = 0;  // index codes included
  std::unique_ptr<SimStock[]> stocks;
  std::vector<int32_t> slot;  // code slot -> stock index or -1
};

// The model covers these days; no rows outside.
int64_t simFirstDay();
int64_t simLastDay();

// stocks (at most 8000) plus the five index codes.
void buildMarket(SimMarket* m, uint64_t seed, int stocks);
const SimStock* findSimStock(const SimMarket& m, int32_t code);

bool isBusinessDay(int64_t day);
bool tradesOn(const SimMarket& m, const SimStock& s, int64_t day);
// A day listed twice on its page, the first copy with stale values.
bool listedTwice(const SimMarket& m, const SimStock& s, int64_t day);
// The bar of a day the stock trades on.
SimBar simBar(const SimMarket& m, const SimStock& s, int64_t day);
// A deliberately wrong copy of the bar, shown before the true row.
SimBar staleBar(const SimMarket& m, const SimStock& s, int64_t day);
// Two decimal digits shown after an index price (the store keeps the
// integer part).
int indexDecimals(const SimMarket& m, const SimStock& s, int64_t day, int column);

// Every bar of [from, to], oldest first, and the splits dated in it.
void simHistory(const SimMarket& m, const SimStock& s, int64_t from, int64_t to,
                std::vector<SimBar>* bars, std::vector<SimSplit>* splits);

uint64_t mix(uint64_t a, uint64_t b);

// The market names of the ranking table, in its order after the aggregates.
extern const char* const kSimMarkets[];
extern const int kSimMarketCount;

}  // namespace candora::sitesim
