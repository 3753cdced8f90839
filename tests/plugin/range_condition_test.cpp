/*
 * Checks how a RangeRecord decides whether a value passes, and how runRangeDialog and
 * fieldsToRange move a record into and out of the dialog's edit fields. The record's braced fields
 * run enabled, use_lower, use_upper, lower, upper: a record opened as {0, 0, 1, 1.5, 20, 0} shows
 * lower 1.50, upper 20.00 and useUpper 1. ScriptedHost plays the user, so each dialog test sets
 * its controls first and then checks both what the dialog showed and what the record became.
 */
#include "plugin/base/range_condition.h"

#include <gtest/gtest.h>

#include <string>

namespace candora {
namespace {

// Both bounds are inclusive. With lower 5 in use, 5 passes, and with upper 5 in use, 5 passes too.
// Against an upper bound of 4, the value 4.0001 fails.
TEST(RangeCondition, Passes) {
  struct Case {
    RangeRecord r;
    double value;
    bool pass;
  } cases[] = {
      {{0, 1, 1, 5, 1, 0}, 100, true},    // off: everything passes
      {{1, 0, 0, 5, 1, 0}, -1e9, true},   // on without bounds
      {{1, 1, 1, 5, 1, 0}, 3, false},     // lower above upper: nothing
      {{1, 1, 1, 5, 1, 0}, 5, false},
      {{1, 1, 0, 5, 0, 0}, 5, true},      // a bound itself passes
      {{1, 0, 1, 0, 5, 0}, 5, true},
      {{1, 1, 1, 2, 4, 0}, 4.0001, false},
      {{1, 2, 2, 5, 1, 0}, 3, true},      // only 1 puts a bound in use
  };
  for (const Case& c : cases) EXPECT_EQ(rangePasses(c.r, c.value), c.pass) << c.value;
}

// A host that plays the user: it sets the controls and presses a button.
class ScriptedHost final : public NamiDialogHost {
 public:
  int32_t button = kDialogOk;
  std::u16string upper, lower;
  int32_t enabled = 1, useUpper = 0, useLower = 1;
  NamiRangeFields seen{};
  std::u16string seenName;

  // Keeps the fields the dialog opened with, then overwrites them with the scripted controls. The
  // terminator goes right after each text, so upper and lower must fit the edit buffers.
  int32_t rangeDialog(const char16_t* name, const char16_t*, NamiRangeFields* f) override {
    seen = *f;
    seenName = name;
    f->enabled = enabled;
    f->useUpper = useUpper;
    f->useLower = useLower;
    std::copy(upper.begin(), upper.end(), f->upper);
    f->upper[upper.size()] = 0;
    std::copy(lower.begin(), lower.end(), f->lower);
    f->lower[lower.size()] = 0;
    return button;
  }
  int32_t chooseFile(const char16_t*, char16_t*, int32_t) override { return 0; }
};

TEST(RangeDialog, OkStoresTheControls) {
  RangeRecord r{0, 0, 1, 1.5, 20, 0};
  ScriptedHost host;
  host.upper = u"abc";      // not a number: 0
  host.lower = u"-12.75x";  // a number followed by junk: its number
  EXPECT_EQ(runRangeDialog(&host, u"RANGE_DLG", &r), kDialogOk);
  EXPECT_EQ(host.seenName, u"RANGE_DLG");
  EXPECT_EQ(std::u16string(host.seen.upper), u"20.00") << "opened on the record";
  EXPECT_EQ(std::u16string(host.seen.lower), u"1.50");
  EXPECT_EQ(host.seen.useUpper, 1);
  EXPECT_EQ(host.seen.enabled, 0);
  EXPECT_EQ(r.enabled, 1);
  EXPECT_EQ(r.use_upper, 0);
  EXPECT_EQ(r.use_lower, 1);
  EXPECT_EQ(r.upper, 0);
  EXPECT_EQ(r.lower, -12.75);
}

// The host typed 99 into both edits, yet a cancelled dialog and a null host both return
// kDialogCancel and leave the record as it was.
TEST(RangeDialog, CancelOrNoHostLeavesTheRecord) {
  const RangeRecord before{1, 1, 1, 2, 3, 0};
  RangeRecord r = before;
  ScriptedHost host;
  host.button = kDialogCancel;
  host.upper = host.lower = u"99";
  EXPECT_EQ(runRangeDialog(&host, u"RANGE_DLG", &r), kDialogCancel);
  EXPECT_EQ(runRangeDialog(nullptr, u"RANGE_DLG", &r), kDialogCancel);
  EXPECT_EQ(r.upper, before.upper);
  EXPECT_EQ(r.lower, before.lower);
  EXPECT_EQ(r.enabled, before.enabled);
}

// f.upper is filled through index kRangeEditChars with no terminator, so the parse has to stop at
// the edit's own length. 1e999 overflows a double and reads as 0.
TEST(RangeDialog, UnterminatedOrNonFiniteEditsStaySafe) {
  NamiRangeFields f{};
  f.enabled = 5;  // any check mark counts as 1
  for (int i = 0; i <= kRangeEditChars; ++i) f.upper[i] = u'7';  // no terminator
  std::u16string inf = u"1e999";
  std::copy(inf.begin(), inf.end(), f.lower);
  RangeRecord r{};
  fieldsToRange(f, &r);
  EXPECT_EQ(r.enabled, 1);
  EXPECT_EQ(r.upper, 7777777777777777.0) << "read no further than the 16-character edit";
  EXPECT_EQ(r.lower, 0) << "an overflowing number is not a number";
}

}  // namespace
}  // namespace candora
