/*
 * Tests the condition file, written in CP932. saveConditions writes a TITLE line for each set,
 * then one "slot,KEYWORD,values" record per slot with bounds to two decimals. loadConditions reads
 * it line by line and returns the number of records read, or -1 when the file can't be opened. A
 * damaged record only loses that record, but an empty line or a line of too many fields stops the
 * reading.
 */
#include "analysis/cond_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/recording_ui.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "store/market_names.h"

namespace candora {
namespace {

using testing::readFileBytes;
using testing::TempFolder;
using testing::writeFileBytes;

// Tests compare raw file bytes, so expected text goes through the same CP932 encoding the file
// uses.
std::string cp932(const std::u16string& s) { return toCodePage(kCp932, s); }

// Loads text (UTF-16, CR LF added to each line) into fresh sets.
int loadText(const std::u16string& text, ConditionSets* sets) {
  // Each call gets a fresh folder, so a case never reads another case's file.
  TempFolder dir;
  writeFileBytes(dir.file("cond.csv"), cp932(text));
  return loadConditions(dir.file("cond.csv"), sets);
}

TEST(CondFile, RoundTripKeepsEveryConditionWithBoundsToTwoDecimals) {
  ConditionSets a;
  EXTRA_RANGE* price = a.range(0, kSlotPrice);
  price->enabled = 1;
  price->lower_on = 1;
  price->lower = 99.994;
  price->upper_on = 0;
  price->upper = 1e6 / 3;
  EXTRA_RANGE* per = a.range(9, kSlotPer);
  per->enabled = 1;
  per->upper_on = 1;
  per->upper = -12.346;
  a.list(3, kSlotMarket)->enabled = 1;
  a.list(3, kSlotMarket)->setReferences({internMarketName(u"東証1部"), internMarketName(u"ETF & REIT")});
  a.list(5, kSlotCandle2)->enabled = 1;
  // The third string holds a comma and quotes; it must come back unchanged through quoting on
  // save.
  a.list(5, kSlotCandle2)->setReferences({u"明けの明星", u"2窓明け上昇", u"a,\"b\""});
  // A full list of long pattern names is longer than 127 bytes.
  std::vector<const char16_t*> fifteen(kMaxListStrings, u"陽の寄り付き坊主");
  a.list(7, kSlotCandle1)->setReferences(fifteen);

  TempFolder dir;
  ASSERT_TRUE(saveConditions(dir.file("cond.csv"), a));
  const std::string bytes = readFileBytes(dir.file("cond.csv"));
  // The first line is set 0's TITLE with its default title, ended by CR LF.
  EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), cp932(u"0,TITLE,買い1") + "\r\n");
  // 170 lines: 10 TITLE lines plus 16 slot records for each of the 10 sets.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 170);
  EXPECT_NE(bytes.find("3,EXTRA_RANGE,1,1,99.99,0,333333.33\r\n"), std::string::npos);
  // The save writes through a .tmp file, which must be gone after it succeeds.
  EXPECT_FALSE(fileExists(dir.file("cond.csv.tmp")));

  ConditionSets b;
  // 160 records, one per slot of each set; TITLE lines are not counted.
  ASSERT_EQ(loadConditions(dir.file("cond.csv"), &b), 160);
  for (int set = 0; set < kSets; ++set)
    for (int s = kFirstSlot; s <= kLastSlot; ++s) {
      std::u16string ra, rb;
      a.slot[set][s]->save(&ra);
      b.slot[set][s]->save(&rb);
      EXPECT_EQ(ra, rb) << set << "/" << s;
    }
  EXPECT_DOUBLE_EQ(b.range(0, kSlotPrice)->lower, 99.99);
  EXPECT_DOUBLE_EQ(b.range(9, kSlotPer)->upper, -12.35);
  EXPECT_EQ(b.list(5, kSlotCandle2)->at(2), std::u16string(u"a,\"b\""));
  EXPECT_EQ(b.list(7, kSlotCandle1)->count(), kMaxListStrings);
  // Market names come back as the pooled strings themselves.
  EXPECT_EQ(b.list(3, kSlotMarket)->at(0), internMarketName(u"東証1部"));
}

TEST(CondFile, KeywordAliasesLoadLikeTheRangeKeyword) {
  for (const char16_t* key : {u"EXTRA_RANGE", u"EXTRA_MA_RANGE", u"EXTRA_GC_RANGE"}) {
    ConditionSets sets;
    ASSERT_EQ(loadText(u"4,TITLE,x\r\n3," + std::u16string(key) + u",1,1,500.00,0,0.00\r\n", &sets), 1) << toUtf8(key);
    const EXTRA_RANGE* r = sets.range(4, kSlotPrice);
    EXPECT_EQ(r->enabled, 1);
    EXPECT_EQ(r->lower_on, 1);
    EXPECT_DOUBLE_EQ(r->lower, 500);
    EXPECT_EQ(r->upper_on, 0);
    // The loaded lower bound of 500 is inclusive: 500 passes and 499 does not.
    EXPECT_EQ(r->testInt(500), 1);
    EXPECT_EQ(r->testInt(499), 0);
  }
}

// Each damaged file: the records around the damage still read, the damaged
// one keeps its default (disabled, no bounds).
TEST(CondFile, DamagedLinesKeepTheirConditionsAtDefaults) {
  const std::u16string good = u"3,EXTRA_RANGE,1,1,7.00,0,0.00\r\n";
  // This line runs past 5000 characters. It is dropped whole, and the reader goes on with the next
  // line.
  const std::u16string huge = u"4,EXTRA_RANGE,1,1,8.00,0,0.00," + std::u16string(5000, u'9') + u"\r\n";
  struct Case {
    const char* what;
    std::u16string text;
    bool priceRead;   // set 1's price condition (slot 3) read
    bool volumeRead;  // set 1's volume condition (slot 4) read
  } cases[] = {
      {"before any TITLE", good + u"1,TITLE,x\r\n4,EXTRA_RANGE,1,0,0,0,0\r\n", false, true},
      {"slot 1 and 18", u"1,TITLE\r\n1,EXTRA_RANGE,1,1,7,0,0\r\n18,EXTRA_RANGE,1,1,7,0,0\r\n" + good, true, false},
      {"unknown keyword", u"1,TITLE\r\n3,EXTRA_WHAT,1,1,7,0,0\r\n4,EXTRA_RANGE,1,0,0,0,0\r\n", false, true},
      {"unparsable bound", u"1,TITLE\r\n3,EXTRA_RANGE,1,1,7x,0,0\r\n4,EXTRA_RANGE,1,0,0,0,0\r\n", false, true},
      {"too few values", u"1,TITLE\r\n3,EXTRA_RANGE,1,1\r\n4,EXTRA_RANGE,1,0,0,0,0\r\n", false, true},
      {"list record on a range slot", u"1,TITLE\r\n3,EXTRA_STR_LIST,1,a\r\n4,EXTRA_RANGE,1,0,0,0,0\r\n", false, true},
      {"set out of range", u"12,TITLE\r\n" + good + u"1,TITLE\r\n4,EXTRA_RANGE,1,0,0,0,0\r\n", false, true},
      {"huge line is skipped whole", u"1,TITLE\r\n" + huge + good, true, false},
      {"last line cut off", u"1,TITLE\r\n" + good + u"4,EXTRA_RANGE,1,1,5", true, false},
      {"40 fields end the reading", u"1,TITLE\r\n" + good + std::u16string(39, u',') + u"\r\n4,EXTRA_RANGE,1,0,0,0,0\r\n", true, false},
      {"an empty line ends the reading", u"1,TITLE\r\n" + good + u"\r\n4,EXTRA_RANGE,1,0,0,0,0\r\n", true, false},
      {"LF line ends read too", u"1,TITLE\n3,EXTRA_RANGE,1,1,7.00,0,0.00\n4,EXTRA_RANGE,1,0,0,0,0\n", true, true},
  };
  // For each case, only set 1 may pick up conditions, and only the two slots listed.
  for (const Case& c : cases) {
    ConditionSets sets;
    loadText(c.text, &sets);
    EXPECT_EQ(sets.range(1, kSlotPrice)->enabled == 1, c.priceRead) << c.what;
    if (c.priceRead) {
      EXPECT_DOUBLE_EQ(sets.range(1, kSlotPrice)->lower, 7) << c.what;
    }
    EXPECT_EQ(sets.range(1, kSlotVolume)->enabled == 1, c.volumeRead) << c.what;
    // A record must never end up in a set other than the TITLE it follows. The "set out of range"
    // case checks that records after TITLE 12 go nowhere.
    for (int set = 0; set < kSets; ++set)
      if (set != 1) { EXPECT_FALSE(anyBuiltInEnabled(sets, set)) << c.what << " set " << set; }
  }
}

// The first record gives 20 strings, of which only kMaxListStrings are kept. In the second, the
// 32-character string ends the list, so the string after it is lost too. The third has a quoted
// comma that stays inside one name and a trailing empty field that adds nothing.
TEST(CondFile, ListRecordsQuotesLimitsAndLongStrings) {
  ConditionSets sets;
  std::u16string many = u"0,TITLE\r\n5,EXTRA_STR_LIST,1";
  for (int k = 0; k < 20; ++k) many += u",クロス";
  many += u"\r\n6,EXTRA_STR_LIST,1,黒三兵," + std::u16string(32, u'x') + u",赤三兵\r\n";
  many += u"2,EXTRA_STR_LIST,1,\"東証,1部\",東証2部,\r\n";
  loadText(many, &sets);
  EXPECT_EQ(sets.list(0, kSlotCandle1)->count(), kMaxListStrings);  // 18 fields of the line
  const EXTRA_STR_LIST* two = sets.list(0, kSlotCandle2);
  ASSERT_EQ(two->count(), 1);  // the 32-character string ends the list
  EXPECT_EQ(std::u16string(two->at(0)), u"黒三兵");
  const EXTRA_STR_LIST* market = sets.list(0, kSlotMarket);
  ASSERT_EQ(market->count(), 2);  // the trailing empty field adds nothing
  EXPECT_EQ(market->at(0), internMarketName(u"東証,1部"));
  EXPECT_EQ(market->at(1), internMarketName(u"東証2部"));
}

// A missing file returns -1 and leaves every set at its defaults. Saving into a folder that
// doesn't exist returns false.
TEST(CondFile, MissingFileLeavesEveryConditionDisabled) {
  ConditionSets sets;
  TempFolder dir;
  EXPECT_EQ(loadConditions(dir.file("cond.csv"), &sets), -1);
  for (int set = 0; set < kSets; ++set) EXPECT_FALSE(anyBuiltInEnabled(sets, set));
  EXPECT_FALSE(saveConditions(dir.file("no/such/folder/cond.csv"), sets));
}

// Double quotes keep commas inside one field, and a backslash before a quote makes the quote
// literal, inside quotes or not. An empty line still gives one empty field.
TEST(CondFile, SplitKeepsQuotedCommasAndEscapedQuotes) {
  const auto f = splitCondFields(u"2,EXTRA_STR_LIST,\"a,b\",c\\\"d,\"e\\\"\"");
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[2], u"a,b");
  EXPECT_EQ(f[3], u"c\"d");
  EXPECT_EQ(f[4], u"e\"");
  EXPECT_EQ(splitCondFields(u"").size(), 1u);
}

}  // namespace
}  // namespace candora
