// The full market the list benchmarks fill: 5,500 stocks with statements on
// every other one, a fake plug-in of 7 columns, and a list date some weeks
// before the end.
#pragma once

#include <algorithm>
#include <thread>

#include "analysis/indicator_pass.h"
#include "lists/list_rows.h"
#include "store/prepare.h"
#include "tests/common/store_builder.h"
#include "tests/lists/list_fixture.h"

namespace candora::bench {

constexpr int kStocks = 5500;
constexpr int kPluginColumns = 7;

struct ListMarket {
  ListMarket() {
    testing::makeEmptyStore(&store, {2006, 1, 2}, {2007, 12, 1}, kStocks);
    for (int i = 0; i < kStocks; ++i)
      testing::addWeekdayStock(&store, {1301 + i, u"ベンチ銘柄", i % 3 ? u"東証1部" : u"東証2部"}, i,
                               i % 40 + 7);
    prepareStocks(&store);
    const int threads = std::max(1u, std::min(64u, std::thread::hardware_concurrency()));
    runIndicatorPass(&store, threads, nullptr, 0, nullptr);
    for (int i = 0; i < kStocks; i += 2) {
      statements.counts[i] = 1;
      stockPeriods(&statements, i)->bps = 500 + i % 300;
      stockPeriods(&statements, i)->eps = 20 + i % 50;
    }
    // A list date some weeks before the end, so the bars are searched for.
    date = store.lastDate - 40 * kSecondsPerDay;
  }
  ~ListMarket() { clearStore(&store); }
  ListSource source() const { return ListSource{&store, &statements, &plugins.host}; }

  PriceStore store{};
  StatementStore statements;
  testing::FakePluginHost plugins{kPluginColumns};
  StoreTime date = 0;
};

inline ListMarket& market() {
  static ListMarket m;
  return m;
}

inline void fill(ListTable* t, const ListMarket& m) {
  setListColumns(t, kListAll, defaultLayouts().widths[kListAll], &m.plugins.host);
  fillStockList(t, m.source(), m.date, nullptr);
}

}  // namespace candora::bench
