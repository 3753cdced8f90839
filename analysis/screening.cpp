/*
 * Evaluates condition sets on a stock's bar and runs the extraction. makeScreenContext records the
 * stores and a prefix count of trading days; dayView turns a bar into an aligned index, planSet
 * lists a set's enabled slots, and evaluatePlan tests them in slot order, then the plug-in
 * conditions. extractStocks applies this to every stock's bar on one date, after beginScreening
 * has told the plug-ins that the run starts.
 */
#include "analysis/screening.h"

#include <algorithm>

#include "analysis/candles.h"
#include "plugin/host/plugin_conditions.h"

namespace candora {

void makeScreenContext(ScreenContext* ctx, const PriceStore* store, const StatementStore* statements,
                       const PluginHost* plugins) {
  ctx->store = store;
  ctx->statements = statements;
  ctx->plugins = plugins;
  // Without a calendar tradingBefore holds one zero, so alignedIndexOf's size check fails and it
  // returns -1.
  const int n = store && store->calendar.days ? store->calendar.count : 0;
  // Example: trading flags T, F, T give tradingBefore 0, 1, 1, 2.
  ctx->tradingBefore.assign(static_cast<size_t>(n) + 1, 0);
  for (int k = 0; k < n; ++k)
    ctx->tradingBefore[k + 1] = ctx->tradingBefore[k] + (store->calendar.days[k].trading ? 1 : 0);
}

void beginScreening(ScreenContext* ctx, PriceStore* store, const StatementStore* statements,
                    const PluginHost* plugins, int set) {
  pluginConditionBegin(plugins, store, set, 0);
  makeScreenContext(ctx, store, statements, plugins);
}

const StatementPeriod* latestStatement(const StatementStore* st, int stockIndex) {
  if (!st || stockIndex < 0 || stockIndex >= static_cast<int>(st->counts.size())) return nullptr;
  if (st->counts[stockIndex] <= 0) return nullptr;
  // Each stock owns kPeriodsPerStock consecutive periods and the first of them is returned; a
  // position beyond periods gives null.
  const size_t at = static_cast<size_t>(stockIndex) * kPeriodsPerStock;
  return at < st->periods.size() ? &st->periods[at] : nullptr;
}

namespace {

int calendarIndexOf(const PriceStore* store, const CalendarDay* d) {
  const CalendarDay* days = store->calendar.days;
  // A day pointer outside the calendar array gives -1 rather than an offset into other memory.
  if (!d || !days || d < days || d >= days + store->calendar.count) return -1;
  return static_cast<int>(d - days);
}

int previousTradingDay(const MarketCalendar& cal, int k) {
  // Strictly before k; -1 when no earlier trading day exists.
  for (--k; k >= 0; --k)
    if (cal.days[k].trading) return k;
  return -1;
}

// A ratio condition: undefined ratios fail only an enabled condition.
// Each slot's class is fixed (isListSlot), so the tests are called on the
// final classes, without a virtual call.
const EXTRA_RANGE* asRange(const EXTRA_COND_BASE* c) { return static_cast<const EXTRA_RANGE*>(c); }
const EXTRA_STR_LIST* asList(const EXTRA_COND_BASE* c) { return static_cast<const EXTRA_STR_LIST*>(c); }

// 1 when disabled, 0 when undefined or the per-share value is zero, else the range test of the
// ratio; e.g. price 1200 and bps 800 test 1.5.
int testRatio(const EXTRA_RANGE* c, bool defined, double price, double perShare) {
  if (!c->isEnabled()) return 1;
  if (!defined || perShare == 0) return 0;
  return c->testReal(price / perShare);
}

}  // namespace

int alignedIndexOf(const ScreenContext& ctx, const StockRecord* s, int c) {
  if (!ctx.store || s->bar_count <= 0 || s->aligned_count <= 0 || c < 0 || c >= s->bar_count) return -1;
  const int first = calendarIndexOf(ctx.store, s->bars[0].day);
  const int today = calendarIndexOf(ctx.store, s->bars[c].day);
  if (first < 0 || today < first || today + 1 >= static_cast<int>(ctx.tradingBefore.size())) return -1;
  // t counts trading days from first through today inclusive; with tradingBefore 0, 1, 1, 2, first
  // 0 and today 2, t is 2 and the index 1. The min clamps to the series' last entry.
  const int t = ctx.tradingBefore[today + 1] - ctx.tradingBefore[first];
  return std::min(s->aligned_count - 1, t - 1);
}

int multiCandleAt(const PriceStore* store, const StockRecord* s, int c) {
  // Needs two earlier bars; class 0 when either earlier bar is missing or not on the market's
  // immediately preceding trading day, compared by calendar pointer.
  if (c < 2 || c >= s->bar_count) return 0;
  const int kT = calendarIndexOf(store, s->bars[c].day);
  if (kT < 0) return 0;
  const int kY = previousTradingDay(store->calendar, kT);
  if (kY < 0 || s->bars[c - 1].day != &store->calendar.days[kY]) return 0;
  const int kZ = previousTradingDay(store->calendar, kY);
  if (kZ < 0 || s->bars[c - 2].day != &store->calendar.days[kZ]) return 0;
  return multiCandleRules(s->bars[c], s->bars[c - 1], s->bars[c - 2], s->mean_body);
}

void planSet(const ConditionSets& sets, const PluginHost* plugins, int set, SetPlan* plan) {
  plan->set = set;
  plan->count = 0;
  // Only active plug-ins make evaluatePlan call the plug-in conditions.
  plan->plugins = plugins && !plugins->active.empty();
  if (set < 0 || set >= kSets) return;
  for (int k = kFirstSlot; k <= kLastSlot; ++k)
    if (sets.slot[set][k]->isEnabled()) plan->slots[plan->count++] = static_cast<int8_t>(k);
}

bool dayView(const ScreenContext& ctx, int stockIndex, int c, DayView* v) {
  const PriceStore* store = ctx.store;
  if (!store || stockIndex < 0 || stockIndex >= store->stockCount) return false;
  v->s = &store->stocks[stockIndex];
  v->stockIndex = stockIndex;
  v->c = c;
  v->a = alignedIndexOf(ctx, v->s, c);
  // -1 marks the candle classes as not yet worked out; evaluatePlan fills them on first use and
  // later sets of the same day reuse them.
  v->oneCandle = v->multiCandle = -1;
  return v->a >= 0;  // no series to test against
}

int evaluatePlan(const ConditionSets& sets, const ScreenContext& ctx, const SetPlan& plan, DayView* v,
                 const StatementPeriod* latest) {
  const StockRecord* s = v->s;
  const int a = v->a, c = v->c;
  const DailyBar& bar = s->bars[c];
  EXTRA_COND_BASE* const* slot = sets.slot[plan.set];
  // Indexed by k - kSlotMa5; the null entry falls on the one slot in that run that has its own
  // case.
  const float* const series[9] = {s->ma5, s->ma25, s->ma75, s->vma5, s->vma25,
                                  s->vma75, nullptr, s->psy12, s->rsi14};
  // Only enabled slots are in the plan: a disabled condition passes.
  for (int n = 0; n < plan.count; ++n) {
    const int k = plan.slots[n];
    const EXTRA_COND_BASE* base = slot[k];
    int pass = 1;
    switch (k) {
      case kSlotMarket:
        pass = asList(base)->testString(s->market);
        break;
      case kSlotPrice:
        pass = asRange(base)->testInt(bar.adjusted);
        break;
      case kSlotVolume:
        pass = asRange(base)->testInt(bar.volume);
        break;
      case kSlotCandle1:
        if (v->oneCandle < 0) v->oneCandle = oneCandleClass(bar);
        pass = asList(base)->testString(kOneCandleNames[v->oneCandle]);
        break;
      case kSlotCandle2:
        if (v->multiCandle < 0) v->multiCandle = multiCandleAt(ctx.store, s, c);
        pass = asList(base)->testString(kMultiCandleNames[v->multiCandle]);
        break;
      case kSlotChange:
        // No previous day: the marker is no change of 3.4e38 per cent.
        pass = bar.change == kNoChange ? 0 : asRange(base)->testReal(bar.change);
        break;
      case kSlotPbr:
        // Without a statement the ternary avoids reading latest; aligned index 0 also makes the
        // ratio undefined.
        pass = testRatio(asRange(base), latest && a >= 1, bar.adjusted, latest ? latest->bps : 0);
        break;
      case kSlotPer:
        pass = testRatio(asRange(base), latest && a >= 1, bar.adjusted, latest ? latest->eps : 0);
        break;
      default:  // 7-12, 14, 15: the float series at the aligned index
        pass = asRange(base)->testReal(series[k - kSlotMa5][a]);
        break;
    }
    // The first failing slot ends the evaluation; later slots and plug-ins are not asked.
    if (!pass) return 0;
  }
  // Plug-in conditions get the aligned index, not the bar index.
  if (plan.plugins) return pluginConditionsPass(ctx.plugins, ctx.store, v->stockIndex, plan.set, a);
  return 1;
}

int evaluateSet(const ConditionSets& sets, const ScreenContext& ctx, int stockIndex, int c, int set,
                const StatementPeriod* latest) {
  if (set < 0 || set >= kSets) return 0;
  DayView v;
  if (!dayView(ctx, stockIndex, c, &v)) return 0;
  SetPlan plan;
  planSet(sets, ctx.plugins, set, &plan);
  return evaluatePlan(sets, ctx, plan, &v, latest);
}

bool setActive(const ConditionSets& sets, const PluginHost* plugins, int set) {
  return anyBuiltInEnabled(sets, set) || pluginSetEnabled(plugins, set);
}

int barIndexOn(const StockRecord* s, StoreTime date) {
  const CivilDate d = breakDown(date);
  const int key = dateKey(d.year, d.month, d.day);
  // Scans from the newest bar and stops at the first older date, so a missing date costs only the
  // bars after it.
  for (int i = s->bar_count - 1; i >= 0; --i) {
    const CalendarDay* day = s->bars[i].day;
    if (!day) continue;
    const int k = dateKey(day->year, day->month, day->day);
    if (k == key) return i;
    if (k < key) break;  // bars are in date order
  }
  return -1;
}

int extractStocks(const ConditionSets& sets, const ScreenContext& ctx, int set, StoreTime date,
                  std::vector<int>* out) {
  out->clear();
  // An inactive set gives an empty list without visiting any stock.
  if (!ctx.store || !setActive(sets, ctx.plugins, set)) return 0;
  for (int i = 0; i < ctx.store->stockCount; ++i) {
    const int c = barIndexOn(&ctx.store->stocks[i], date);
    if (c < 0) continue;
    if (evaluateSet(sets, ctx, i, c, set, latestStatement(ctx.statements, i)) == 1) out->push_back(i);
  }
  return static_cast<int>(out->size());
}

int runExtraction(const ConditionSets& sets, PriceStore* store, const StatementStore* statements,
                  const PluginHost* plugins, int set, StoreTime date, std::vector<int>* out) {
  out->clear();
  // With nothing loaded the plug-in hook is not called.
  if (!store || store->stockCount <= 0) return 0;
  ScreenContext ctx;
  beginScreening(&ctx, store, statements, plugins, set);
  return extractStocks(sets, ctx, set, date, out);
}

namespace {

// Widens each byte to one UTF-16 unit, which suits the ASCII digits it is given.
std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

std::u16string extractListTitle(int set, StoreTime date) {
  const CivilDate d = breakDown(date);
  // An out-of-range set leaves the name empty; the date still follows.
  const std::u16string name = set >= 0 && set < kSets ? kSetNames[set] : u"";
  return name + u"抽出銘柄一覧 " +
         ascii(std::to_string(d.year) + "/" + std::to_string(d.month) + "/" + std::to_string(d.day));
}

std::u16string extractStatusText(int passing, int total) {
  return ascii(std::to_string(passing) + "/" + std::to_string(total));
}

}  // namespace candora
