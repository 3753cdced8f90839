/*
 * Drives the condition dialog's table and editors on plain data. Titles and cells are written into
 * a NamiListView, and a click on a column maps to an editor kind. The range and list editors read
 * their controls into RangeFields and ListEditor values, which are written into the condition only
 * on OK. The list editor stores pointers taken from its candidate tables, so the condition keeps
 * references that outlive the editor.
 */
#include "analysis/cond_editors.h"

#include <cmath>

#include "analysis/candles.h"
#include "analysis/field_parse.h"
#include "plugin/host/plugin_conditions.h"
#include "store/market_names.h"

namespace candora {

std::vector<std::u16string> conditionColumnTitles(const PluginHost* plugins) {
  std::vector<std::u16string> titles(kSlotTitles, kSlotTitles + kSlots);
  if (plugins)
    for (const std::u16string& name : pluginLineNames(plugins)) titles.push_back(name);
  return titles;
}

void fillConditionTable(const ConditionSets& sets, int set, const PluginHost* plugins,
                        NamiListView* table) {
  if (set < 0 || set >= kSets || !table) return;
  for (int row = 0; row < kConditionRows; ++row) {
    table->setItemText(row, 0, kConditionRowTitles[row]);
    table->setItemText(row, 1, u"");
  }
  // Column index equals slot index, so each slot writes its own column; the plug-in columns start
  // right after, at kSlots.
  for (int s = kFirstSlot; s <= kLastSlot; ++s) sets.slot[set][s]->showInList(table, s);
  fillPluginConditionColumns(plugins, table, kSlots, set);
}

ColumnEditor editorForColumn(int column, const PluginHost* plugins) {
  if (column < kFirstSlot) return ColumnEditor::kNone;
  if (column <= kLastSlot) return isListSlot(column) ? ColumnEditor::kList : ColumnEditor::kRange;
  return plugins && column - kSlots < plugins->activeLines ? ColumnEditor::kPlugin : ColumnEditor::kNone;
}

// --- range editor ---------------------------------------------------------------

RangeFields rangeFieldsOf(const EXTRA_RANGE& r) {
  return RangeFields{r.enabled == 1, r.lower_on == 1, r.upper_on == 1, formatBound(r.lower),
                     formatBound(r.upper)};
}

namespace {

std::u16string trimmed(const std::u16string& t) {
  size_t a = 0, b = t.size();
  while (a < b && (t[a] == u' ' || t[a] == u'\t')) ++a;
  while (b > a && (t[b - 1] == u' ' || t[b - 1] == u'\t')) --b;
  return t.substr(a, b - a);
}

// The bound as the table would show it and cond.csv keep it.
bool readBound(const std::u16string& text, double* out) {
  const std::u16string t = trimmed(text);
  double v;
  // The length limit applies after spaces and tabs are trimmed. The value is then rounded through
  // its two-decimal text, so 3.14159 is stored as 3.14.
  if (t.size() > static_cast<size_t>(kBoundChars) || !parseReal(t, &v)) return false;
  return parseReal(formatFixed2(v), out);
}

bool equalIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    char16_t x = a[k], y = b[k];
    // Only ASCII a-z are folded; every other character, full-width letters included, must match
    // exactly.
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool applyRangeFields(const RangeFields& f, EXTRA_RANGE* r, std::u16string* message) {
  double lower = r->lower, upper = r->upper, v;
  if (readBound(f.lower, &v))
    lower = v;
  else if (f.lowerOn) {
    *message = kBadLowerText;
    return false;
  }
  if (readBound(f.upper, &v))
    upper = v;
  else if (f.upperOn) {
    *message = kBadUpperText;
    return false;
  }
  r->enabled = f.enabled ? 1 : 0;
  r->lower_on = f.lowerOn ? 1 : 0;
  r->upper_on = f.upperOn ? 1 : 0;
  r->lower = lower;
  r->upper = upper;
  return true;
}

// --- list editor ------------------------------------------------------------------

std::vector<const char16_t*> listCandidates(int slot) {
  std::vector<const char16_t*> out;
  if (slot == kSlotMarket) {
    const int n = marketNameCount();
    for (int k = 0; k < n; ++k)
      if (const char16_t* name = marketNameAt(k)) out.push_back(name);
  } else if (slot == kSlotCandle1) {
    out.assign(kOneCandleNames, kOneCandleNames + kCandleClasses);
  } else if (slot == kSlotCandle2) {
    out.assign(kMultiCandleNames, kMultiCandleNames + kCandleClasses);
  }
  return out;
}

ListEditor openListEditor(const EXTRA_STR_LIST& cond, int slot) {
  ListEditor e;
  e.candidates = listCandidates(slot);
  for (int k = 0; k < cond.count(); ++k) e.chosen.push_back(cond.at(k));
  e.enabled = cond.enabled == 1;
  return e;
}

bool listEditorAdd(ListEditor* e, int candidate, std::u16string* message) {
  if (candidate < 0 || candidate >= static_cast<int>(e->candidates.size())) return true;
  const char16_t* c = e->candidates[candidate];
  // A duplicate counts as success and is tested before the size limit, so adding a duplicate to a
  // full list shows no warning.
  for (const char16_t* have : e->chosen)
    if (equalIgnoringAsciiCase(have, c)) return true;
  if (static_cast<int>(e->chosen.size()) >= kMaxListStrings) {
    *message = kListFullText;
    return false;
  }
  e->chosen.insert(e->chosen.begin(), c);
  return true;
}

void listEditorRemove(ListEditor* e, int chosen) {
  if (chosen >= 0 && chosen < static_cast<int>(e->chosen.size()))
    e->chosen.erase(e->chosen.begin() + chosen);
}

void applyListEditor(const ListEditor& e, EXTRA_STR_LIST* cond) {
  std::vector<const char16_t*> list;
  // Candidates form the outer loop, so the stored order follows the candidate table rather than
  // the chosen list. A chosen string that is not among the candidates is dropped, and the stored
  // pointers are the candidates' own.
  for (const char16_t* c : e.candidates)
    for (const char16_t* have : e.chosen)
      if (equalIgnoringAsciiCase(have, c)) {
        list.push_back(c);
        break;
      }
  cond->enabled = e.enabled ? 1 : 0;
  cond->setReferences(list);
}

}  // namespace candora
