/*
 * Gives DayValuePlugin the day-on-day per-cent change of ma5, ma25 or ma75 by handing the chosen
 * series to averageRate. No per-day table is kept.
 */
#include "plugins/slopepct/slopepct.h"

namespace candora {

namespace {

const char16_t* const kLineNames[] = {u"MA5増加", u"MA25増加", u"MA75増加", nullptr};
const int32_t kColors[] = {35980, 5898429, 5898429};
const int32_t kLeadDays[] = {0, 0, 0};
const uint32_t kLocations[] = {3, 3, 3};

PluginDescription describe() {
  PluginDescription d{};
  d.folder = "slopepct";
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
  d.dayRecordSize = 0;  // no table: every rate comes from the averages
  return d;
}

}  // namespace

SLOPEPCT_INDEX::SLOPEPCT_INDEX(int32_t sets) : DayValuePlugin(describe(), sets, 1.0) {}

bool SLOPEPCT_INDEX::dayValue(const StockRecord* s, int32_t day, int32_t line, double* v) const {
  const float* averages[] = {s->ma5, s->ma25, s->ma75};
  // The line is checked before the array is read, so a line outside 0-2 returns false without
  // indexing past the three averages.
  return line >= 0 && line < 3 && averageRate(averages[line], s->aligned_count, day, v);
}

}  // namespace candora
