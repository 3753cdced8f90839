// A small prepared market for the screening and simulation tests: weekday
// stocks on three markets, one that misses days, one that starts late, all
// through the indicator pass as a load leaves them. No gtest here, so the
// simulation benchmark can build its market the same way.
#pragma once

#include <cstdint>
#include <memory>

#include "analysis/indicator_pass.h"
#include "tests/common/store_builder.h"

namespace candora::testing {

struct ScreeningMarket {
  PriceStore store{};
  ScreeningMarket() = default;
  ScreeningMarket(const ScreeningMarket&) = delete;
  ScreeningMarket& operator=(const ScreeningMarket&) = delete;
  ~ScreeningMarket() { clearStore(&store); }
  // The calendar index of a date.
  int dayIndex(int y, int m, int d) const {
    return static_cast<int>(dayNumber(makeStoreTime(y, m, d)) - dayNumber(store.calendar.days[0].time));
  }
};

// Stocks 1301 (東証1部), 1332 (東証2部, misses every 4th weekday), 1333
// (ETF & REIT), 1334 (東証1部, no bars before the middle of the range),
// then `extra` more 東証1部 stocks, over first..last.
inline std::unique_ptr<ScreeningMarket> makeScreeningMarket(CivilDate first, CivilDate last, int extra = 0,
                                                            int threads = 1) {
  auto m = std::make_unique<ScreeningMarket>();
  PriceStore* st = &m->store;
  if (!makeEmptyStore(st, first, last, 4 + extra)) return nullptr;
  addWeekdayStock(st, {1301, u"極洋", u"東証1部"}, 1);
  addWeekdayStock(st, {1332, u"日本水産", u"東証2部"}, 2, 4);
  addWeekdayStock(st, {1333, u"マルハ", u""}, 3);
  StockRecord* late = addWeekdayStock(st, {1334, u"遅上場", u"東証1部"}, 4);
  const int keepFrom = late->bar_count / 2;
  for (int k = keepFrom; k < late->bar_count; ++k) late->bars[k - keepFrom] = late->bars[k];
  late->bar_count -= keepFrom;
  for (int k = 0; k < extra; ++k) addWeekdayStock(st, {1400 + k, u"銘柄", u"東証1部"}, 10 + k, k % 5 == 4 ? 7 : 0);
  prepareStocks(st);
  runIndicatorPass(st, threads, nullptr, 0, nullptr);
  return m;
}

}  // namespace candora::testing
