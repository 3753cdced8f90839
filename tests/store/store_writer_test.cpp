/*
 * Checks writeStoreFiles and the smaller writers for the split file, the holiday list and the
 * per-stock export. The fixture holds three stocks for January to March 2008. Each case writes
 * into a TempFolder and checks the result through loadStoredFolder, readLenFile or the raw bytes.
 * setWriteFaultHook with failAt fails one named save step. This shows that a step failing before
 * the commit record leaves every previous file, and that once the record exists the next reader
 * switches all files.
 */
#include "store/store_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "store/len_file.h"
#include "store/ptr_list.h"
#include "session/load_pipeline.h"

namespace candora {
namespace {

using testing::addWeekdayStock;
using testing::makeEmptyStore;
using testing::readFileBytes;
using testing::RecordingMessages;
using testing::TempFolder;

// The binary set, the text set, and len.csv, which both formats share.
const char* const kStoreFiles[] = {"index_bin.csv", "value.bin", "quick_bin.bin",
                                   "index.csv",     "value.csv", "quick.bin", "len.csv"};

class StoreWriterTest : public ::testing::Test {
 protected:
  // 998407 is an index code, so its quick slot lies above 10000.
  void SetUp() override {
    ASSERT_TRUE(makeEmptyStore(&store, {2008, 1, 1}, {2008, 3, 31}, 4));
    addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 1);
    addWeekdayStock(&store, {998407, u"日経平均", u"指数"}, 2, 7);
    addWeekdayStock(&store, {7203, u"トヨタ自動車", u"東証1部"}, 3, 3);
  }
  void TearDown() override { clearStore(&store); }
  PriceStore store{};
  RecordingMessages messages;
};

// Write, load, then write again: every field must survive, and the second set of files must match
// the first byte for byte. Bars are compared by day number because the two stores have separate
// calendars.
TEST_F(StoreWriterTest, RoundTripsAreByteIdentical) {
  for (StoreFormat f : {StoreFormat::kBinary, StoreFormat::kText}) {
    TempFolder a, b;
    ASSERT_EQ(writeStoreFiles(&store, a.path(), f, store.firstDate, messages), 0);
    PriceStore back{};
    ASSERT_EQ(loadStoredFolder(&back, a.path(), f, nullptr, messages), 3);
    for (int i = 0; i < 3; ++i) {
      const StockRecord& x = store.stocks[i];
      const StockRecord& y = back.stocks[i];
      EXPECT_EQ(x.code, y.code);
      EXPECT_EQ(std::u16string(x.name), std::u16string(y.name));
      EXPECT_EQ(x.market, y.market);
      ASSERT_EQ(x.bar_count, y.bar_count);
      for (int j = 0; j < x.bar_count; ++j) {
        EXPECT_EQ(dayNumber(x.bars[j].day->time), dayNumber(y.bars[j].day->time));
        EXPECT_EQ(std::memcmp(&x.bars[j].open, &y.bars[j].open, 6 * sizeof(int32_t)), 0);
      }
    }
    ASSERT_EQ(writeStoreFiles(&back, b.path(), f, back.firstDate, messages), 0);
    for (const char* name : kStoreFiles)
      EXPECT_EQ(readFileBytes(a.file(name)), readFileBytes(b.file(name))) << name;
    clearStore(&back);
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StoreWriterTest, IndexLinesRangesAndQuickTable) {
  TempFolder dir;
  // A fourth stock with no bar in the saved range.
  StockRecord* empty = &store.stocks[store.stockCount++];
  resetStockRecord(empty);
  empty->code = 9984;
  setStockName(empty, u"A,B");  // a comma would split the line
  empty->market = internMarketName(u"");
  const StoreTime from = makeStoreTime(2008, 2, 1);
  ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kText, from, messages), 0);
  const std::u16string index = fromCodePage(kCp932, readFileBytes(dir.file("index.csv")));
  // The last index line: count 0 and the value offset at the end of the file.
  const std::string valueBytes = readFileBytes(dir.file("value.csv"));
  // With no bars, the stock's offset is the value file's full size and its count is 0. The comma
  // is written as a full-width comma so the line keeps five fields, and the empty market is
  // written out as "ETF & REIT".
  const std::u16string tail = u"9984," + fromUtf8(std::to_string(valueBytes.size())) +
                              u",0,A，B,ETF & REIT\r\n";
  EXPECT_EQ(index.substr(index.size() - tail.size()), tail);
  EXPECT_EQ(valueBytes.substr(0, 9), "2008,2,1,");  // written from the first date on
  // len.csv records the first and last dates of the range that was written.
  EXPECT_EQ(readFileBytes(dir.file("len.csv")), "2008,2,1,2008,3,31\r\n");
  const std::string quick = readFileBytes(dir.file("quick.bin"));
  // 40040 bytes is 10010 slots of 4 bytes. Slot 1301 holds 0 because its index line comes first,
  // slot 10001 holds 998407's later line offset, and unused slot 1 holds -1.
  ASSERT_EQ(quick.size(), 40040u);
  int32_t slot1301, slotN225, slot1;
  std::memcpy(&slot1301, quick.data() + 1301 * 4, 4);
  std::memcpy(&slotN225, quick.data() + 10001 * 4, 4);
  std::memcpy(&slot1, quick.data() + 4, 4);
  EXPECT_EQ(slot1301, 0);
  EXPECT_GT(slotN225, 0);
  EXPECT_EQ(slot1, -1);
  EXPECT_EQ(index.substr(0, 5), u"1301,");
}

// Only entries on or after the from date are written. Stock 1301 keeps 3 March with its ratios
// formatted as 1.0 and 1.500, and 7 January is dropped. 7203 has only an older entry, so it is
// left out entirely.
TEST_F(StoreWriterTest, SplitFileKeepsEntriesFromTheFirstDate) {
  TempFolder dir;
  auto entry = [&](StockRecord* s, int m, int d, double before, double after) {
    auto* e = static_cast<SplitEntry*>(std::calloc(1, sizeof(SplitEntry)));
    e->day = findCalendarDay(&store, 2008, m, d);
    e->before = before;
    e->after = after;
    ptrListAppend(&s->splits, e);
  };
  // Newest first, as the preparation step sorts them.
  entry(&store.stocks[0], 3, 3, 1, 1.5);
  entry(&store.stocks[0], 1, 7, 1, 2);
  entry(&store.stocks[2], 1, 10, 10, 1);  // older than the first date: the stock goes
  addSplitStock(&store, &store.stocks[0]);
  addSplitStock(&store, &store.stocks[2]);
  ASSERT_TRUE(writeSplitFile(&store, dir.path(), makeStoreTime(2008, 2, 1)));
  EXPECT_EQ(readFileBytes(dir.file("split.csv")), "1301\r\n2008,3,3,1.0,1.500\r\n");

  ptrListClear(&store.splitStocks);
  testing::writeFileBytes(dir.file("split.csv"), "1301\r\n2008,3,3,1.0,1.500\r\n4444\r\n7203\r\n1301\r\n");
  // The count is of stored stocks found: 4444 is ignored and the second 1301 is not added again.
  EXPECT_EQ(readSplitFile(&store, dir.path()), 2);  // 4444 is not stored; 1301 once
  EXPECT_EQ(store.splitStocks.count, 2);

  // 2^32 + 1301 would wrap onto 1301; a code with trailing text is no code.
  ptrListClear(&store.splitStocks);
  testing::writeFileBytes(dir.file("split.csv"), "4294968597\r\n7203x\r\n99999999999999999999999\r\n");
  EXPECT_EQ(readSplitFile(&store, dir.path()), 0);
  EXPECT_EQ(store.splitStocks.count, 0);
}

// The store covers 3 to 7 January. Every day with a bar is marked trading.
TEST_F(StoreWriterTest, HolidaysAndExport) {
  TempFolder dir;
  clearStore(&store);
  ASSERT_TRUE(makeEmptyStore(&store, {2008, 1, 3}, {2008, 1, 7}, 1));
  StockRecord* s = addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 1);
  for (int i = 0; i < s->bar_count; ++i) s->bars[i].day->trading = 1;
  ASSERT_TRUE(writeHolidays(&store, dir.path(), makeStoreTime(2008, 1, 4)));
  // The header runs from the from date to 8 January, the calendar's extra day. Each day then lists
  // its weekday name and OK when it is trading, NG otherwise. 3 January lies before the from date
  // and is omitted.
  EXPECT_EQ(fromCodePage(kCp932, readFileBytes(dir.file("holidays.csv"))),
            u"2008,1,4,2008,1,8\r\n2008,1,4,金,OK\r\n2008,1,5,土,NG\r\n2008,1,6,日,NG\r\n"
            u"2008,1,7,月,OK\r\n2008,1,8,火,NG\r\n");

  ASSERT_TRUE(writeStockExport(s, dir.path()));
  const std::u16string exported = fromCodePage(kCp932, readFileBytes(dir.file("1301.csv")));
  // The export header is code, bar count (3: 3, 4 and 7 January), name and market, which is 16
  // characters with the line end. The bars follow from the first one.
  EXPECT_EQ(exported.substr(0, 16), u"1301,3,極洋,東証1部\r\n");
  EXPECT_EQ(exported.substr(16, 9), u"2008,1,3,");
}

// Fails the write at one named step.
const char* g_failStep = nullptr;
// Returning false fails the step whose name matches, and every other step goes ahead.
bool failAt(const char* step) { return std::strcmp(step, g_failStep) != 0; }

TEST_F(StoreWriterTest, AFailedSaveLeavesThePreviousStoreWhole) {
  TempFolder dir;
  ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, store.firstDate, messages), 0);
  std::string before[7];
  for (int k = 0; k < 7; ++k) before[k] = readFileBytes(dir.file(kStoreFiles[k]));
  // The next save would write a shorter range. Every step up to the commit
  // record leaves the old store.
  for (const char* step : {"value", "index", "quick", "len", "commit"}) {
    g_failStep = step;
    setWriteFaultHook(failAt);
    messages.shown.clear();
    EXPECT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, makeStoreTime(2008, 3, 1), messages), -1)
        << step;
    setWriteFaultHook(nullptr);
    ASSERT_EQ(messages.shown.size(), 1u) << step;
    EXPECT_NE(messages.shown[0].text.find(u" open error"), std::u16string::npos);
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(readFileBytes(dir.file(kStoreFiles[k])), before[k]) << step << " " << kStoreFiles[k];
    for (const char* name : kStoreFiles) EXPECT_FALSE(fileExists(dir.file(std::string(name) + ".tmp")));
    EXPECT_FALSE(fileExists(dir.file(kCommitFile)));
    PriceStore back{};
    EXPECT_EQ(loadStoredFolder(&back, dir.path(), StoreFormat::kBinary, nullptr, messages), 3);
    clearStore(&back);
  }
}

TEST_F(StoreWriterTest, ARenameThatFailsAfterTheRecordIsFinishedByTheNextReader) {
  TempFolder dir, reference;
  ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, store.firstDate, messages), 0);
  const StoreTime later = makeStoreTime(2008, 3, 1);
  ASSERT_EQ(writeStoreFiles(&store, reference.path(), StoreFormat::kBinary, later, messages), 0);
  g_failStep = "rename";
  setWriteFaultHook(failAt);
  EXPECT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, later, messages), -1);
  setWriteFaultHook(nullptr);
  // The commit record remains after the failed rename.
  EXPECT_TRUE(fileExists(dir.file(kCommitFile)));
  // The record decides: the next reader switches every file, not a mix.
  LenFile len;
  // Going through readLenFile finishes the pending record first. The new first date is then in
  // effect, the three binary files match the reference save, and the record is gone.
  ASSERT_EQ(readLenFile(dir.path(), &len, messages), 1);
  EXPECT_EQ(dayNumber(len.first), dayNumber(later));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(readFileBytes(dir.file(kStoreFiles[k])), readFileBytes(reference.file(kStoreFiles[k]))) << kStoreFiles[k];
  EXPECT_FALSE(fileExists(dir.file(kCommitFile)));
}

TEST_F(StoreWriterTest, AFullDiskIsReportedAsSuchAndKeepsThePreviousStore) {
  TempFolder dir;
  ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, store.firstDate, messages), 0);
  const std::string before = readFileBytes(dir.file("value.bin"));
  // /dev/full takes the open and fails every write with ENOSPC, as a disk
  // that fills up during the save does.
  ASSERT_EQ(symlink("/dev/full", dir.file("value.bin.tmp").c_str()), 0);
  messages.shown.clear();
  EXPECT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, store.firstDate, messages), -1);
  ASSERT_EQ(messages.shown.size(), 1u);
  // The message names value.bin itself, not the .tmp file. The old bytes and the absence of a
  // commit record show the save stopped before committing.
  EXPECT_EQ(messages.shown[0].text,
            fromUtf8(dir.file("value.bin")) + u" write error: ディスクの空き容量が足りません。");
  EXPECT_EQ(readFileBytes(dir.file("value.bin")), before);
  EXPECT_FALSE(fileExists(dir.file(kCommitFile)));
}

TEST_F(StoreWriterTest, UnwritableFolderIsReported) {
  // Opening fails in a missing folder, and the message names the first target file with its full
  // path.
  EXPECT_EQ(writeStoreFiles(&store, "/nonexistent/folder", StoreFormat::kBinary, store.firstDate, messages), -1);
  EXPECT_TRUE(messages.sawText(u"/nonexistent/folder/value.bin open error"));
}

}  // namespace
}  // namespace candora
