#include "plugins/text/text.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <unordered_map>

#include "plugin/base/cp932.h"
#include "plugin/base/settings_files.h"
#include "plugin/base/text16.h"
#include "plugins/text/quoted_fields.h"

namespace candora {

namespace {

const char16_t* const kLineNames[] = {u"テキスト", nullptr};
const int32_t kColors[] = {35980};
const int32_t kLeadDays[] = {0};
const uint32_t kLocations[] = {3};

constexpr int kSourceLineBytes = 1024;
constexpr size_t kSourceFields = 9;  // parsing stops where a tenth field would begin
constexpr size_t kConditionRowChars = 1024;

// The stock texts live in the plug-in's own table, so the description asks for no per-day record
// space (dayRecordSize 0).
PluginDescription describe() {
  PluginDescription d{};
  d.folder = "text";
  d.dialogName = u"COND_SET_STR_LIST_DLG";
  d.maker = u"velvasoft";
  d.homeUrl = u"";
  d.release = u"2009/07/25";
  d.lineNames = kLineNames;
  d.colors = kColors;
  d.leadDays = kLeadDays;
  d.locations = kLocations;
  d.lineCount = 1;
  d.columnHeaders = kLineNames;
  d.columnCount = 1;
  d.numericColumns = false;
  d.dayRecordSize = 0;  // the stock texts are the plug-in's own table
  return d;
}

// A stock code: decimal digits, blanks around them allowed; false otherwise.
bool parseCode(const std::u16string& field, int32_t* code) {
  // Example: " 1301 " skips the leading blank, reads 1301, skips the trailing blank and ends at
  // the field's end, so it succeeds; "12 3" stops at the 3 and fails.
  size_t i = 0;
  while (i < field.size() && field[i] == u' ') ++i;
  int64_t v = 0;
  size_t digits = 0;
  // At most 10 digits are read, so v stays below 10^10 and cannot overflow int64. An 11th digit is
  // left unread and then fails the end check.
  for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9' && digits < 10; ++i, ++digits)
    v = v * 10 + (field[i] - u'0');
  while (i < field.size() && field[i] == u' ') ++i;
  if (digits == 0 || i != field.size() || v > INT32_MAX) return false;
  *code = static_cast<int32_t>(v);
  return true;
}

}  // namespace

// Base classes are built before members, so this->sets() already holds the set count when lists_
// is sized to one record per set.
STR_INDEX::STR_INDEX(int32_t sets) : DayValuePlugin(describe(), sets, 1.0), lists_(this->sets()) {}

bool STR_INDEX::dayValue(const StockRecord* s, int32_t day, int32_t line, double* v) const {
  return line == 0 && averageRate(s->ma5, s->aligned_count, day, v);
}

bool STR_INDEX::alloc_results(int32_t stockCount, int32_t daysPerStock, int32_t sets) {
  // If the base tables fail or there are no stocks, stockTexts_ is left as it was.
  if (!DayValuePlugin::alloc_results(stockCount, daysPerStock, sets) || stockCount <= 0) return false;
  try {
    stockTexts_.assign(static_cast<size_t>(stockCount), -1);
  } catch (const std::bad_alloc&) {
    stockTexts_.clear();
    return false;
  }
  return true;
}

void STR_INDEX::free_results() {
  DayValuePlugin::free_results();
  // Swapping with an empty vector releases the capacity too, which clear alone would keep.
  std::vector<int32_t>().swap(stockTexts_);
}

const std::u16string* STR_INDEX::stockText(int32_t stockIndex) const {
  if (stockIndex < 0 || stockIndex >= static_cast<int32_t>(stockTexts_.size())) return nullptr;
  // A stock without text holds -1, and pool_.at turns that into nullptr.
  return pool_.at(stockTexts_[stockIndex]);
}

StrListRecord* STR_INDEX::listCondition(int32_t set) {
  return set >= 0 && set < static_cast<int32_t>(lists_.size()) ? &lists_[set] : nullptr;
}

void STR_INDEX::readSource(const StockRecord* stocks, int32_t stockCount) {
  if (sourcePath_.empty() || !stocks) return;
  FILE* f = std::fopen(utf8From16(sourcePath_.c_str()).c_str(), "rb");
  if (!f) return;
  // The file is read whole again: a stock it no longer names loses its text.
  std::fill(stockTexts_.begin(), stockTexts_.end(), -1);
  // Stocks past the allocated table are never looked up.
  int32_t count = std::min<int32_t>(stockCount, static_cast<int32_t>(stockTexts_.size()));
  std::unordered_map<int32_t, int32_t> byCode;  // the first stock with each code
  for (int32_t i = 0; i < count; ++i) byCode.emplace(stocks[i].code, i);
  char buf[kSourceLineBytes];
  // An overlong line is skipped whole; the last line needs no line end.
  for (int got; (got = readSettingsLine(f, buf, sizeof buf, true)) >= 0;) {
    if (got == 0) continue;
    // Only the code (first field) and the text (second field) are used.
    std::vector<std::u16string> fields = splitQuoted(fromCp932(buf), kSourceFields);
    int32_t code;
    if (fields.size() < 2 || !parseCode(fields[0], &code)) continue;
    auto it = byCode.find(code);
    // A later line with the same code replaces the stock's text; the earlier text stays in the
    // pool.
    if (it != byCode.end()) stockTexts_[it->second] = pool_.intern(fields[1]);
  }
  std::fclose(f);
}

int32_t STR_INDEX::read_data(const char16_t*, StockRecord* stocks, int32_t stockCount, int32_t, int32_t*) {
  readSource(stocks, stockCount);
  // Both entry points report 1 whether or not the source could be read.
  return 1;
}

int32_t STR_INDEX::on_condition_begin(int32_t, StockRecord* stocks, int32_t stockCount, int32_t) {
  readSource(stocks, stockCount);
  return 1;
}

int32_t STR_INDEX::fill_row(const StockRecord*, NamiListView* list, int32_t item, int32_t first,
                            int32_t stockIndex, int32_t) {
  const std::u16string* t = stockText(stockIndex);
  if (t && list) list->setItemText(item, first, t->c_str());
  // The next column is first + 1 even when no text was written, so the column layout does not
  // depend on the data.
  return first + 1;
}

int32_t STR_INDEX::condition_enabled(int32_t set, int32_t line) {
  StrListRecord* r = listCondition(set);
  return r && line == 0 ? r->enabled : 0;
}

int32_t STR_INDEX::test_condition(const StockRecord*, int32_t set, int32_t stockIndex, int32_t, int32_t line) {
  StrListRecord* r = listCondition(set);
  if (line != 0 || !r) return 0;
  return strListPasses(*r, stockText(stockIndex)) ? 1 : 0;
}

int32_t STR_INDEX::edit_condition(const StockRecord*, NamiDialogHost* owner, int32_t set, int32_t) {
  StrListRecord* r = listCondition(set);
  if (!owner || !r) return kDialogCancel;
  // The choice object works directly on r and the pool, which is why edits survive a cancel.
  StrListChoice choice(&pool_, r);
  NamiListFields fields{r->enabled == 1, &choice};
  if (owner->listDialog(u"COND_SET_STR_LIST_DLG", u"抽出条件設定", &fields) != kDialogOk)
    return kDialogCancel;  // additions and removals stay: they took effect at once
  // The enabled flag, unlike the text edits, is written back only on OK.
  r->enabled = fields.enabled ? 1 : 0;
  return kDialogOk;
}

void STR_INDEX::fill_condition_row(NamiListView* list, int32_t item, int32_t set, int32_t) {
  StrListRecord* r = listCondition(set);
  if (!r || !list) return;
  // Only an enabled value of exactly 1 gets the first label; any other value, including other
  // nonzero values read from cond.csv, gets the second.
  list->setItemText(item, 0, r->enabled == 1 ? u"有効" : u"無効");
  list->setItemText(item, 1, joinTexts(*r, kConditionRowChars).c_str());
}

void STR_INDEX::edit_options(NamiDialogHost* owner) {
  if (!owner) return;
  char16_t path[kSourcePathChars + 1];
  // The current path is the dialog's starting text.
  copy16(path, kSourcePathChars + 1, sourcePath_.c_str());
  if (owner->chooseOpenFile(u"*.csv", path, kSourcePathChars + 1) != 1) return;
  // Forcing the last slot to zero keeps the stored path to at most kSourcePathChars characters,
  // whatever the dialog wrote.
  path[kSourcePathChars] = 0;
  sourcePath_ = path;  // read at the next load of the store
}

}  // namespace candora
