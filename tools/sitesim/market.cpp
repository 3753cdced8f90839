/*
 * Builds the synthetic market from a seed and answers per-day questions about it without storing
 * bars: each value is hashed from the seed, stock code, day and a salt through mix, so calls in
 * any order give the same result. buildMarket assigns codes, names, markets, price parameters and
 * splits; tradesOn decides which days have rows; simBar turns a bounded random walk into a day's
 * prices, volume and split-adjusted close. The walk reads per-stock block sums built once on first
 * use, so threads can share one market.
 */
#include "tools/sitesim/market.h"

#include <algorithm>
#include <cmath>

#include "platform/dates.h"
#include "store/index_codes.h"

namespace candora::sitesim {
namespace {

// Block sums are stored every 64 days, so walk adds at most 64 increments to a stored sum.
constexpr int kBlock = 64;
// Bounds the walk: log price = base + A tanh(walk / A), at most e^A away.
constexpr double kSpread = 2.5;

// Takes the top 53 bits of h and scales them into [0, 1).
double unit(uint64_t h) { return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0); }
// Triangular noise in (-1, 1).
double tri(uint64_t h) { return unit(h) + unit(mix(h, 77)) - 1.0; }

// The salt separates independent streams for one stock and day: 1 increments, 2 missing days, 3
// duplicate rows, 4 to 7 bar noise, 10 and up index decimals.
uint64_t dayHash(const SimMarket& m, const SimStock& s, int64_t day, uint64_t salt) {
  return mix(mix(m.seed ^ (salt * 0x9E3779B97F4A7C15ull), static_cast<uint64_t>(s.code)),
             static_cast<uint64_t>(day));
}

double increment(const SimMarket& m, const SimStock& s, int64_t day) {
  return s.vol * tri(dayHash(m, s, day, 1));
}

// blockSums[b] is the sum of all increments before block b. The model spans 17532 days, so 17531 /
// 64 + 2 = 275 sums are made.
void makeBlockSums(const SimMarket& m, const SimStock& s) {
  const int64_t first = simFirstDay();
  const int64_t blocks = (simLastDay() - first) / kBlock + 2;
  s.blockSums.resize(blocks);
  double sum = 0;
  for (int64_t b = 0; b < blocks; ++b) {
    s.blockSums[b] = sum;
    for (int64_t d = first + b * kBlock; d < first + (b + 1) * kBlock; ++d) sum += increment(m, s, d);
  }
}

// The walk's value before day's increment is added, then including it.
double walk(const SimMarket& m, const SimStock& s, int64_t day) {
  // The first caller builds the sums while concurrent callers wait; blockSums is mutable so this
  // works on a const stock.
  std::call_once(s.once, [&] { makeBlockSums(m, s); });
  const int64_t first = simFirstDay();
  // Earlier days clamp to the first, so walk(first - 1), which simBar asks for, equals
  // walk(first).
  if (day < first) day = first;
  const int64_t b = (day - first) / kBlock;
  double sum = s.blockSums[b];
  // For day = first + 70: b = 1, and the seven increments of first + 64 through first + 70 are
  // added to blockSums[1].
  for (int64_t d = first + b * kBlock; d <= day; ++d) sum += increment(m, s, d);
  // tanh bounds the log price to logBase ± 2.5, so the price stays within about 12 times its base
  // either way.
  return s.logBase + kSpread * std::tanh(sum / kSpread);
}

// A 1-to-2 split followed by a 1-to-3 split gives a factor of 6 from the second split's day on.
double shareFactor(const SimStock& s, int64_t day) {
  double f = 1;
  for (const SimSplit& sp : s.splits)
    if (sp.day <= day) f *= sp.after / sp.before;
  return f;
}

int32_t clampInt(double v, double lo, double hi) {
  if (!(v >= lo)) v = lo;
  if (v > hi) v = hi;
  return static_cast<int32_t>(std::llround(v));
}

bool isHoliday(int64_t day) {
  static const int kFixed[][2] = {{1, 1},  {1, 2},  {1, 3},   {1, 14},  {2, 11},  {3, 20},
                                  {4, 29}, {5, 3},  {5, 4},   {5, 5},   {7, 21},  {9, 16},
                                  {9, 23}, {10, 13}, {11, 3}, {11, 23}, {12, 23}, {12, 31}};
  const CivilDate c = civilFromDays(day);
  for (const auto& h : kFixed)
    if (c.month == h[0] && c.day == h[1]) return true;
  return false;
}

const char* const kNamePrefix[] = {"日本", "東京", "大和", "三井", "住友", "北海道", "中央", "新日本",
                                   "大阪", "関西", "富士", "昭和", "太平洋", "東洋", "帝国", "明治",
                                   "九州", "中部", "東亜", "ｱｲｴｽ", "ミライ", "グローバル", "山陽", "丸紅"};
const char* const kNameCore[] = {"製紙", "化学", "電機", "建設", "食品", "不動産", "薬品", "鉄鋼",
                                 "物産", "興業", "通信", "精機", "工業", "商事", "証券", "銀行",
                                 "海運", "電力", "ガス", "製作所", "水産", "繊維", "ｿﾌﾄ", "運輸"};
const char* const kNameSuffix[] = {"", "", "", "ホールディングス", "グループ", "Ｈ＆Ｃ", "産業", "(株)"};

const char* const kIndexNames[kIndexCodeCount] = {"東証株価指数", "日経平均株価", "日経ジャスダック平均",
                                                  "東証マザーズ指数", "ヘラクレス指数"};

}  // namespace

const char* const kSimMarkets[] = {"東証1部", "東証2部", "東証マザーズ", "大証1部", "大証2部",
                                   "ヘラクレス・スタンダード", "ヘラクレス・グロース", "名証1部",
                                   "名証2部", "名証セントレックス", "JASDAQ", "札証", "福証"};
const int kSimMarketCount = sizeof kSimMarkets / sizeof kSimMarkets[0];

uint64_t mix(uint64_t a, uint64_t b) {
  uint64_t z = a + 0x9E3779B97F4A7C15ull * (b + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int64_t simFirstDay() { return daysFromCivil(1990, 1, 1); }
int64_t simLastDay() { return daysFromCivil(2037, 12, 31); }

bool isBusinessDay(int64_t day) {
  // Day 0 gives (0 + 7 + 4) % 7 = 4, Thursday; the added 7 keeps days before 1970 non-negative,
  // e.g. day -1 gives 3.
  const int64_t wd = ((day % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday; 0 = Sunday
  return wd != 0 && wd != 6 && !isHoliday(day);
}

void buildMarket(SimMarket* m, uint64_t seed, int stocks) {
  if (stocks < 0) stocks = 0;
  if (stocks > 8000) stocks = 8000;
  m->seed = seed;
  m->stockCount = stocks + kIndexCodeCount;
  m->stocks = std::make_unique<SimStock[]>(m->stockCount);
  m->slot.assign(kCodeSlots, -1);
  const int64_t first = simFirstDay(), last = simLastDay();
  // Gaps keep every code at or below 9999 whatever the count.
  const int room = stocks > 0 ? (9999 - 1301) / stocks : 1;
  int32_t code = 1301;
  for (int i = 0; i < m->stockCount; ++i) {
    SimStock& s = m->stocks[i];
    const uint64_t h = mix(seed, 1000003ull * (i + 1));
    if (i < stocks) {
      // With 4000 stocks, room = 8698 / 4000 = 2, so each gap is 1 to 3, averaging 2, and codes
      // end near 1301 + 2 × 3999 = 9299.
      if (i > 0) code += 1 + static_cast<int32_t>(mix(h, 1) % (room > 1 ? 2 * room - 1 : 1));
      if (code > 9999) code = 9999 - (stocks - i);  // cannot happen with the gaps above
      s.code = code;
      // About 3 stocks in 100 are funds with an empty market and a numbered fund name.
      const bool etf = mix(h, 2) % 100 < 3;
      s.market = etf ? "" : kSimMarkets[mix(h, 3) % kSimMarketCount];
      if (etf) {
        s.name = std::string("上場インデックスファンド") + std::to_string(100 + mix(h, 4) % 900);
      } else {
        s.name = std::string(kNamePrefix[mix(h, 5) % (sizeof kNamePrefix / sizeof *kNamePrefix)]) +
                 kNameCore[mix(h, 6) % (sizeof kNameCore / sizeof *kNameCore)] +
                 kNameSuffix[mix(h, 7) % (sizeof kNameSuffix / sizeof *kNameSuffix)];
      }
      s.logBase = std::log(80.0 + unit(mix(h, 8)) * 8000.0);
      s.vol = 0.008 + 0.02 * unit(mix(h, 9));
      s.volumeBase = 1000.0 + unit(mix(h, 10)) * 3e6;
      // One stock in ten lacks rows on 15% of business days, the rest on 1.5%.
      s.missPermille = mix(h, 11) % 10 == 0 ? 150 : 15;
      // One in five lists on a hashed day inside the model's range; the rest from its first day.
      s.listedDay = mix(h, 12) % 5 == 0 ? first + static_cast<int64_t>(mix(h, 13) % (last - first)) : first;
      // One stock in six gets one or two splits, each at least 30 days after listing and moved
      // forward to a business day.
      const int splits = mix(h, 14) % 6 == 0 ? 1 + static_cast<int>(mix(h, 15) % 2) : 0;
      static const double kRatios[][2] = {{1, 2}, {1, 1.5}, {1, 3}, {1, 10}, {1, 1.1}, {10, 1}, {5, 1}};
      for (int k = 0; k < splits; ++k) {
        int64_t d = s.listedDay + 30 + static_cast<int64_t>(mix(h, 16 + k) % (last - s.listedDay - 60));
        while (!isBusinessDay(d)) ++d;
        const auto& r = kRatios[mix(h, 20 + k) % 7];
        s.splits.push_back({d, r[0], r[1]});
      }
      std::sort(s.splits.begin(), s.splits.end(),
                [](const SimSplit& a, const SimSplit& b) { return a.day < b.day; });
      // Two splits drawn for the same day collapse to one.
      if (s.splits.size() == 2 && s.splits[0].day == s.splits[1].day) s.splits.pop_back();
    } else {
      const int k = i - stocks;
      s.code = kIndexCodes[k];
      s.index = true;
      s.market = "指数";
      s.name = kIndexNames[k];
      s.logBase = std::log(1000.0 + 1000.0 * (k + 1) + unit(mix(h, 8)) * 10000.0);
      s.vol = 0.012;
      s.listedDay = first;
    }
    m->slot[codeSlot(s.code)] = i;
  }
}

const SimStock* findSimStock(const SimMarket& m, int32_t code) {
  const int slot = codeSlot(code);
  // Codes outside the table or without a stock give nullptr.
  if (slot < 0 || slot >= static_cast<int>(m.slot.size()) || m.slot[slot] < 0) return nullptr;
  return &m.stocks[m.slot[slot]];
}

bool tradesOn(const SimMarket& m, const SimStock& s, int64_t day) {
  if (day < s.listedDay || day < simFirstDay() || day > simLastDay() || !isBusinessDay(day)) return false;
  if (s.index) return true;
  // A split day always has a row, whatever missPermille says.
  for (const SimSplit& sp : s.splits)
    if (sp.day == day) return true;
  // With missPermille 15, hash values 0 to 14 of every 1000 drop the day, about 1.5%.
  return static_cast<int>(dayHash(m, s, day, 2) % 1000) >= s.missPermille;
}

bool listedTwice(const SimMarket& m, const SimStock& s, int64_t day) {
  return dayHash(m, s, day, 3) % 100 == 0;
}

SimBar simBar(const SimMarket& m, const SimStock& s, int64_t day) {
  SimBar b{};
  b.day = day;
  const double factor = shareFactor(s, day);
  // Adjusted close divides by every split through the last day; once factor equals total, it is
  // just close.
  const double total = shareFactor(s, simLastDay());
  const double v = std::exp(walk(m, s, day));
  const double vPrev = std::exp(walk(m, s, day - 1));
  const double cap = 2e8;
  // A walk price of 1200 with one earlier 1-to-2 split gives factor 2 and a close of 600.
  b.close = clampInt(v / factor, 1, cap);
  b.open = clampInt(vPrev * (1 + 0.006 * tri(dayHash(m, s, day, 4))) / factor, 1, cap);
  const int32_t top = std::max(b.open, b.close), bottom = std::min(b.open, b.close);
  // High is at least max(open, close) and low at most min(open, close), never below 1.
  b.high = clampInt(top + std::fabs(tri(dayHash(m, s, day, 5))) * 0.015 * b.close, top, cap);
  b.low = clampInt(bottom - std::fabs(tri(dayHash(m, s, day, 6))) * 0.015 * b.close, 1, bottom);
  if (s.index) {
    b.volume = 0;
    b.adjusted = b.close;
  } else {
    // Volume is scaled up by the same factor the prices are divided by.
    b.volume = clampInt(s.volumeBase * std::exp(0.8 * tri(dayHash(m, s, day, 7))) * factor, 0, 2e9);
    b.adjusted = total == factor ? b.close : clampInt(v / total, 1, cap);
  }
  return b;
}

SimBar staleBar(const SimMarket& m, const SimStock& s, int64_t day) {
  SimBar b = simBar(m, s, day);
  b.open += 7;
  b.high += 9;
  b.close += 3;
  b.volume = b.volume / 2 + 1;
  b.adjusted += 5;
  return b;
}

int indexDecimals(const SimMarket& m, const SimStock& s, int64_t day, int column) {
  return static_cast<int>(dayHash(m, s, day, 10 + column) % 100);
}

void simHistory(const SimMarket& m, const SimStock& s, int64_t from, int64_t to,
                std::vector<SimBar>* bars, std::vector<SimSplit>* splits) {
  if (bars) bars->clear();
  if (splits) splits->clear();
  if (from < simFirstDay()) from = simFirstDay();
  if (to > simLastDay()) to = simLastDay();
  // When from is after to, bars stays empty; non-trading days are skipped, so bars run oldest
  // first with gaps.
  for (int64_t d = from; d <= to; ++d)
    if (bars && tradesOn(m, s, d)) bars->push_back(simBar(m, s, d));
  if (splits)
    for (const SimSplit& sp : s.splits)
      if (sp.day >= from && sp.day <= to) splits->push_back(sp);
}

}  // namespace candora::sitesim
