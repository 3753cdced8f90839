// A session holding a small loaded market for the chart window tests:
// 1301 misses Wednesday 2024/6/19, which 7203 trades; the display date is
// 2024/6/28 and 1301 is the current stock.
#pragma once

#include "chart/chart_fixture.h"
#include "chart/chart_options.h"
#include "session/session.h"

namespace candora::testing {

inline void loadChartSession(Session* session) {
  chartOptions() = ChartOptions();
  ChartMarket market({2024, 1, 1}, {2024, 6, 30}, {{2024, 1, 3}});
  market.add(1301, 1, {{2024, 6, 19}});
  market.add(7203, 2);
  market.finish();
  session->store = market.store;
  market.store = PriceStore{};  // the session owns it now
  session->loaded = true;
  session->currentStock = 0;
  session->displayDate = at(2024, 6, 28);
}

}  // namespace candora::testing
