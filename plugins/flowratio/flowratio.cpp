/*
 * Gives DayValuePlugin the adjusted price's distance from ma5, ma25 or ma75 in per cent, one day
 * and line per dayValue call. Nothing is kept per day, so each value is worked out again from the
 * stock record whenever it is asked for.
 */
#include "plugins/flowratio/flowratio.h"

#include <cmath>

namespace candora {

namespace {

const char16_t* const kLineNames[] = {u"Val/MA5", u"Val/MA25", u"Val/MA75", nullptr};
const int32_t kColors[] = {35980, 5898429, 5898429};
const int32_t kLeadDays[] = {0, 0, 0};
const uint32_t kLocations[] = {3, 3, 3};

PluginDescription describe() {
  PluginDescription d{};
  d.folder = "flowratio";
  d.dialogName = u"RANGE_DLG";
  d.maker = u"velvasoft";
  d.homeUrl = u"";
  d.release = u"2008/02/25";
  d.lineNames = kLineNames;
  d.colors = kColors;
  d.leadDays = kLeadDays;
  d.locations = kLocations;
  d.lineCount = 3;
  d.columnHeaders = kLineNames;
  d.columnCount = 3;
  d.numericColumns = true;
  d.dayRecordSize = 0;  // no table: every ratio comes from the prices and averages
  return d;
}

}  // namespace

FLOWRATIO_INDEX::FLOWRATIO_INDEX(int32_t sets) : DayValuePlugin(describe(), sets, 0.5) {}

bool FLOWRATIO_INDEX::dayValue(const StockRecord* s, int32_t day, int32_t line, double* v) const {
  const float* averages[] = {s->ma5, s->ma25, s->ma75};
  // Any missing piece leaves the day without a value: a line outside 0-2, an absent average series
  // or bar table, or a day outside aligned_count.
  if (line < 0 || line > 2 || !averages[line] || !s->aligned_bars || day < 0 || day >= s->aligned_count)
    return false;
  float m = averages[line][day];
  const DailyBar* bar = s->aligned_bars[day];
  if (m == kNoValue || !bar) return false;
  // An adjusted price of 110 over an average of 100 gives (1.1 - 1) × 100 = 10.
  double r = (bar->adjusted / static_cast<double>(m) - 1) * 100;
  if (!std::isfinite(r)) return false;  // an average of 0
  *v = r;
  return true;
}

}  // namespace candora
