// The three page kinds the simulator serves, built in EUC-JP. Each builder
// is a pure function of the market and the request, so the same request
// always gets the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sitesim/market.h"

namespace candora::sitesim {

struct PriceQuery {
  int fromYear = 0, fromMonth = 0, fromDay = 0;  // c, a, b
  int toYear = 0, toMonth = 0, toDay = 0;        // f, d, e
  int32_t code = 0;                              // s
};

// badMarkers: the same page with a changed title and table tag, which no
// parser of the real layout accepts.
std::string priceHistoryPage(const SimMarket& m, const PriceQuery& q, bool badMarkers);

// kind: the number of "kd=", markets: the values of every "mk=".
std::string rankingPage(const SimMarket& m, int kind, const std::vector<std::string>& markets,
                        bool badMarkers);

std::string statementsPage(const SimMarket& m, int32_t code, bool badMarkers);

// UTF-8 -> EUC-JP.
std::string toEuc(const std::string& utf8);

}  // namespace candora::sitesim
