// The screening conditions: ten rule sets of eighteen slots, slots 2-17
// each holding one condition object for the whole program run. Slots 0 and 1
// are the label and name columns of the condition table and hold nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/nami_index.h"

namespace candora {

constexpr int kSets = 10;
constexpr int kSlots = 18;
constexpr int kFirstSlot = 2;
constexpr int kLastSlot = 17;
// A list holds at most this many strings (a cond.csv line keeps 18 fields).
constexpr int kMaxListStrings = 15;
// Strings of slots 5 and 6 read from cond.csv must be shorter than this.
constexpr int kMaxPatternChars = 32;

// The slots by what they test.
enum Slot : int {
  kSlotMarket = 2,
  kSlotPrice = 3,
  kSlotVolume = 4,
  kSlotCandle1 = 5,
  kSlotCandle2 = 6,
  kSlotMa5 = 7,
  kSlotMa25 = 8,
  kSlotMa75 = 9,
  kSlotVma5 = 10,
  kSlotVma25 = 11,
  kSlotVma75 = 12,
  kSlotChange = 13,
  kSlotPsy = 14,
  kSlotRsi = 15,
  kSlotPbr = 16,
  kSlotPer = 17,
};

extern const char16_t* const kSetNames[kSets];        // "買い1" ... "売り5"
extern const char16_t* const kSlotTitles[kSlots];     // "条件", "銘柄", "上場", ...

// The condition table's rows (the attributes of a condition).
constexpr int kConditionRows = 6;
extern const char16_t* const kConditionRowTitles[kConditionRows];
enum ConditionRow : int { kRowEnabled = 0, kRowFormula = 1, kRowLowerOn = 2, kRowLower = 3,
                          kRowUpperOn = 4, kRowUpper = 5 };

inline const char16_t* const kOn = u"有効";
inline const char16_t* const kOff = u"無効";

enum class ConditionKind { kRange, kStringList };

class EXTRA_COND_BASE {
 public:
  virtual ~EXTRA_COND_BASE() = default;
  // Virtual operations in slot order.
  virtual int testInt(int32_t value) const = 0;
  virtual int testReal(double value) const = 0;
  // Appends the record (keyword and fields, no slot number, no line end).
  virtual void save(std::u16string* record) const = 0;
  // Writes this condition's cells into column `column` of the condition
  // table (rows as ConditionRow).
  virtual void showInList(NamiListView* list, int32_t column) const = 0;
  // Sets the object from the record's fields after slot and keyword; false
  // (object unchanged) when they cannot be read. slot decides how strings
  // are held.
  virtual bool load(const std::vector<std::u16string>& fields, int slot) = 0;

  virtual ConditionKind kind() const = 0;
  virtual bool isEnabled() const = 0;
};

class EXTRA_RANGE final : public EXTRA_COND_BASE {
 public:
  int testInt(int32_t value) const override { return testReal(static_cast<double>(value)); }
  // Both bounds inclusive; a disabled condition, or one with neither bound
  // on, passes everything.
  int testReal(double value) const override {
    if (enabled != 1) return 1;
    if (lower_on == 1 && !(value >= lower)) return 0;
    if (upper_on == 1 && !(value <= upper)) return 0;
    return 1;
  }
  void save(std::u16string* record) const override;
  void showInList(NamiListView* list, int32_t column) const override;
  bool load(const std::vector<std::u16string>& fields, int slot) override;
  ConditionKind kind() const override { return ConditionKind::kRange; }
  bool isEnabled() const override { return enabled == 1; }

  // Zero at creation: disabled, no bounds. Flags are on only when 1.
  int32_t enabled = 0;
  int32_t lower_on = 0;
  int32_t upper_on = 0;
  double lower = 0;
  double upper = 0;
};

class EXTRA_STR_LIST final : public EXTRA_COND_BASE {
 public:
  EXTRA_STR_LIST() = default;
  EXTRA_STR_LIST(const EXTRA_STR_LIST&) = delete;
  EXTRA_STR_LIST& operator=(const EXTRA_STR_LIST&) = delete;

  // Both pass always: the real test is testString.
  int testInt(int32_t) const override { return 1; }
  int testReal(double) const override { return 1; }
  void save(std::u16string* record) const override;
  void showInList(NamiListView* list, int32_t column) const override;
  bool load(const std::vector<std::u16string>& fields, int slot) override;
  ConditionKind kind() const override { return ConditionKind::kStringList; }
  bool isEnabled() const override { return enabled == 1; }

  // A disabled list passes; an enabled one passes a value equal (code unit
  // by code unit) to one of its strings, so an empty enabled list rejects all.
  int testString(const char16_t* value) const;

  int count() const { return count_; }
  const char16_t* at(int k) const { return k >= 0 && k < count_ ? items_[k] : nullptr; }
  // Replaces the list by references to strings that outlive the condition
  // (interned market names, the candidate tables); at most 15 are kept.
  void setReferences(const std::vector<const char16_t*>& strings);
  void clear();
  // The strings joined with ",", as the table's formula row shows them.
  std::u16string joined() const;

  int32_t enabled = 0;

 private:
  // Appends a copy held by the object itself; false when the list is full.
  bool appendOwned(const std::u16string& text);

  const char16_t* items_[kMaxListStrings + 1] = {};  // null after the last
  size_t lengths_[kMaxListStrings] = {};  // of items_, for the text comparison
  int count_ = 0;
  std::u16string owned_[kMaxListStrings];  // storage of the copies items_ may point at
};

// The 160 condition objects. Created once; slots never change their object.
struct ConditionSets {
  ConditionSets();
  ConditionSets(const ConditionSets&) = delete;
  ConditionSets& operator=(const ConditionSets&) = delete;

  EXTRA_COND_BASE* slot[kSets][kSlots] = {};  // null in slots 0 and 1
  EXTRA_RANGE* range(int set, int s) const;       // null unless a range slot
  EXTRA_STR_LIST* list(int set, int s) const;     // null unless a list slot
  int current = 0;  // the set the dialog and the extraction use

 private:
  std::vector<std::unique_ptr<EXTRA_COND_BASE>> objects_;
};

// The slots holding string lists: 2, 5 and 6.
inline bool isListSlot(int s) { return s == kSlotMarket || s == kSlotCandle1 || s == kSlotCandle2; }

// True when any of slots 2-17 of the set is enabled (plug-in conditions are
// asked separately).
bool anyBuiltInEnabled(const ConditionSets& sets, int set);

// "%.2f".
std::u16string formatBound(double v);

}  // namespace candora
