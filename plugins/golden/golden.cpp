/*
 * Derives Granville signals for three curve pairs and serves them to the host. calc_stock runs
 * classifyGolden once per line into the stock's GoldenDay row, and the list, condition and chart
 * methods only read that row through days. Each condition record's flags hold both the accepted
 * kinds and the buy bit that the constructor sets, and the dialog helpers change only the kind
 * bits.
 */
#include "plugins/golden/golden.h"

#include <algorithm>
#include <vector>

#include "plugin/base/text16.h"

namespace candora {

namespace {

const char16_t* const kLineNames[] = {u"ゴールデン", u"ゴールデン", u"ゴールデン", nullptr};
const int32_t kColors[] = {35980, 5898429, 16741293};
const int32_t kLeadDays[] = {0, 0, 0};
const uint32_t kLocations[] = {0, 0, 0};
const char16_t* const kSignalNames[] = {u"買い1", u"買い2", u"買い3", u"買い4",
                                        u"売り1", u"売り2", u"売り3", u"売り4"};

PluginDescription describe() {
  PluginDescription d{};
  d.folder = "golden";
  d.dialogName = u"GC_RANGE_DLG";
  d.maker = u"velvasoft";
  d.homeUrl = u"";
  d.release = u"2008/02/25";
  d.lineNames = kLineNames;
  d.colors = kColors;
  d.leadDays = kLeadDays;
  d.locations = kLocations;
  d.lineCount = kGoldenLines;
  d.columnHeaders = kLineNames;
  d.columnCount = kGoldenLines;
  d.numericColumns = false;  // "買い1:3" sorts as text
  d.conditionFlags = true;
  d.dayRecordSize = sizeof(GoldenDay);
  return d;
}

// "name:count", or an empty text before the first signal.
char16_t* signalText(char16_t* buffer, int32_t length, GoldenSignal s) {
  // Codes outside 1-8, kNoSignal included, give an empty text. Code 2 with count 3 gives the
  // second name followed by ":3".
  if (s.code < 1 || s.code > 8) return format16(buffer, length, "%s", "");
  int n = copy16(buffer, length, kSignalNames[s.code - 1]);
  format16(buffer + n, length - n, ":%i", s.count);
  return buffer;
}

}  // namespace

void classifyGolden(const float* F, const float* S, int32_t n, int line, GoldenDay* out) {
  if (n <= 0) return;
  out[0].lines[line] = {kNoSignal, 0};
  // d is the last computed day's fast-minus-slow gap and e its fast slope. code and count carry
  // over from day to day, so a day with no new signal repeats the last code with a count one
  // higher.
  float d = F[0] - S[0], e = 0;
  uint16_t code = kNoSignal, count = 0;
  int32_t lastMissing = 0;
  for (int32_t i = 1; i < n; ++i) {
    GoldenSignal& g = out[i].lines[line];
    // A missing slow value on the previous day leaves the slopes undefined, so the day gets no
    // signal and code and count stay as they were.
    if (S[i - 1] < 0) {
      g = {kNoSignal, 0};
      lastMissing = i;
      continue;
    }
    // Because lastMissing starts at 0, day 1 also takes this branch, so signals start on day 2 at
    // the earliest.
    if (i == lastMissing + 1) {
      // The first day with a slow value behind it only learns the fast slope.
      g = {kNoSignal, 0};
      e = F[i] - F[i - 1];
      continue;
    }
    const float v = F[i] - S[i];        // fast above slow
    const float a = F[i] - F[i - 1];    // fast slope
    const float s = S[i] - S[i - 1];    // slow slope
    // Granville's rules in this order; a later one that holds wins.
    struct Rule {
      bool holds;
      uint16_t code;
    } rules[] = {
        {s < 0 && d < 1 && v > 1 && (line != 0 || a > 0), 1},
        {s > 0 && v > 0 && a < 0, 8},
        {s > 0 && v > 0 && a > 0 && e <= 0, 3},
        {s < 0 && v <= 0 && d > 0, 5},
        {s < 0 && v < 0 && a > 0 && e <= 0, 4},
        {s < 0 && v > 0 && a < 0 && e >= 0, 6},
        {s < 0 && v < 0 && a < 0 && e >= 0, 7},
        {s > 0 && v < 0 && a > 0 && e <= 0, 2},
    };
    for (const Rule& r : rules)
      if (r.holds) {
        code = r.code;
        // A new signal restarts count at 0, so the increment below makes its own day count 1, the
        // day draw_line marks with an arrow.
        count = 0;
      }
    if (count < UINT16_MAX) ++count;  // 65535 days is centuries: saturate, never wrap
    g = {code, count};
    d = v;
    e = a;
  }
}

// Flags are written whole, which clears the kind bits. With 5 sets, sets 0 and 1 become buy
// conditions and sets 2 to 4 sell conditions.
GOLDEN_INDEX::GOLDEN_INDEX(int32_t sets) : NamiBase(describe(), sets) {
  // The first half of the sets are buy conditions; the files never carry it.
  for (int32_t set = 0; set < this->sets(); ++set)
    for (int32_t line = 0; line < kGoldenLines; ++line)
      condition(set, line)->flags = set < this->sets() / 2 ? kBuyCondition : 0;
}

const GoldenDay* GOLDEN_INDEX::days(int32_t stockIndex, int32_t* count) const {
  int32_t n = 0;
  const GoldenDay* r = reinterpret_cast<const GoldenDay*>(computedRow(stockIndex, &n));
  if (count) *count = n;
  return r;
}

void GOLDEN_INDEX::calc_stock(const StockRecord* s, int32_t stockIndex) {
  int32_t n = 0;
  GoldenDay* r = reinterpret_cast<GoldenDay*>(beginStock(s, stockIndex, &n));
  if (!r || n == 0) return;
  const float* pairs[kGoldenLines][2] = {{nullptr, s->ma5}, {s->ma5, s->ma25}, {s->ma25, s->ma75}};
  // The price as a float series, so that line 0 walks like the others; each
  // calculation thread keeps its own buffer.
  thread_local std::vector<float> price;
  price.resize(n);
  for (int32_t d = 0; d < n; ++d) price[d] = static_cast<float>(s->aligned_bars[d]->adjusted);
  pairs[0][0] = price.data();
  for (int line = 0; line < kGoldenLines; ++line) {
    if (pairs[line][0] && pairs[line][1]) {
      classifyGolden(pairs[line][0], pairs[line][1], n, line, r);
    } else {
      for (int32_t d = 0; d < n; ++d) r[d].lines[line] = {kNoSignal, 0};
    }
  }
}

char16_t* GOLDEN_INDEX::format_cell(char16_t* buffer, int32_t length, const StockRecord*,
                                    int32_t stockIndex, int32_t day, int32_t line) {
  int32_t n = 0;
  const GoldenDay* r = days(stockIndex, &n);
  if (!r || !buffer || length <= 0 || day < 0 || day >= n || line < 0 || line >= kGoldenLines)
    return nullptr;
  return signalText(buffer, length, r[day].lines[line]);
}

int32_t GOLDEN_INDEX::fill_row(const StockRecord*, NamiListView* list, int32_t item, int32_t first,
                               int32_t stockIndex, int32_t day) {
  int32_t n = 0;
  const GoldenDay* r = days(stockIndex, &n);
  if (r && list && day >= 0 && day < n)
    for (int line = 0; line < kGoldenLines; ++line) {
      char16_t text[32];
      if (r[day].lines[line].code != kNoSignal)
        list->setItemText(item, first + line, signalText(text, 32, r[day].lines[line]));
    }
  return first + kGoldenLines;
}

int32_t GOLDEN_INDEX::test_condition(const StockRecord*, int32_t set, int32_t stockIndex, int32_t day,
                                     int32_t line) {
  RangeRecord* rec = condition(set, line);
  if (!rec) return 1;
  int32_t n = 0;
  const GoldenDay* r = days(stockIndex, &n);
  GoldenSignal g = r && day >= 0 && day < n ? r[day].lines[line] : GoldenSignal{kNoSignal, 0};
  int k = g.code;
  // A sell record shifts codes down by 4, so code 6 becomes kind 2, buy codes fall to 0 or below,
  // and kNoSignal stays above 4. A buy record reads codes 5-8 as out of range.
  if (!(rec->flags & kBuyCondition)) k -= 4;  // a sell condition reads codes 5-8 as kinds 1-4
  // A ticked kind is judged by its count against the range even when the record is off. Any other
  // day passes only when the record is off.
  if (k >= 1 && k <= kSignalKinds && (rec->flags & (1 << (k - 1))))
    return rangePasses(*rec, g.count) ? 1 : 0;
  return rec->enabled == 0 ? 1 : 0;
}

void goldenToFields(const RangeRecord& r, NamiGoldenFields* f) {
  rangeToFields(r, &f->range);
  for (int b = 0; b < kSignalKinds; ++b) f->kinds[b] = (r.flags >> b) & 1;
}

void fieldsToGolden(const NamiGoldenFields& f, RangeRecord* r) {
  // The old flags are read before fieldsToRange and written back after it, so the result is the
  // old bits above 3 plus the ticked kinds.
  int32_t flags = r->flags & ~0xF;
  fieldsToRange(f.range, r);
  for (int b = 0; b < kSignalKinds; ++b)
    if (f.kinds[b]) flags |= 1 << b;
  r->flags = flags;
}

int32_t GOLDEN_INDEX::edit_condition(const StockRecord*, NamiDialogHost* owner, int32_t set, int32_t line) {
  RangeRecord* r = condition(set, line);
  if (!owner || !r) return kDialogCancel;
  NamiGoldenFields fields;
  goldenToFields(*r, &fields);
  // On cancel the record stays as it was, because fields are copied back only after OK.
  if (owner->goldenCrossDialog(u"GC_RANGE_DLG", u"グランビルの法則", &fields) != kDialogOk)
    return kDialogCancel;
  fieldsToGolden(fields, r);
  return kDialogOk;
}

void GOLDEN_INDEX::fill_condition_row(NamiListView* list, int32_t item, int32_t set, int32_t line) {
  RangeRecord* r = condition(set, line);
  if (!r || !list) return;
  fillRangeRow(list, item, *r);
  char16_t kinds[kSignalKinds + 1];
  // One character per kind, its digit when ticked and x otherwise: bits 0 and 2 give 1x3x.
  for (int b = 0; b < kSignalKinds; ++b) kinds[b] = (r->flags >> b) & 1 ? u'1' + b : u'x';
  kinds[kSignalKinds] = 0;
  list->setItemText(item, 1, kinds);
}

int32_t GOLDEN_INDEX::draw_line(NamiChartContext* ctx, int32_t stockIndex, int32_t first, int32_t last) {
  const StockRecord* s = stockAt(stockIndex);
  int32_t n = 0;
  const GoldenDay* r = days(stockIndex, &n);
  if (!ctx || !ctx->canvas || !ctx->scale || !s || !r || ctx->line < 0 || ctx->line >= kGoldenLines)
    return 0;
  const int line = ctx->line;
  const float* curve = line == 1 ? s->ma5 : line == 2 ? s->ma25 : nullptr;
  if (line != 0 && !curve) return 0;
  NamiCanvas* c = ctx->canvas;
  c->save();
  c->setPen(kPenSolid, 1, colors[line]);
  c->setSolidBrush(colors[line]);
  const int32_t h = ctx->barWidth / 2;
  for (int32_t i = std::max(first, 0); i <= last && i < n; ++i) {
    GoldenSignal g = r[i].lines[line];
    if (g.code == kNoSignal || g.count != 1) continue;
    const int32_t x = namiDayX(ctx, i);
    int32_t top, bottom;
    if (line == 0) {
      top = namiValueToY(ctx->scale, s->aligned_bars[i]->high);
      bottom = namiValueToY(ctx->scale, s->aligned_bars[i]->low);
    } else {
      top = bottom = namiValueToY(ctx->scale, curve[i]);
    }
    // Buy: up above the top; sell: down below the bottom.
    const bool buy = g.code <= 4;
    const int32_t y0 = buy ? top : bottom;
    const int32_t dir = buy ? -1 : 1;
    c->moveTo(x, y0 + dir * h);
    // With barWidth 8, h is 4: the shaft runs from 4 to 12 pixels off y0, and the head's wings
    // start 8 pixels off and meet at the shaft's far end.
    c->lineTo(x, y0 + dir * 3 * h);
    c->moveTo(x - h, y0 + dir * 2 * h);
    c->lineTo(x, y0 + dir * 3 * h);
    c->lineTo(x + h, y0 + dir * 2 * h);
  }
  c->restore();
  return 0;
}

}  // namespace candora
