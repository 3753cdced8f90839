/*
 * Classifies candles and returns indexes into the name tables. A single bar is classed by where
 * its open and close sit against its high and low. Two or three bars are classed by ordered rules
 * over the bars of the current, previous and earlier trading days. multiCandleClass finds those
 * three bars through the market calendar and hands them to multiCandleRules.
 */
#include "analysis/candles.h"

namespace candora {

const char16_t* const kOneCandleNames[kCandleClasses] = {
    u"other",          u"陽の丸坊主",   u"陽の大引け坊主", u"陽のカラカサ", u"クロス",
    u"陰の丸坊主",     u"陰の寄り付き坊主", u"陰のカラカサ", u"トンボ",     u"陽の寄り付き坊主",
    u"陽のコマ",       u"陽のトンカチ", u"塔婆",           u"陰の大引け坊主", u"陰のコマ",
    u"陰のトンカチ",   u"四値同事"};

const char16_t* const kMultiCandleNames[kCandleClasses] = {
    u"other",          u"出会い線 陽陰", u"出会い線 陰陽", u"はらみ線 陰陽", u"つつみ線 陰陽",
    u"たすき線 陰陽",  u"切り込み線",    u"差込線",        u"入り首線",      u"はらみ線 陽陰",
    u"つつみ線 陽陰",  u"たすき線 陽陰", u"明けの明星",    u"宵の明星",      u"赤三兵",
    u"黒三兵",         u"2窓明け上昇"};

int oneCandleClass(const DailyBar& bar) {
  const int64_t o = bar.open, h = bar.high, l = bar.low, c = bar.close;
  // Example: open 100, high 130, low 100, close 110 is bullish with a body of 10 that touches the
  // low. Its upper shadow of 20 is not above 2 × 10, so the class is 9; with high 140 the shadow
  // is 30 and the class is 11.
  if (o < c) {
    const int64_t b = c - o;
    if (o <= l) {
      if (c >= h) return 1;
      return h - c > 2 * b ? 11 : 9;
    }
    if (c >= h) return o - l > 2 * b ? 3 : 2;
    return 10;
  }
  if (o == c) {
    if (o <= l) return o >= h ? 16 : 12;
    return o >= h ? 8 : 4;
  }
  const int64_t b = o - c;
  if (o >= h) {
    if (c <= l) return 5;
    return c - l > 2 * b ? 7 : 6;
  }
  if (c <= l) return h - o > 2 * b ? 15 : 13;
  return 14;
}

namespace {

int64_t absDiff(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

struct Ohlc {
  int64_t o, h, l, c;
};
Ohlc ohlc(const DailyBar& b) { return {b.open, b.high, b.low, b.close}; }

// The nearest earlier calendar entry with the trading flag, or -1.
int64_t previousTradingDay(const MarketCalendar& cal, int64_t k) {
  for (--k; k >= 0; --k)
    if (cal.days[k].trading) return k;
  return -1;
}

const DailyBar* barOn(const StockRecord* s, const CalendarDay& d) {
  return findBar(s, d.year, d.month, d.day);
}

}  // namespace

int multiCandleRules(const DailyBar& tb, const DailyBar& yb, const DailyBar& zb, int64_t M) {
  const Ohlc T = ohlc(tb), Y = ohlc(yb), Z = ohlc(zb);
  const int64_t mid = (Y.o + Y.c) / 2;
  // The else branch covers a bearish Y with a T that is not bearish and holds rules 2-8. The first
  // branch tests rules 1 and 9-11 only when Y is bullish and T is bearish. Any unmatched pair
  // falls through to the three-bar rules, and the first rule that holds wins, so the order of the
  // rules decides overlaps.
  if (Y.c >= Y.o || T.c < T.o) {
    if (Y.o < Y.c && T.c < T.o) {
      if (T.c == Y.c && Y.o < T.c) return 1;
      if (T.h < Y.c && T.l > Y.o) return 9;
      if (T.o > Y.h && T.c < Y.l) return 10;
      if (T.o > Y.o && T.c < Y.o) return 11;
    }
  } else {
    const int64_t bodyT = absDiff(T.c, T.o);
    if (T.c == Y.c && T.c < Y.o && T.o < T.c) return 2;
    if (Y.h == Y.o && Y.c == Y.l && T.h < Y.h && T.l > Y.l) return 3;
    if (T.c == T.h && T.h > Y.h && T.l < Y.l) return 4;
    if (Y.c < T.o && T.o < Y.o && T.c > Y.o) return 5;
    // M, the stock's mean body, separates long bodies from short ones in rules 6, 7, 8, 12 and 13.
    if (T.c > mid && absDiff(Y.c, Y.o) > M && bodyT > M && T.c < Y.o) return 6;
    if (T.c < mid && T.c > Y.c && T.o < Y.c && bodyT >= M && T.c == T.h) return 7;
    if (T.c < mid && T.c > Y.c && T.o < Y.c && bodyT < M && T.c == T.h) return 8;
  }
  const int64_t bY = absDiff(Y.o, Y.c);
  if (Z.c < Z.o && Y.o < Y.c && T.o < T.c && bY < M && Y.c < Z.c && Y.c < T.o &&
      (Y.h - Y.c) < (Y.o - Y.l) && absDiff(T.o, T.c) > M && absDiff(Z.o, Z.c) > M)
    return 12;
  if (Z.o < Z.c && Y.c < Y.o && T.c < T.o && bY < M && Z.c < Y.c && T.o < Y.c) return 13;
  if (Z.o < Z.c && Y.o < Y.c && T.o < T.c && T.c > Y.c && Y.c > Z.c) return 14;
  if (Z.c < Z.o && Y.c < Y.o && T.c < T.o && T.c < Y.c && Y.c < Z.c) return 15;
  if (Z.h < Y.l && Y.h < T.l) return 16;
  return 0;
}

int multiCandleClass(const PriceStore* store, const StockRecord* s, StoreTime date) {
  const CivilDate c = breakDown(date);
  const CalendarDay* today = findCalendarDay(store, c.year, c.month, c.day);
  if (!today) return 0;
  const MarketCalendar& cal = store->calendar;
  const int64_t kT = today - cal.days;
  const int64_t kY = previousTradingDay(cal, kT);
  if (kY < 0) return 0;
  const int64_t kZ = previousTradingDay(cal, kY);
  if (kZ < 0) return 0;
  const DailyBar* t = barOn(s, *today);
  // Each lookup runs only when the one before it found a bar, so a non-null z means all three bars
  // exist before they are dereferenced.
  const DailyBar* y = t ? barOn(s, cal.days[kY]) : nullptr;
  const DailyBar* z = y ? barOn(s, cal.days[kZ]) : nullptr;
  if (!z) return 0;
  return multiCandleRules(*t, *y, *z, s->mean_body);
}

}  // namespace candora
