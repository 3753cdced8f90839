/*
 * Defines the table texts and the storage and persistence of the two condition kinds. EXTRA_RANGE
 * writes and reads five comma-separated fields, with bounds kept at two decimals. EXTRA_STR_LIST
 * holds up to 15 string pointers, each either borrowing a long-lived string or pointing into the
 * list's own copies, and caches their lengths for testing. ConditionSets creates one object for
 * each slot 2-17 of each set and owns them, while slot keeps raw pointers to them.
 */
#include "analysis/conditions.h"

#include "analysis/field_parse.h"
#include "store/market_names.h"

namespace candora {

const char16_t* const kSetNames[kSets] = {u"買い1", u"買い2", u"買い3", u"買い4", u"買い5",
                                          u"売り1", u"売り2", u"売り3", u"売り4", u"売り5"};

const char16_t* const kSlotTitles[kSlots] = {
    u"条件",     u"銘柄",     u"上場",     u"株価",     u"出来高",     u"1足",
    u"2足",      u"5日平均",  u"25日平均", u"75日平均", u"5日平均",    u"25日平均",
    u"75日平均", u"前日比",   u"サイコロジカル", u"RSI", u"PBR",       u"PER"};

const char16_t* const kConditionRowTitles[kConditionRows] = {u"抽出",     u"計算式",   u"下限抽出",
                                                             u"下限値",   u"上限抽出", u"上限値"};

std::u16string formatBound(double v) { return formatFixed2(v); }

namespace {

std::u16string decimal(int64_t v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// Only 1 counts as on; any other stored value shows as off.
const char16_t* onOff(int32_t flag) { return flag == 1 ? kOn : kOff; }

// A string of a list record: quoted when a comma or a quote would split or
// end it on reading, a quote inside written as \".
void appendListString(std::u16string* out, const char16_t* s) {
  const std::u16string_view v(s);
  if (v.find_first_of(u",\"") == std::u16string_view::npos) {
    *out += v;
    return;
  }
  *out += u'"';
  for (char16_t c : v) {
    // Example: a"b is written as "a\"b", which splitCondFields reads back as a"b.
    if (c == u'"') *out += u'\\';
    *out += c;
  }
  *out += u'"';
}

}  // namespace

// --- EXTRA_RANGE ---------------------------------------------------------------

void EXTRA_RANGE::save(std::u16string* record) const {
  *record += u"EXTRA_RANGE,";
  *record += decimal(enabled) + u"," + decimal(lower_on) + u"," + formatBound(lower) + u"," +
             decimal(upper_on) + u"," + formatBound(upper);
}

void EXTRA_RANGE::showInList(NamiListView* list, int32_t column) const {
  list->setItemText(kRowEnabled, column, onOff(enabled));
  list->setItemText(kRowFormula, column, u"");
  list->setItemText(kRowLowerOn, column, onOff(lower_on));
  list->setItemText(kRowLower, column, formatBound(lower).c_str());
  list->setItemText(kRowUpperOn, column, onOff(upper_on));
  list->setItemText(kRowUpper, column, formatBound(upper).c_str());
}

// enabled, lower_on, lower, upper_on, upper: all five must read, or nothing
// is taken.
bool EXTRA_RANGE::load(const std::vector<std::u16string>& f, int) {
  if (f.size() < 5) return false;
  int32_t e, lo, uo;
  double l, u;
  if (!parseInt32(f[0], &e) || !parseInt32(f[1], &lo) || !parseReal(f[2], &l) ||
      !parseInt32(f[3], &uo) || !parseReal(f[4], &u))
    return false;
  // Values are parsed into locals first, so a field that fails leaves every member as it was;
  // fields after the fifth are ignored.
  enabled = e;
  lower_on = lo;
  lower = l;
  upper_on = uo;
  upper = u;
  return true;
}

// --- EXTRA_STR_LIST ---------------------------------------------------------------

int EXTRA_STR_LIST::testString(const char16_t* value) const {
  if (enabled != 1) return 1;
  if (!value) return 0;
  // Interned names and the pattern tables usually match by identity; owned
  // copies read from cond.csv need the comparison of the text.
  for (int k = 0; k < count_; ++k)
    if (items_[k] == value) return 1;
  // The identity pass covers borrowed pointers. The text pass uses the cached lengths to reject
  // unequal sizes before comparing.
  const std::u16string_view v(value);
  for (int k = 0; k < count_; ++k)
    if (lengths_[k] == v.size() && v == std::u16string_view(items_[k], lengths_[k])) return 1;
  return 0;
}

void EXTRA_STR_LIST::clear() {
  for (int k = 0; k < kMaxListStrings; ++k) {
    items_[k] = nullptr;
    owned_[k].clear();
  }
  // items_ has one more entry than the list can hold, and it is nulled as well, so a null always
  // follows the last string.
  items_[kMaxListStrings] = nullptr;
  count_ = 0;
}

void EXTRA_STR_LIST::setReferences(const std::vector<const char16_t*>& strings) {
  clear();
  for (const char16_t* s : strings) {
    // Nulls and strings past the fifteenth are dropped without notice, and the pointers are
    // borrowed, not copied.
    if (!s || count_ == kMaxListStrings) continue;
    lengths_[count_] = std::char_traits<char16_t>::length(s);
    items_[count_++] = s;
  }
}

bool EXTRA_STR_LIST::appendOwned(const std::u16string& text) {
  if (count_ == kMaxListStrings) return false;
  // items_ points into owned_[count_], so that string must stay unchanged while the entry is in
  // the list.
  owned_[count_] = text;
  items_[count_] = owned_[count_].c_str();
  lengths_[count_] = text.size();
  ++count_;
  return true;
}

std::u16string EXTRA_STR_LIST::joined() const {
  std::u16string out;
  for (int k = 0; k < count_; ++k) {
    if (k) out += u',';
    // Strings are joined as they stand, without the quoting that save uses, so a string holding a
    // comma reads as two in the table.
    out += items_[k];
  }
  return out;
}

void EXTRA_STR_LIST::save(std::u16string* record) const {
  *record += u"EXTRA_STR_LIST,";
  *record += decimal(enabled);
  for (int k = 0; k < count_; ++k) {
    *record += u',';
    appendListString(record, items_[k]);
  }
}

void EXTRA_STR_LIST::showInList(NamiListView* list, int32_t column) const {
  list->setItemText(kRowEnabled, column, onOff(enabled));
  list->setItemText(kRowFormula, column, joined().c_str());
}

// enabled, then the strings. Market names are interned so that they are the
// stocks' own strings; other strings are copied, and one of 32 characters or
// more ends the list. Empty fields (a trailing comma) add nothing.
bool EXTRA_STR_LIST::load(const std::vector<std::u16string>& f, int slot) {
  int32_t e;
  if (f.empty() || !parseInt32(f[0], &e)) return false;
  // Once enabled reads, the old list is always replaced, and load returns true even if no string
  // is kept.
  clear();
  enabled = e;
  for (size_t k = 1; k < f.size() && count_ < kMaxListStrings; ++k) {
    const std::u16string& s = f[k];
    if (s.empty()) continue;
    if (slot == kSlotMarket) {
      // Market names have no length limit, and the interned pointer is borrowed in the same way as
      // a reference.
      items_[count_] = internMarketName(s);
      lengths_[count_] = std::char_traits<char16_t>::length(items_[count_]);
      ++count_;
      continue;
    }
    // A string that is too long stops the list rather than being skipped. Example: slot 5 with
    // fields 1, A, empty, B gives an enabled list of A and B.
    if (s.size() >= static_cast<size_t>(kMaxPatternChars)) break;
    appendOwned(s);
  }
  return true;
}

// --- the table ---------------------------------------------------------------------

ConditionSets::ConditionSets() {
  for (int set = 0; set < kSets; ++set)
    for (int s = kFirstSlot; s <= kLastSlot; ++s) {
      std::unique_ptr<EXTRA_COND_BASE> obj;
      if (isListSlot(s))
        obj = std::make_unique<EXTRA_STR_LIST>();
      else
        obj = std::make_unique<EXTRA_RANGE>();
      // Raw pointers go into slot and ownership goes into objects_, so the objects live as long as
      // the ConditionSets.
      slot[set][s] = obj.get();
      objects_.push_back(std::move(obj));
    }
}

EXTRA_RANGE* ConditionSets::range(int set, int s) const {
  if (set < 0 || set >= kSets || s < kFirstSlot || s > kLastSlot || isListSlot(s)) return nullptr;
  return static_cast<EXTRA_RANGE*>(slot[set][s]);
}

EXTRA_STR_LIST* ConditionSets::list(int set, int s) const {
  // isListSlot already limits s to 2, 5 or 6, so no slot range test is needed.
  if (set < 0 || set >= kSets || !isListSlot(s)) return nullptr;
  return static_cast<EXTRA_STR_LIST*>(slot[set][s]);
}

bool anyBuiltInEnabled(const ConditionSets& sets, int set) {
  if (set < 0 || set >= kSets) return false;
  for (int s = kFirstSlot; s <= kLastSlot; ++s)
    if (sets.slot[set][s]->isEnabled()) return true;
  return false;
}

}  // namespace candora
