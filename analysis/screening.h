// Evaluating a condition set on one stock and day, and the extraction: the
// stocks that pass the current set on the display date.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/conditions.h"
#include "net/statements.h"
#include "plugin/host/plugin_host.h"
#include "store/price_store.h"

namespace candora {

// What an evaluation reads besides the conditions. Built once per run; only
// read afterwards, so the simulation threads share one.
struct ScreenContext {
  const PriceStore* store = nullptr;
  const StatementStore* statements = nullptr;  // may be null: no ratios
  const PluginHost* plugins = nullptr;         // may be null: no plug-in conditions
  // tradingBefore[k]: trading days among calendar entries 0..k-1, so that the
  // trading-day count between two days costs two look-ups, not a walk.
  std::vector<int32_t> tradingBefore;
};

void makeScreenContext(ScreenContext* ctx, const PriceStore* store, const StatementStore* statements,
                       const PluginHost* plugins);

// A run's start, as extraction and both simulations begin: the plug-ins'
// on_condition_begin (set, or 0 for a simulation of every set), then the
// context.
void beginScreening(ScreenContext* ctx, PriceStore* store, const StatementStore* statements,
                    const PluginHost* plugins, int set);

// The stock's latest statement period, or null when it has none.
const StatementPeriod* latestStatement(const StatementStore* st, int stockIndex);

// min(aligned_count - 1, t - 1) for bar c, t the market trading days from the
// stock's first bar to the bar's day, both included; -1 when the stock has
// no series or the bar is outside the calendar.
int alignedIndexOf(const ScreenContext& ctx, const StockRecord* s, int c);

// The two- or three-candle class of bar c, from bars c - 1 and c - 2 when
// they are on the market's two previous trading days (multiCandleClass
// without searching the bars).
int multiCandleAt(const PriceStore* store, const StockRecord* s, int c);

// 1 when stock stockIndex passes every enabled condition of set on the day of
// its bar c, else 0. latest is the stock's latest statement period (null
// when none). Slots are tested 2 to 17, then the plug-in conditions.
// Undefined values fail an enabled condition and pass a disabled one: PBR
// and PER without statements, with a zero book value or EPS or at aligned
// index 0, and the day change of a bar without a previous day.
int evaluateSet(const ConditionSets& sets, const ScreenContext& ctx, int stockIndex, int c, int set,
                const StatementPeriod* latest);

// A run's view of one set: its enabled slots in slot order, so a day's
// evaluation skips the disabled ones (which pass) without asking them.
struct SetPlan {
  int set = 0;
  int count = 0;
  int8_t slots[kLastSlot - kFirstSlot + 1] = {};
  bool plugins = false;  // active plug-ins take part
};
void planSet(const ConditionSets& sets, const PluginHost* plugins, int set, SetPlan* plan);

// One stock's bar c as the sets see it: the aligned index, and the candle
// classes worked out once for all sets that ask.
struct DayView {
  const StockRecord* s = nullptr;
  int stockIndex = -1;
  int c = -1;
  int a = -1;
  int oneCandle = -1;
  int multiCandle = -1;
};
// False when the stock has no series for bar c (no set can pass).
bool dayView(const ScreenContext& ctx, int stockIndex, int c, DayView* v);
// evaluateSet on a plan and a day view.
int evaluatePlan(const ConditionSets& sets, const ScreenContext& ctx, const SetPlan& plan, DayView* v,
                 const StatementPeriod* latest);

// A set takes part when a slot 2-17 or a plug-in condition of it is enabled.
bool setActive(const ConditionSets& sets, const PluginHost* plugins, int set);

// The bar of s dated on date (searching from the newest), or -1.
int barIndexOn(const StockRecord* s, StoreTime date);

// The extraction on ctx: out gets, in stock-table order, every stock with a
// bar dated on date that passes set. Nothing when the set is not active.
// Returns the count.
int extractStocks(const ConditionSets& sets, const ScreenContext& ctx, int set, StoreTime date,
                  std::vector<int>* out);

// Command 501 without its window: the plug-ins' condition hook, a context,
// then extractStocks. Returns the count, 0 with nothing loaded.
int runExtraction(const ConditionSets& sets, PriceStore* store, const StatementStore* statements,
                  const PluginHost* plugins, int set, StoreTime date, std::vector<int>* out);

inline constexpr const char16_t* kExtractWindowTitle = u"抽出結果";
// "%s抽出銘柄一覧 %s": set name and the date as "%i/%i/%i".
std::u16string extractListTitle(int set, StoreTime date);
// "%i/%i": passing stocks, all stocks.
std::u16string extractStatusText(int passing, int total);

}  // namespace candora
