#include "plugins/cloudline/cloudline.h"

#include <algorithm>
#include <new>
#include <vector>

#include "plugin/base/text16.h"

namespace candora {

namespace {

const char16_t* const kLineNames[] = {u"転換線", u"基準線", u"遅行線", u"先行1", u"先行2", nullptr};
const int32_t kColors[] = {35980, 5898429, 16741293, 14043681, 16758073};
const int32_t kLeadDays[] = {0, 0, 0, kCloudShift, kCloudShift};
const uint32_t kLocations[] = {0, 0, 0, 0, 0};
const char16_t* const kHeaders[] = {u"転/基", u"遅/基", u"遅/日", u"雲", u"変換点"};

constexpr int32_t kCloudHatchColor = 10801140;
constexpr int32_t kCloudPenColor = 13758965;
// The first day "雲" and "変換点" compare: a cloud needs span 2 (day 52)
// shifted 26 days, and one more day of history.
constexpr int kFirstCloudDay = 79;

PluginDescription describe() {
  PluginDescription d{};
  d.folder = "cloudline";
  d.dialogName = u"RANGE_DLG";
  d.maker = u"velvasoft";
  d.homeUrl = u"";
  d.release = u"2008/02/25";
  d.lineNames = kLineNames;
  d.colors = kColors;
  d.leadDays = kLeadDays;
  d.locations = kLocations;
  d.lineCount = kCloudLines;
  d.columnHeaders = kHeaders;
  d.columnCount = 5;
  d.numericColumns = true;
  d.conditionFlags = false;
  d.dayRecordSize = sizeof(CloudDay);
  return d;
}

// Signed days since the last turn: 1 on an upward turn, -1 on a downward one,
// otherwise one further from 0 (0 stays 0 until the first turn).
inline int32_t stepCounter(int32_t c, bool up, bool down) {
  if (up) return 1;
  if (down) return -1;
  return c < 0 ? c - 1 : c > 0 ? c + 1 : 0;
}

// Scratch arrays one calculation thread keeps for itself across stocks.
struct Scratch {
  std::vector<int32_t> high, low, preHigh, sufHigh, preLow, sufLow;
  void resize(int n) {
    for (auto* v : {&high, &low, &preHigh, &sufHigh, &preLow, &sufLow}) v->resize(n);
  }
};

// field of day d = midpoint of the highest high and lowest low of days
// d - k .. d - 1 (not d itself); -1 before day k. O(n) for any k (van Herk /
// Gil-Werman): running extremes from each k-day block's start and from its
// end; a k-day window spans at most two blocks, so two lookups give it.
void midpoints(Scratch* sc, int n, int k, CloudDay* row, float CloudDay::*field) {
  for (int d = 0; d < std::min(n, k); ++d) row[d].*field = kNoValue;
  if (n <= k) return;
  const int32_t* high = sc->high.data();
  const int32_t* low = sc->low.data();
  int32_t* preH = sc->preHigh.data();
  int32_t* sufH = sc->sufHigh.data();
  int32_t* preL = sc->preLow.data();
  int32_t* sufL = sc->sufLow.data();
  for (int start = 0; start < n; start += k) {
    const int end = std::min(n, start + k) - 1;
    preH[start] = high[start];
    preL[start] = low[start];
    for (int i = start + 1; i <= end; ++i) {
      preH[i] = std::max(preH[i - 1], high[i]);
      preL[i] = std::min(preL[i - 1], low[i]);
    }
    sufH[end] = high[end];
    sufL[end] = low[end];
    for (int i = end - 1; i >= start; --i) {
      sufH[i] = std::max(sufH[i + 1], high[i]);
      sufL[i] = std::min(sufL[i + 1], low[i]);
    }
  }
  for (int d = k; d < n; ++d) {
    const int a = d - k, b = d - 1;
    const int64_t hh = std::max(sufH[a], preH[b]);
    const int64_t ll = std::min(sufL[a], preL[b]);
    row[d].*field = static_cast<float>((hh + ll) * 0.5);
  }
}

}  // namespace

CLOUDLINE_INDEX::CLOUDLINE_INDEX(int32_t sets) : NamiBase(describe(), sets) {}

const CloudDay* CLOUDLINE_INDEX::days(int32_t stockIndex, int32_t* count) const {
  int32_t n = 0;
  const CloudDay* r = reinterpret_cast<const CloudDay*>(computedRow(stockIndex, &n));
  if (count) *count = n;
  return r;
}

void CLOUDLINE_INDEX::calc_stock(const StockRecord* s, int32_t stockIndex) {
  int32_t n = 0;
  CloudDay* r = reinterpret_cast<CloudDay*>(beginStock(s, stockIndex, &n));
  if (!r || n == 0) return;
  DailyBar* const* bars = s->aligned_bars;

  // The windows read each day many times: gather the prices once, into
  // buffers each calculation thread keeps for itself.
  thread_local Scratch scratch;
  scratch.resize(n);
  std::vector<int32_t>& highs = scratch.high;
  std::vector<int32_t>& lows = scratch.low;
  for (int d = 0; d < n; ++d) {
    highs[d] = bars[d]->high;
    lows[d] = bars[d]->low;
    r[d].close = static_cast<float>(bars[d]->adjusted);
    for (int32_t& c : r[d].counters) c = 0;
  }
  midpoints(&scratch, n, 9, r, &CloudDay::conversion);
  midpoints(&scratch, n, 26, r, &CloudDay::base);
  midpoints(&scratch, n, 52, r, &CloudDay::span2);
  for (int d = 0; d < n; ++d)
    r[d].span1 = d < kCloudShift ? kNoValue : (r[d].conversion + r[d].base) * 0.5f;

  // "転/基": conversion against base from day 26; the first day compares
  // with itself, so it is never a turn.
  {
    int32_t c = 0;
    float p = 0;
    for (int d = kCloudShift; d < n; ++d) {
      float s1 = r[d].conversion / r[d].base;
      if (d == kCloudShift) p = s1;
      c = stepCounter(c, p <= 1 && s1 > 1, s1 < 1 && p >= 1);
      r[d].counters[kConvBase] = c;
      p = s1;
    }
  }
  // "遅/基" and "遅/日": the close 26 days on against day d; the last 26 days
  // have no such close and stay 0.
  {
    int32_t cb = 0, cc = 0;
    float pb = 0;
    int32_t sc = 0, pc = 0;
    for (int d = kCloudShift; d < n - kCloudShift; ++d) {
      const int32_t lag = bars[d + kCloudShift]->adjusted;
      float sb = static_cast<float>(lag) / r[d].base;
      if (d == kCloudShift) pb = sb;
      cb = stepCounter(cb, pb <= 1 && sb > 1, sb < 1 && pb >= 1);
      r[d].counters[kLagBase] = cb;
      pb = sb;

      // Inside the day's range the state carries over from the day before.
      int32_t above = lag - highs[d];
      int32_t below = lag - lows[d];
      int32_t s2 = above > 0 ? above : below < 0 ? below : sc;
      pc = d == kCloudShift ? s2 : sc;
      cc = stepCounter(cc, pc <= 0 && s2 > 0, s2 < 0 && pc >= 0);
      r[d].counters[kLagCandle] = cc;
      sc = s2;
    }
  }
  // "雲" and "変換点": the cloud of day d is made by the spans of day d - 26.
  {
    int32_t cc = 0, ct = 0;
    int sc = 0;
    float st = 0;
    bool first = true;
    for (int d = kFirstCloudDay; d < n; ++d) {
      const CloudDay& src = r[d - kCloudShift];
      if (src.span1 == kNoValue || src.span2 == kNoValue) {
        r[d].counters[kCloud] = cc;
        r[d].counters[kTwist] = ct;
        continue;
      }
      float upper = std::max(src.span1, src.span2);
      float lower = std::min(src.span1, src.span2);
      float close = r[d].close;
      int s1 = close > upper ? 1 : close < lower ? -1 : 0;
      float s2 = src.span1 / src.span2;
      int p1 = first ? s1 : sc;
      float p2 = first ? s2 : st;
      cc = stepCounter(cc, p1 < 1 && s1 == 1, p1 > -1 && s1 == -1);
      ct = stepCounter(ct, p2 < 1 && s2 > 1, s2 < 1 && p2 > 1);
      r[d].counters[kCloud] = cc;
      r[d].counters[kTwist] = ct;
      sc = s1;
      st = s2;
      first = false;
    }
  }
}

char16_t* CLOUDLINE_INDEX::format_cell(char16_t* buffer, int32_t length, const StockRecord*,
                                       int32_t stockIndex, int32_t day, int32_t value) {
  int32_t n = 0;
  const CloudDay* r = days(stockIndex, &n);
  if (!r || !buffer || length <= 0 || day < 0 || day >= n || value < 0 || value > 4) return nullptr;
  const float v[] = {r[day].conversion, r[day].base, r[day].close, r[day].span1, r[day].span2};
  return format16(buffer, length, "%.1f", v[value]);
}

int32_t CLOUDLINE_INDEX::fill_row(const StockRecord*, NamiListView* list, int32_t item,
                                  int32_t first, int32_t stockIndex, int32_t day) {
  int32_t n = 0;
  const CloudDay* r = days(stockIndex, &n);
  if (r && list && day >= 0 && day < n) {
    char16_t text[16];
    for (int c = 0; c < 5; ++c)
      list->setItemText(item, first + c, format16(text, 16, "%i", r[day].counters[c]));
  }
  return first + 5;
}

int32_t CLOUDLINE_INDEX::test_condition(const StockRecord*, int32_t set, int32_t stockIndex,
                                        int32_t day, int32_t line) {
  RangeRecord* rec = condition(set, line);
  if (!rec || rec->enabled == 0) return 1;
  int32_t n = 0;
  const CloudDay* r = days(stockIndex, &n);
  if (!r || day < 0 || day >= n) return 0;  // no counter to pass with
  return rangePasses(*rec, r[day].counters[line]) ? 1 : 0;
}

bool CLOUDLINE_INDEX::lineValue(int32_t stockIndex, int32_t day, int32_t line, float* value) const {
  int32_t n = 0;
  const CloudDay* r = days(stockIndex, &n);
  if (!r) return false;
  int32_t src = line == 2 ? day + kCloudShift : line >= 3 ? day - kCloudShift : day;
  if (line < 0 || line > 4 || src < 0 || src >= n) return false;
  const CloudDay& d = r[src];
  *value = line == 0 ? d.conversion : line == 1 ? d.base : line == 2 ? d.close : line == 3 ? d.span1 : d.span2;
  return true;
}

void CLOUDLINE_INDEX::value_range(const StockRecord*, int32_t first, int32_t last, int32_t stockIndex,
                                  int32_t* minimum, int32_t* maximum, int32_t line) {
  if (!minimum || !maximum) return;
  for (int32_t d = first; d <= last; ++d) {
    float v;
    if (!lineValue(stockIndex, d, line, &v) || v == kNoValue) continue;
    int32_t iv = static_cast<int32_t>(v);
    if (iv < *minimum) *minimum = iv;
    if (iv > *maximum) *maximum = iv;
  }
}

int32_t CLOUDLINE_INDEX::draw_line(NamiChartContext* ctx, int32_t stockIndex, int32_t first, int32_t last) {
  if (!ctx || !ctx->canvas || !ctx->scale || ctx->line < 3) return 0;
  int32_t n = 0;
  const CloudDay* r = days(stockIndex, &n);
  if (!r) return 0;
  std::vector<NamiPoint> top, bottom;
  auto add = [&](int32_t i, int32_t x) {
    const CloudDay& src = r[i - kCloudShift];
    if (src.span1 == kNoValue || src.span2 == kNoValue) return;
    top.push_back({x, namiValueToY(ctx->scale, src.span1)});
    bottom.push_back({x, namiValueToY(ctx->scale, src.span2)});
  };
  // No cloud at all when the view starts before day 26.
  if (first - kCloudShift < 0) return 0;
  for (int32_t i = first; i <= last && i - kCloudShift < n; ++i) add(i, namiDayX(ctx, i));
  // The lead area right of the last bar, one bar width per day.
  int32_t x = namiDayX(ctx, last);
  for (int32_t j = 1; j <= ctx->leadDays && last + j - kCloudShift < n; ++j) {
    x += ctx->barWidth;
    add(last + j, x);
  }
  if (top.empty()) return 0;
  std::vector<NamiPoint> polygon(top);
  polygon.insert(polygon.end(), bottom.rbegin(), bottom.rend());
  polygon.push_back(top.front());
  NamiCanvas* c = ctx->canvas;
  c->save();
  c->setHatchBrush(kHatchBackwardDiagonal, kCloudHatchColor);
  c->setBackgroundMode(kBackgroundTransparent);
  c->setPen(kPenNull, ctx->lineWidth, kCloudPenColor);
  c->polygon(polygon.data(), static_cast<int32_t>(polygon.size()));
  c->restore();
  return 0;
}

int32_t CLOUDLINE_INDEX::point_at(NamiChartContext* ctx, int32_t stockIndex, int32_t day, int32_t x,
                                  int32_t line) {
  float v;
  if (!ctx || !ctx->canvas || !ctx->scale || !lineValue(stockIndex, day, line, &v) || v <= 0) {
    // A gap: the next drawn point starts a new stroke.
    lastSeen_ = kNoValue;
    return 0;
  }
  int32_t y = namiValueToY(ctx->scale, v);
  if (day == ctx->firstVisibleDay || lastSeen_ == kNoValue)
    ctx->canvas->moveTo(x, y);
  else
    ctx->canvas->lineTo(x, y);
  lastSeen_ = v;
  return 1;
}

}  // namespace candora
