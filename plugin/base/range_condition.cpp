/*
 * Moves a RangeRecord to and from the host's dialog fields, runs the dialog through the owner, and
 * tests values against the record. Only the value 1 counts as set, both when testing and when
 * showing.
 */
#include "plugin/base/range_condition.h"

#include "plugin/base/text16.h"

namespace candora {

bool rangePasses(const RangeRecord& r, double value) {
  if (r.enabled == 0) return true;
  // Both bounds are inclusive: with lower 10 and upper 20 in use, 10 and 20 pass but 20.01 does
  // not.
  return (r.use_lower != 1 || value >= r.lower) && (r.use_upper != 1 || value <= r.upper);
}

void rangeToFields(const RangeRecord& r, NamiRangeFields* f) {
  f->enabled = r.enabled == 1;
  f->useUpper = r.use_upper == 1;
  f->useLower = r.use_lower == 1;
  format16(f->upper, kRangeEditChars + 1, "%.2f", r.upper);
  format16(f->lower, kRangeEditChars + 1, "%.2f", r.lower);
}

void fieldsToRange(const NamiRangeFields& f, RangeRecord* r) {
  // The host may hand back an edit without its terminator; read no further
  // than the control allows.
  char16_t upper[kRangeEditChars + 1];
  char16_t lower[kRangeEditChars + 1];
  // Copies kRangeEditChars units and puts 0 in the last slot, so a full edit without a terminator
  // still ends.
  for (int i = 0; i <= kRangeEditChars; ++i) {
    upper[i] = i < kRangeEditChars ? f.upper[i] : 0;
    lower[i] = i < kRangeEditChars ? f.lower[i] : 0;
  }
  r->enabled = f.enabled ? 1 : 0;
  r->use_upper = f.useUpper ? 1 : 0;
  r->use_lower = f.useLower ? 1 : 0;
  r->upper = parseNumber16(upper);
  r->lower = parseNumber16(lower);
}

int32_t runRangeDialog(NamiDialogHost* owner, const char16_t* dialogName, RangeRecord* r) {
  if (!owner || !r) return kDialogCancel;
  NamiRangeFields fields;
  rangeToFields(*r, &fields);
  // Any answer from the host other than kDialogOk counts as cancel and leaves r as it was.
  if (owner->rangeDialog(dialogName, u"抽出条件設定", &fields) != kDialogOk) return kDialogCancel;
  fieldsToRange(fields, r);
  return kDialogOk;
}

void fillRangeRow(NamiListView* list, int32_t item, const RangeRecord& r) {
  if (!list) return;
  char16_t text[32];
  list->setItemText(item, 0, r.enabled == 1 ? u"有効" : u"無効");
  list->setItemText(item, 2, r.use_lower == 1 ? u"有効" : u"無効");
  list->setItemText(item, 3, format16(text, 32, "%.2f", r.lower));
  list->setItemText(item, 4, r.use_upper == 1 ? u"有効" : u"無効");
  list->setItemText(item, 5, format16(text, 32, "%.2f", r.upper));
}

}  // namespace candora
