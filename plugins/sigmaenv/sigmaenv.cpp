#include "plugins/sigmaenv/sigmaenv.h"

#include <algorithm>
#include <cmath>

#include "plugin/base/day_lines.h"
#include "plugin/base/text16.h"

namespace candora {

namespace {

const char16_t* const kLineNames[] = {u"シグマ", u"ポジション", nullptr};
const int32_t kColors[] = {35980, 5898429};
const int32_t kLeadDays[] = {0, 0};
const uint32_t kLocations[] = {0, 3};

PluginDescription describe() {
  PluginDescription d{};
  d.folder = "sigmaenv";
  d.dialogName = u"RANGE_DLG";
  d.maker = u"velvasoft";
  d.homeUrl = u"";
  d.release = u"2008/02/02";
  d.lineNames = kLineNames;
  d.colors = kColors;
  d.leadDays = kLeadDays;
  d.locations = kLocations;
  d.lineCount = 2;
  d.columnHeaders = kLineNames;
  d.columnCount = 2;
  d.numericColumns = true;
  d.dayRecordSize = sizeof(BandDay);
  return d;
}

}  // namespace

SIGMAENV_INDEX::SIGMAENV_INDEX(int32_t sets) : NamiBase(describe(), sets) {}

const BandDay* SIGMAENV_INDEX::days(int32_t stockIndex, int32_t* count) const {
  int32_t n = 0;
  const BandDay* r = reinterpret_cast<const BandDay*>(computedRow(stockIndex, &n));
  if (count) *count = n;
  return r;
}

bool SIGMAENV_INDEX::bandValue(int32_t stockIndex, int32_t day, int32_t value, float* out) const {
  int32_t n = 0;
  const BandDay* r = days(stockIndex, &n);
  if (!r || day < 0 || day >= n || value < 0 || value > 1) return false;
  float v = value == 0 ? r[day].sigma : r[day].position;
  // A sigma of 0 is a value; only the marker counts as missing.
  if (v == kTinyValue) return false;
  *out = v;
  return true;
}

void SIGMAENV_INDEX::calc_stock(const StockRecord* s, int32_t stockIndex) {
  int32_t n = 0;
  BandDay* r = reinterpret_cast<BandDay*>(beginStock(s, stockIndex, &n));
  if (!r) return;
  // Each day is first marked as having neither value, so the days skipped below keep the markers.
  for (int32_t i = n - 1; i >= 0; --i) {
    r[i] = BandDay{kTinyValue, kTinyValue};
    const float m = s->ma25 ? s->ma25[i] : kNoValue;
    // With i ≥ 25, the window i-24..i stays inside the row.
    if (i < kBandDays || m == kNoValue) continue;  // day 0 never enters a sum
    // Deviations of the last 25 prices from today's average, summed in
    // single precision.
    float sum = 0;
    for (int j = 0; j < kBandDays; ++j) {
      float dev = static_cast<float>(s->aligned_bars[i - j]->adjusted) - m;
      sum += dev * dev;
    }
    // Population deviation: the sum is divided by 25, not 24.
    float sigma = std::sqrt(sum / kBandDays);
    float a = static_cast<float>(s->aligned_bars[i]->adjusted);
    // Position in per cent of the 4σ band width: the lower band is 0, ma25 is 50 and the upper
    // band is 100. With m 100, σ 2 and price 102 it is (102 - 96) × 25 / 2 = 75.
    float position = (a - (m - 2 * sigma)) * 100 * 0.25f / sigma;
    r[i].sigma = sigma;
    // Equal prices give sigma 0 and no finite position: the day has none, so
    // its cell is empty, it draws nothing and sorts with the missing days.
    if (std::isfinite(position)) r[i].position = position;
  }
}

char16_t* SIGMAENV_INDEX::format_cell(char16_t* buffer, int32_t length, const StockRecord*,
                                      int32_t stockIndex, int32_t day, int32_t value) {
  int32_t n = 0;
  if (!days(stockIndex, &n) || !buffer || length <= 0 || day < 0 || day >= n || value < 0 || value > 1)
    return nullptr;
  float v;
  // A day without the value gets an empty text, while an invalid request gets nullptr.
  if (!bandValue(stockIndex, day, value, &v)) return format16(buffer, length, "%s", "");
  return format16(buffer, length, "%.1f", v);
}

int32_t SIGMAENV_INDEX::fill_row(const StockRecord*, NamiListView* list, int32_t item, int32_t first,
                                 int32_t stockIndex, int32_t day) {
  int32_t n = 0;
  if (list && days(stockIndex, &n) && day >= 0 && day < n)
    for (int c = 0; c < 2; ++c) {
      char16_t text[48];
      float v;
      // Both columns are always written, empty on days without a value.
      list->setItemText(item, first + c,
                        bandValue(stockIndex, day, c, &v) ? format16(text, 48, "%.1f", v) : u"");
    }
  return first + 2;
}

int32_t SIGMAENV_INDEX::test_condition(const StockRecord*, int32_t set, int32_t stockIndex, int32_t day,
                                       int32_t line) {
  RangeRecord* rec = condition(set, line);
  if (!rec || rec->enabled == 0) return 1;
  int32_t n = 0;
  const BandDay* r = days(stockIndex, &n);
  if (!r || day < 0 || day >= n) return 0;  // no value to pass with
  // The stored field is read directly, so a day without a value reaches rangePasses as kTinyValue.
  return rangePasses(*rec, line == 0 ? r[day].sigma : r[day].position) ? 1 : 0;
}

void SIGMAENV_INDEX::value_range(const StockRecord* s, int32_t first, int32_t last, int32_t stockIndex,
                                 int32_t* minimum, int32_t* maximum, int32_t line) {
  if (!minimum || !maximum) return;
  // Only widens the caller's minimum and maximum, so the starting values the caller passes in take
  // part.
  for (int32_t d = first; d <= last; ++d) {
    float v;
    if (!bandValue(stockIndex, d, line, &v)) continue;
    // Position gets half a unit of room on each side.
    double hi = v + 0.5, lo = v - 0.5;
    if (line == 0) {
      if (!s || !s->ma25) return;
      // Sigma is drawn as bands, so its range is ma25 ± 2σ: an average of 100 with σ 3 spans 94 to
      // 106.
      hi = s->ma25[d] + 2 * v;
      lo = s->ma25[d] - 2 * v;
    }
    *maximum = std::max(*maximum, paneInt(hi));
    *minimum = std::min(*minimum, paneInt(lo));
  }
}

int32_t SIGMAENV_INDEX::draw_line(NamiChartContext* ctx, int32_t stockIndex, int32_t first, int32_t last) {
  const StockRecord* s = stockAt(stockIndex);
  if (!ctx || !ctx->canvas || !ctx->scale || ctx->line < 0 || ctx->line > 1) return 0;
  NamiCanvas* c = ctx->canvas;
  c->save();
  c->setPen(kPenSolid, ctx->lineWidth, colors[ctx->line]);
  if (ctx->line == 1) {
    // Each callback returns false for days without a value and otherwise writes the day's value
    // for polylineRuns.
    polylineRuns(ctx, [&](int32_t d, double* v) {
      float p;
      return bandValue(stockIndex, d, 1, &p) ? (*v = p, true) : false;
    }, first, last);
  } else if (s && s->ma25) {
    // The four band curves: M + 2σ, M + σ, M - 2σ, M - σ.
    for (int k : {2, 1, -2, -1})
      polylineRuns(ctx, [&](int32_t d, double* v) {
        float sigma;
        if (!bandValue(stockIndex, d, 0, &sigma)) return false;
        *v = s->ma25[d] + k * static_cast<double>(sigma);
        return true;
      }, first, last);
  }
  c->restore();
  return 0;
}

}  // namespace candora
