/*
 * Fills a ListTable with rows for each list kind from the price store, the statement store and the
 * active plug-ins, and also builds list titles and parses row dates. Each fill clears the rows,
 * adds one row per stock, day or period tagged with its index, and sets cells by built-in column
 * position, matching the tables setListColumns lays out. Plug-in cells follow from builtInCount
 * onward. TradingDays turns a date into an index in a stock's aligned series, which the stock and
 * statements lists use to pick bars and indicator values.
 */
#include "lists/list_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/candles.h"
#include "lists/cell_text.h"
#include "platform/codepage.h"

namespace candora {
namespace {

bool isStockKind(ListKind kind) { return kind == kListAll || kind == kListExtract; }

// The bar of s dated on day, by bisection: bars are in date order and each
// points at its own calendar entry.
const DailyBar* barOnDay(const StockRecord* s, const CalendarDay* day) {
  // Bars point into the market calendar array and are in date order, so comparing the pointers
  // compares dates. Returns null when day is null or the stock has no bar on it.
  if (!day) return nullptr;
  int lo = 0, hi = s->bar_count - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const CalendarDay* d = s->bars[mid].day;
    if (d == day) return &s->bars[mid];
    if (d < day) lo = mid + 1;
    else hi = mid - 1;
  }
  return nullptr;
}

// The bar of s on day when s traded that day: the aligned series usually
// holds it at index a (one look instead of a bisection), else the bars do.
const DailyBar* barOnDay(const StockRecord* s, int a, const CalendarDay* day) {
  // aligned_bars[a] can be a bar of an earlier day, as fillSeriesList also allows, so it is taken
  // only when dated on day itself; otherwise the bisection decides.
  if (a >= 0 && a < s->aligned_count) {
    const DailyBar* b = s->aligned_bars[a];
    if (b && b->day == day) return b;
  }
  return barOnDay(s, day);
}

// The calendar entry of the market's trading day before entry k, or null.
const CalendarDay* previousTrading(const PriceStore* store, const CalendarDay* day) {
  // Walks back one calendar entry at a time, skipping entries whose trading flag is not 1. Null at
  // the first entry or when day is null.
  if (!day) return nullptr;
  for (const CalendarDay* d = day - 1; d >= store->calendar.days; --d)
    if (d->trading == 1) return d;
  return nullptr;
}

const CalendarDay* calendarEntry(const PriceStore* store, StoreTime date) {
  const CivilDate c = breakDown(date);
  return findCalendarDay(store, c.year, c.month, c.day);
}

// The two- or three-candle class of bar t, from the stock's bars on the
// market's two previous trading days.
int multiCandleOf(const StockRecord* s, const DailyBar* t, const CalendarDay* y, const CalendarDay* z) {
  // c is t's index in s->bars. The class is 0 unless the stock's two preceding bars fall exactly
  // on the market's previous two trading days y and z, so a stock that skipped either day gets 0.
  const int c = static_cast<int>(t - s->bars);
  if (!y || !z || c < 2 || s->bars[c - 1].day != y || s->bars[c - 2].day != z) return 0;
  return multiCandleRules(*t, s->bars[c - 1], s->bars[c - 2], s->mean_body);
}

void setValue(ListTable* t, int row, int column, float v, int decimals) {
  // kNoValue leaves the cell empty instead of printing the sentinel.
  if (v != kNoValue) t->setCell(row, column, fixedText16(static_cast<double>(v), decimals));
}

// a ÷ b with format, an empty cell when b is 0.
void setRatio(ListTable* t, int row, int column, double a, double b) {
  // Example: adjusted 1500 over bps 1200 gives "1.25".
  if (b != 0) t->setCell(row, column, fixedText16(a / b, 2));
}

int periodCount(const StatementStore* st, int stock) {
  // Zero for null statements or a stock outside kStatementStocks or counts. Otherwise the stored
  // count, capped at kPeriodsPerStock, the stride of the periods array.
  if (!st || stock < 0 || stock >= kStatementStocks || static_cast<size_t>(stock) >= st->counts.size()) return 0;
  return std::min(st->counts[stock], static_cast<int32_t>(kPeriodsPerStock));
}

const StatementPeriod* periodsOf(const StatementStore* st, int stock) {
  // Periods are stored flat, kPeriodsPerStock per stock. Callers reach this only after periodCount
  // gave more than 0.
  return &st->periods[static_cast<size_t>(stock) * kPeriodsPerStock];
}

// A broken-down date that holds a date (a year after 1900).
bool dated(const BrokenDate& d) { return d.year > 0; }

// BrokenDate counts years from 1900 and months from 0: year 124, month 2 prints "2024/3".
std::u16string periodEndText(const BrokenDate& d) { return format16("%i/%i", d.year + 1900, d.month + 1); }
std::u16string dayText(const BrokenDate& d) {
  return dated(d) ? format16("%i/%i/%i", d.year + 1900, d.month + 1, d.day) : std::u16string();
}

void fillPluginCells(ListTable* table, const ListSource& src, int row, int stockIndex, int day) {
  // Each active plug-in writes its cells from column next onward and returns the column after its
  // last. Plug-ins therefore fill consecutive ranges in the order of plugins->active, starting
  // after the built-in columns.
  if (!src.plugins) return;
  TableListView view(table);
  int next = table->builtInCount();
  for (PluginEntry* e : src.plugins->active)
    next = e->object->fill_row(src.store->stocks, &view, row, next, stockIndex, day);
}

std::u16string grouped(long long whole) {
  // Digits of the magnitude, with a comma before each digit whose count of following digits is a
  // multiple of three: 1234567 gives "1,234,567". The sign is put back in front.
  std::string digits = std::to_string(whole < 0 ? -whole : whole);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return fromUtf8((whole < 0 ? "-" : "") + out);
}

}  // namespace

TradingDays::TradingDays(const PriceStore* store) : store_(store) {
  // Without a calendar n is 0 and before_ has one element, which seriesIndex treats as no data.
  const int n = store && store->calendar.days ? store->calendar.count : 0;
  before_.assign(n + 1, 0);
  // Prefix sums: before_[k + 1] - before_[j] counts the trading days among entries j..k.
  for (int k = 0; k < n; ++k) before_[k + 1] = before_[k] + (store->calendar.days[k].trading == 1 ? 1 : 0);
}

int TradingDays::seriesIndex(const StockRecord* s, StoreTime date) const {
  const int n = static_cast<int>(before_.size()) - 1;
  if (n <= 0 || s->bar_count <= 0 || s->aligned_count <= 0 || !s->bars[0].day) return -1;
  const CalendarDay* days = store_->calendar.days;
  // first is the calendar position of the stock's first bar. last is the position of date by day
  // number, which takes calendar entries to be consecutive days starting at days[0].
  const long long first = s->bars[0].day - days;
  long long last = dayNumber(date) - dayNumber(days[0].time);
  if (first < 0 || first >= n || last < first) return -1;
  // A date past the calendar's end counts up to its last entry.
  last = std::min<long long>(last, n - 1);
  // Example: first bar at entry 10, date at entry 14, with entries 10, 11 and 14 trading. Then t =
  // 3 and the index is 2, capped at the series' last entry.
  const int t = before_[last + 1] - before_[first];
  return std::min(s->aligned_count - 1, t - 1);
}

void setListColumns(ListTable* table, ListKind kind, const std::vector<int>& widths, const PluginHost* plugins) {
  // Clears columns as well as rows before building.
  table->clear();
  const std::vector<BuiltInColumn>& cols = builtInColumns(kind);
  for (size_t c = 0; c < cols.size(); ++c) {
    ListColumn col;
    col.header = cols[c].header;
    // A missing width falls back to the column's default.
    col.width = c < widths.size() ? widths[c] : cols[c].defaultWidth;
    col.rightAligned = cols[c].rightAligned;
    table->addColumn(std::move(col));
  }
  // builtInCount marks where plug-in columns start; fillPluginCells begins writing there.
  table->setBuiltInCount(table->columnCount());
  // Only the stock lists and the time-series list get plug-in columns.
  if (!plugins || !(isStockKind(kind) || kind == kListSeries)) return;
  TableListView view(table);
  int next = table->columnCount();
  for (PluginEntry* e : plugins->active) next = e->object->insert_columns(&view, next, kind);
}

void fillStockList(ListTable* table, const ListSource& src, StoreTime date, const std::vector<int>* stocks) {
  table->clearRows();
  const PriceStore* store = src.store;
  if (!store || !store->stocks) return;
  const TradingDays trading(store);
  const CalendarDay* today = calendarEntry(store, date);
  const CalendarDay* y = previousTrading(store, today);
  const CalendarDay* z = previousTrading(store, y);
  // stocks holds store indexes. Entries outside the store produce no row.
  const int count = stocks ? static_cast<int>(stocks->size()) : store->stockCount;
  auto stockAt = [&](int k) -> const StockRecord* {
    const int i = stocks ? (*stocks)[k] : k;
    return i >= 0 && i < store->stockCount ? &store->stocks[i] : nullptr;
  };
  // Where each row's stock stands on the date, for all rows first: after the
  // indicator pass a full market's series are far out of the caches, and a
  // loop this small lets the processor wait for many stocks' misses at once
  // where the formatting below would take them one after another.
  constexpr int kAhead = 8;
  // index[k] stays -1 for a missing stock or one without a bar on or before date. bars[k] is also
  // null when the stock did not trade on date.
  std::vector<int> index(static_cast<size_t>(count), -1);
  std::vector<const DailyBar*> bars(static_cast<size_t>(count), nullptr);
  for (int k = 0; k < count; ++k) {
    if (k + kAhead < count)
      if (const StockRecord* later = stockAt(k + kAhead)) __builtin_prefetch(later->bars);
    const StockRecord* s = stockAt(k);
    if (!s) continue;
    index[k] = trading.seriesIndex(s, date);
    if (index[k] >= 0) bars[k] = barOnDay(s, index[k], today);
  }
  table->reserveRows(count);
  for (int k = 0; k < count; ++k) {
    const StockRecord* s = stockAt(k);
    if (!s) continue;
    // Prefetches row k + kAhead's indicator values at its series index. An index of 0 or more
    // implies that stock exists.
    if (k + kAhead < count && index[k + kAhead] >= 0) {
      const StockRecord* later = stockAt(k + kAhead);
      for (const float* series : {later->ma5, later->ma25, later->ma75, later->vma5, later->vma25, later->vma75,
                                  later->psy12, later->rsi14})
        __builtin_prefetch(series + index[k + kAhead]);
    }
    const int i = static_cast<int>(s - store->stocks);
    // The row remembers the stock's store index, which differs from k in extract lists.
    const int row = table->addRow(i);
    table->setCell(row, 0, intText16(s->code));
    table->setCell(row, 1, std::u16string(stockName(s)));
    if (s->market) table->setCell(row, 2, std::u16string(s->market));
    const int a = index[k];
    // Without a series position, only code, name and market are filled.
    if (a < 0) continue;
    const DailyBar* bar = bars[k];
    // Price, volume and candle cells need a bar dated on the date itself. The averages, columns 14
    // and 15 below use series position a even when the stock did not trade that day.
    if (bar) {
      table->setCell(row, 3, intText16(bar->close));
      table->setCell(row, 4, intText16(bar->volume));
      table->setCell(row, 5, std::u16string(kOneCandleNames[oneCandleClass(*bar)]));
      table->setCell(row, 6, std::u16string(kMultiCandleNames[multiCandleOf(s, bar, y, z)]));
    }
    const float* averages[] = {s->ma5, s->ma25, s->ma75, s->vma5, s->vma25, s->vma75};
    for (int m = 0; m < 6; ++m) setValue(table, row, 7 + m, averages[m][a], 1);
    // kNoChange and non-finite changes leave the cell empty.
    if (bar && bar->change != kNoChange && std::isfinite(bar->change))
      table->setCell(row, 13, fixedText16(bar->change, 2));
    setValue(table, row, 14, s->psy12[a], 2);
    setValue(table, row, 15, s->rsi14[a], 2);
    // Columns 16 and 17 are the adjusted price over period 0's bps and eps, empty when the divisor
    // is 0.
    if (bar && periodCount(src.statements, i) > 0) {
      const StatementPeriod& p = periodsOf(src.statements, i)[0];
      setRatio(table, row, 16, bar->adjusted, p.bps);
      setRatio(table, row, 17, bar->adjusted, p.eps);
    }
    fillPluginCells(table, src, row, i, a);
  }
}

void fillSeriesList(ListTable* table, const ListSource& src, int stockIndex) {
  table->clearRows();
  const PriceStore* store = src.store;
  if (!store || stockIndex < 0 || stockIndex >= store->stockCount) return;
  const StockRecord* s = &store->stocks[stockIndex];
  table->reserveRows(s->aligned_count);
  // j runs downward so the newest aligned day is the first row. Each row keeps j.
  for (int j = s->aligned_count - 1; j >= 0; --j) {
    const DailyBar* b = s->aligned_bars[j];
    const CalendarDay* d = s->aligned_days[j];
    if (!b || !d) continue;
    const int row = table->addRow(j);
    table->setCell(row, 0, format16("%i/%i/%i", d->year, d->month, d->day));
    // On a day the stock did not trade, b is an earlier bar. Open, high, low, close and change
    // stay empty, while columns 6 and 7 repeat that bar's values.
    const bool traded = b->day == d;
    if (traded) {
      const int32_t v[] = {b->open, b->high, b->low, b->close, b->volume};
      for (int c = 0; c < 5; ++c) table->setCell(row, 1 + c, intText16(v[c]));
    }
    table->setCell(row, 6, intText16(b->adjusted));
    table->setCell(row, 7, intText16(b->volume));
    const float* averages[] = {s->ma5, s->ma25, s->ma75, s->vma5, s->vma25, s->vma75};
    for (int m = 0; m < 6; ++m) setValue(table, row, 8 + m, averages[m][j], 1);
    if (traded && b->change != kNoChange && std::isfinite(b->change))
      table->setCell(row, 14, fixedText16(b->change, 1));
    setValue(table, row, 15, s->psy12[j], 1);
    setValue(table, row, 16, s->rsi14[j], 1);
    fillPluginCells(table, src, row, stockIndex, j);
  }
}

void fillStatementsList(ListTable* table, const ListSource& src, StoreTime date) {
  table->clearRows();
  const PriceStore* store = src.store;
  if (!store || !store->stocks) return;
  const TradingDays trading(store);
  table->reserveRows(store->stockCount);
  // Every stock gets a row, holding only code and name when it has no statements.
  for (int i = 0; i < store->stockCount; ++i) {
    const StockRecord* s = &store->stocks[i];
    const int row = table->addRow(i);
    table->setCell(row, 0, intText16(s->code));
    table->setCell(row, 1, std::u16string(stockName(s)));
    const int n = periodCount(src.statements, i);
    if (n <= 0) continue;
    const StatementPeriod* p = periodsOf(src.statements, i);
    table->setCell(row, 2, periodEndText(p[0].periodEnd));
    table->setCell(row, 3, dayText(p[0].announced));
    bool latestGrowth = false, earlierGrowth = false;
    double latest = 0, earlier = 0;
    if (n > 1 && p[1].ordinaryProfit != 0) {
      // Ordinary profit growth over the previous period: 120 over 100 gives "0.20". Skipped when
      // the divisor is 0.
      latest = p[0].ordinaryProfit / p[1].ordinaryProfit - 1;
      latestGrowth = true;
      table->setCell(row, 4, fixedText16(latest, 2));
    }
    if (n > 2 && p[2].ordinaryProfit != 0) {
      earlier = p[1].ordinaryProfit / p[2].ordinaryProfit - 1;
      earlierGrowth = true;
      table->setCell(row, 5, fixedText16(earlier, 2));
    }
    // Column 6, the difference of the two growth rates, is set only when both exist.
    if (latestGrowth && earlierGrowth) table->setCell(row, 6, fixedText16(latest - earlier, 2));
    table->setCell(row, 7, fixedText16(p[0].roe, 2));
    if (n > 1) table->setCell(row, 8, fixedText16(p[1].roe, 2));
    const int a = trading.seriesIndex(s, date);
    // Valuation needs the stock's bar at date's series index. Without one, columns 9 to 11 stay
    // empty, the equity ratio included.
    if (a < 0 || !s->aligned_bars[a]) continue;
    const double adjusted = s->aligned_bars[a]->adjusted;
    setRatio(table, row, 9, adjusted, p[0].bps);
    setRatio(table, row, 10, adjusted, p[0].eps);
    table->setCell(row, 11, fixedText16(p[0].equityRatio, 2));
  }
}

void fillStatementDetail(ListTable* table, const ListSource& src, int stockIndex) {
  table->clearRows();
  // A negative stock gives n = 0 and no rows. One past the store's stocks returns before filling.
  const int n = periodCount(src.statements, stockIndex);
  if (!src.store || stockIndex >= src.store->stockCount) return;
  for (int k = 0; k < n; ++k) {
    const StatementPeriod& p = periodsOf(src.statements, stockIndex)[k];
    // Rows keep the period index k, in stored period order.
    const int row = table->addRow(k);
    table->setCell(row, 0, periodEndText(p.periodEnd));
    table->setCell(row, 1, dayText(p.announced));
    table->setCell(row, 2, intText16(p.months));
    const double money[] = {p.sales, p.operatingProfit, p.ordinaryProfit, p.netProfit};
    for (int c = 0; c < 4; ++c) table->setCell(row, 3 + c, moneyText(money[c]));
    table->setCell(row, 7, fixedText16(p.eps, 2));
    table->setCell(row, 8, fixedText16(p.dilutedEps, 2));
    table->setCell(row, 9, fixedText16(p.bps, 2));
    const double balance[] = {p.totalAssets, p.equity, p.capital, p.debt};
    for (int c = 0; c < 4; ++c) table->setCell(row, 10 + c, moneyText(balance[c]));
    table->setCell(row, 14, fixedText16(p.equityRatio, 1));
    table->setCell(row, 15, fixedText16(p.unrealisedGains, 0));
    table->setCell(row, 16, fixedText16(p.roa, 2));
    table->setCell(row, 17, fixedText16(p.roe, 2));
    table->setCell(row, 18, fixedText16(p.ordinaryToAssets, 2));
  }
}

std::u16string moneyText(double amount) {
  // Non-finite amounts give an empty cell.
  if (!std::isfinite(amount)) return {};
  const double size = std::fabs(amount);
  // Truncates toward zero: 2345678901 prints "2,345百万" and 999999.9 prints "999,999".
  if (size < 1000000) return grouped(static_cast<long long>(amount));
  return grouped(static_cast<long long>(amount / 1000000)) + u"百万";
}

std::u16string slashDate16(StoreTime date) {
  const CivilDate c = breakDown(date);
  return format16("%i/%i/%i", c.year, c.month, c.day);
}

std::u16string allListTitle(StoreTime date) {
  // Date 0 gives the bare title.
  return date ? kAllListTitle + u" " + slashDate16(date) : kAllListTitle;
}

std::u16string extractListTitle(const std::u16string& setName, StoreTime date) {
  return setName + u"抽出銘柄一覧 " + slashDate16(date);
}

std::u16string seriesListTitle(const StockRecord* s) {
  // A stock without a market gets an empty market part.
  return std::u16string(stockName(s)) + u"," + intText16(s->code) + u"," +
         std::u16string(s->market ? s->market : u"") + u" - " + kSeriesListTitle;
}

std::u16string statementDetailTitle(const StockRecord* s) {
  return kStatementDetailTitle + u"(" + std::u16string(stockName(s)) + u")";
}

bool parseRowDate(const std::u16string& text, CivilDate* out) {
  // Accepts exactly digits/digits/digits: "2024/3/15" gives 2024, 3, 15. Each of these gives
  // false: an empty part as in "2024//3", a fourth part, any other character, a part above 99999,
  // a month outside 1..12 or a day outside 1..31. The day is not checked against its month.
  int parts[3] = {0, 0, 0};
  int k = 0;
  bool digit = false;
  for (char16_t ch : text) {
    if (ch >= u'0' && ch <= u'9') {
      parts[k] = parts[k] * 10 + (ch - u'0');
      digit = true;
      if (parts[k] > 99999) return false;
    } else if (ch == u'/' && digit && k < 2) {
      ++k;
      digit = false;
    } else {
      return false;
    }
  }
  if (k != 2 || !digit || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return false;
  *out = CivilDate{parts[0], parts[1], parts[2]};
  return true;
}

}  // namespace candora
