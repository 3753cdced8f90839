/*
 * Checks readStore, which fills a PriceStore from the text files (index.csv, value.csv) or the
 * binary files (index_bin.csv, value.bin, quick_bin.bin). Each index line holds a code, a byte
 * offset into the value file, a bar count, a name and a market. The reader reads that stock's bars
 * from its offset and keeps only dates inside the store's calendar. Each case writes the files by
 * hand into a TempFolder, reads them into a January 2008 store, and checks stocks, bars, return
 * codes and recorded messages. A second fixture writes real stores and checks that threaded reads
 * match the single-thread read and stop at a fatal line.
 */
#include "store/store_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "platform/codepage.h"
#include "store/index_codes.h"
#include "store/store_writer.h"

namespace candora {
namespace {

using testing::addWeekdayStock;
using testing::makeEmptyStore;
using testing::RecordingProgress;
using testing::RecordingMessages;
using testing::TempFolder;
using testing::writeFileBytes;

// The bytes are copied in host order, so the byte check on the first record assumes a
// little-endian host.
std::string le32(uint32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

// One binary record is 28 bytes: a packed date word (year in the low 16 bits, then a month byte,
// then a day byte) followed by six 32-bit values. The values are base to base+5 in the order open,
// high, low, close, volume, adjusted.
std::string binBar(int y, int m, int d, int base) {
  std::string s = le32(static_cast<uint32_t>(y) | static_cast<uint32_t>(m) << 16 | static_cast<uint32_t>(d) << 24);
  for (int k = 0; k < 6; ++k) s += le32(static_cast<uint32_t>(base + k));
  return s;
}

// Index names are stored in code page 932, so names written by hand must be converted the same
// way.
std::string cp932(const std::u16string& t) { return toCodePage(kCp932, t); }

// A store for January 2008 with room for a few stocks.
class StoreReaderTest : public ::testing::Test {
 protected:
  // The store covers January 2008 and has room for 4 requested stocks.
  void SetUp() override { ASSERT_TRUE(makeEmptyStore(&store, {2008, 1, 1}, {2008, 1, 31}, 4)); }
  void TearDown() override { clearStore(&store); }
  // With null codes every indexed stock is read. A list must end with 0 and reads only those
  // codes, through the quick table.
  int read(StoreFormat f, const int32_t* codes = nullptr) {
    return readStore(&store, dir.path(), f, codes, messages);
  }
  PriceStore store{};
  TempFolder dir;
  RecordingMessages messages;
};

// The first stock reads 2 records from offset 0. The second stock's offset 56 skips two 28-byte
// records.
TEST_F(StoreReaderTest, BinaryRecordsDatesAndEmptyMarket) {
  // Date bytes 0x07D8, 0x01, 0x04: 2008-01-04.
  std::string value = binBar(2008, 1, 4, 100) + binBar(2008, 1, 7, 200);
  ASSERT_EQ(value.substr(0, 4), std::string("\xD8\x07\x01\x04", 4));
  value += binBar(2008, 1, 4, 300);
  writeFileBytes(dir.file("value.bin"), value);
  writeFileBytes(dir.file("index_bin.csv"),
                 "1301,0,2," + cp932(u"極洋") + ",\r\n1332,56,1," + cp932(u"日本水産") + ",\r\n");
  ASSERT_EQ(read(StoreFormat::kBinary), 2);
  const StockRecord& a = store.stocks[0];
  EXPECT_EQ(a.code, 1301);
  EXPECT_EQ(std::u16string(a.name), u"極洋");
  // An empty market field reads as the pooled "ETF & REIT" entry.
  EXPECT_EQ(std::u16string(a.market), u"ETF & REIT");
  EXPECT_EQ(a.market, store.stocks[1].market);  // one pooled string
  ASSERT_EQ(a.bar_count, 2);
  EXPECT_EQ(a.bars[0].day, findCalendarDay(&store, 2008, 1, 4));
  EXPECT_EQ(a.bars[0].open, 100);
  // adjusted is the sixth value, base 100 + 5.
  EXPECT_EQ(a.bars[0].adjusted, 105);
  EXPECT_EQ(a.bars[1].day, findCalendarDay(&store, 2008, 1, 7));
  EXPECT_EQ(store.stocks[1].bar_count, 1);
  EXPECT_EQ(store.stocks[1].bars[0].open, 300);
}

// A text line must have exactly nine fields: year, month, day, then open, high, low, close, volume
// and adjusted. Eight fields, ten fields, or a trailing comma that makes an empty tenth field are
// fatal. A field reads like atoi, so a leading blank gives 0 and trailing junk is ignored.
TEST_F(StoreReaderTest, TextFieldCounts) {
  struct Case { const char* line; int result; int open; int volume; };
  const Case cases[] = {
      {"2008,1,4,100,110,90,105,5000,105", 1, 100, 5000},
      {"2008,1,4,,110,90,105,5000,105", 1, 0, 5000},        // an empty field reads 0
      {"2008,1,4,\"100\",110,90,105,5000,105", 1, 100, 5000},  // quotes around a field go
      {"2008,1,4,-7,110,90,105,2147483647,105", 1, -7, 2147483647},
      {"2008,1,4,123456789,110,90,105,12345678,105", 1, 123456789, 12345678},
      {"2008,1,4, 100,110,90,105,5000x,105", 1, 0, 5000},   // atoi: a blank first reads 0
      {"2008,1,4,0000000000000000000000000000000000000000100,1,1,1,77,1", 1, 100, 77},  // > 64 bytes
      {"2008,1,4,100,110,90,105,5000", kReadFatal, 0, 0},
      {"2008,1,4,100,110,90,105,5000,105,1", kReadFatal, 0, 0},
      {"2008,1,4,100,110,90,105,5000,105,", kReadFatal, 0, 0},
  };
  // Each case rebuilds the store and clears the messages, so no case sees another case's bars or
  // messages.
  for (const auto& c : cases) {
    clearStore(&store);
    ASSERT_TRUE(makeEmptyStore(&store, {2008, 1, 1}, {2008, 1, 31}, 4));
    messages.shown.clear();
    writeFileBytes(dir.file("value.csv"), std::string(c.line) + "\r\n");
    writeFileBytes(dir.file("index.csv"), "1301,0,1,a,b\r\n");
    EXPECT_EQ(read(StoreFormat::kText), c.result) << c.line;
    if (c.result == 1) {
      ASSERT_EQ(store.stocks[0].bar_count, 1) << c.line;
      EXPECT_EQ(store.stocks[0].bars[0].open, c.open) << c.line;
      EXPECT_EQ(store.stocks[0].bars[0].volume, c.volume) << c.line;
      EXPECT_TRUE(messages.shown.empty());
    } else {
      // A fatal read shows exactly one message, holding the fixed closing text and the folder
      // path.
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_NE(messages.shown[0].text.find(u"OKをクリックするとキャンドラは終了します。"), std::u16string::npos);
      EXPECT_NE(messages.shown[0].text.find(fromUtf8(dir.path())), std::u16string::npos);
    }
  }
}

// Stock 1301 claims 5 lines. The second 4 January line is dropped and the first one kept. The 2
// February date lies outside the calendar and ends the stock, so the 8 January line after it is
// never used. Stock 1332's offset is a.size(), the start of b, so it still reads its own bar.
TEST_F(StoreReaderTest, DuplicatesAndDatesOutsideTheCalendar) {
  const std::string a = "2008,1,4,1,1,1,1,1,1\r\n2008,1,4,2,2,2,2,2,2\r\n"
                        "2008,1,7,3,3,3,3,3,3\r\n2008,2,2,4,4,4,4,4,4\r\n2008,1,8,5,5,5,5,5,5\r\n";
  const std::string b = "2008,1,9,6,6,6,6,6,6\r\n";
  writeFileBytes(dir.file("value.csv"), a + b);
  writeFileBytes(dir.file("index.csv"), "1301,0,5,a,m\r\n1332," + std::to_string(a.size()) + ",1,b,m\r\n");
  ASSERT_EQ(read(StoreFormat::kText), 2);
  const StockRecord& s = store.stocks[0];
  ASSERT_EQ(s.bar_count, 2);  // the duplicate dropped, reading stopped at February
  EXPECT_EQ(s.bars[0].open, 1);  // the first of two duplicates wins
  EXPECT_EQ(s.bars[1].open, 3);
  ASSERT_EQ(store.stocks[1].bar_count, 1);  // found by its own offset
  EXPECT_EQ(store.stocks[1].bars[0].open, 6);
}

// A year far outside any calendar must not wrap the date key onto a
// January 2008 day (8390632 * 512 overflows 32 bits onto 2008/1/4's key).
TEST_F(StoreReaderTest, HugeYearIsNoCalendarDay) {
  // This searches years 2^22 to 2^24 for one whose key y*512 + m*32 + d, computed in 32 bits,
  // equals the key for 4 January 2008.
  int wrap = 0;
  for (int y = 1 << 22; y < (1 << 24) && !wrap; ++y)
    if (static_cast<int32_t>(static_cast<uint32_t>(y) * 512u + 1u * 32u + 4u) == dateKey(2008, 1, 4)) wrap = y;
  ASSERT_NE(wrap, 0);
  const std::string a = "2008,1,3,1,1,1,1,1,1\r\n" + std::to_string(wrap) + ",1,4,2,2,2,2,2,2\r\n" +
                        "2008,1,7,3,3,3,3,3,3\r\n";
  writeFileBytes(dir.file("value.csv"), a);
  writeFileBytes(dir.file("index.csv"), "1301,0,3,a,m\r\n");
  // Only the 3 January bar survives: the wrapped year stops the stock, so the 7 January line is
  // not read.
  ASSERT_EQ(read(StoreFormat::kText), 1);
  ASSERT_EQ(store.stocks[0].bar_count, 1) << "the huge year ends the stock like any date outside the calendar";
  EXPECT_EQ(store.stocks[0].bars[0].open, 1);
}

// The cut keeps three whole 28-byte records and 13 bytes of the fourth. Stock 1301 claims 31 bars
// and gets 3, and the partial record is dropped.
TEST_F(StoreReaderTest, DamagedBinaryStoresReadWhatIsThere) {
  std::string value;
  for (int d = 1; d <= 31; ++d) value += binBar(2008, 1, d, d * 10);
  const std::string cut = value.substr(0, 28 * 3 + 13);  // cut inside the fourth record
  writeFileBytes(dir.file("value.bin"), cut);
  writeFileBytes(dir.file("index_bin.csv"),
                 "1301,0,31,cut,m\r\n"           // more records claimed than the file holds
                 "1302,0,-5,negative,m\r\n"      // a negative count
                 "1303,999999,3,far,m\r\n"       // an offset past the end
                 "1304,x,3,bad offset,m\r\n");   // a non-number offset reads 0
  // All four lines still count as stocks, even when they read no bars. The offset "x" reads as 0,
  // so stock 1304 reads the same 3 records.
  ASSERT_EQ(read(StoreFormat::kBinary), 4);
  EXPECT_EQ(store.stocks[0].bar_count, 3);
  EXPECT_EQ(store.stocks[1].bar_count, 0);
  EXPECT_EQ(store.stocks[2].bar_count, 0);
  EXPECT_EQ(store.stocks[3].bar_count, 3);
}

// The file has 31 consecutive days, weekends included, which is more than dayCapacity.
TEST_F(StoreReaderTest, NeverMoreBarsThanTheDayCapacity) {
  // Every calendar day has a bar, weekends too: more than the capacity.
  std::string value;
  for (int d = 1; d <= 31; ++d) value += binBar(2008, 1, d, d);
  writeFileBytes(dir.file("value.bin"), value);
  writeFileBytes(dir.file("index_bin.csv"), "1301,0,31,a,m\r\n");
  ASSERT_EQ(read(StoreFormat::kBinary), 1);
  // Reading stops at the slice size, and stock 1's empty slice shows nothing spilled into it.
  EXPECT_EQ(store.stocks[0].bar_count, store.dayCapacity);
  EXPECT_EQ(store.stocks[1].bar_count, 0);
}

// Index lines past stockCapacity are ignored, not treated as an error.
TEST_F(StoreReaderTest, NeverMoreStocksThanTheCapacity) {
  std::string index;
  for (int i = 0; i < store.stockCapacity + 10; ++i) index += std::to_string(1000 + i) + ",0,0,s,m\r\n";
  writeFileBytes(dir.file("index_bin.csv"), index);
  writeFileBytes(dir.file("value.bin"), "");
  EXPECT_EQ(read(StoreFormat::kBinary), store.stockCapacity);
}

// 12345 has no code slot, so its line is skipped with a message and the next code becomes stock 0.
TEST_F(StoreReaderTest, UnknownIndexCodesAreReportedAndSkipped) {
  writeFileBytes(dir.file("value.bin"), binBar(2008, 1, 4, 1));
  writeFileBytes(dir.file("index_bin.csv"), "12345,0,1,bad,m\r\n998407,0,1,n225,m\r\n");
  ASSERT_EQ(read(StoreFormat::kBinary), 1);
  EXPECT_EQ(store.stocks[0].code, 998407);
  EXPECT_TRUE(messages.sawText(u"銘柄コードファイルに存在しない証券コードが見つかりました。"));
}

// The name is cut to 63 characters, and the rest of the 400-character line does not become another
// stock.
TEST_F(StoreReaderTest, OverlongIndexLineIsOneStock) {
  writeFileBytes(dir.file("value.bin"), binBar(2008, 1, 4, 1));
  writeFileBytes(dir.file("index_bin.csv"), "1301,0,1," + std::string(400, 'n') + ",m\r\n1302,0,1,b,m\r\n");
  ASSERT_EQ(read(StoreFormat::kBinary), 2);
  EXPECT_EQ(std::u16string(store.stocks[0].name).size(), 63u);
  EXPECT_EQ(store.stocks[1].code, 1302);
}

// The quick table holds kCodeSlots 32-bit entries indexed by codeSlot. Each entry is the byte
// offset of that stock's line in the index file, or -1. The first index line is 14 bytes long, so
// 998407's line starts at 14, and its value offset 28 points at the record with open 2.
TEST_F(StoreReaderTest, CodeListGoesThroughTheQuickTable) {
  const std::string index = "1301,0,1,a,m\r\n998407,28,1,n225,m\r\n";
  writeFileBytes(dir.file("value.bin"), binBar(2008, 1, 4, 1) + binBar(2008, 1, 4, 2));
  writeFileBytes(dir.file("index_bin.csv"), index);
  std::string quick;
  for (int k = 0; k < kCodeSlots; ++k) {
    int32_t v = k == 1301 ? 0 : k == codeSlot(998407) ? 14 : -1;
    quick += le32(static_cast<uint32_t>(v));
  }
  writeFileBytes(dir.file("quick_bin.bin"), quick);
  // 7203 is not stored; a code asked for twice is one stock.
  const int32_t codes[] = {998407, 7203, 1301, 998407, 1301, 0};
  // Stocks follow the list order. 7203 has -1 and is skipped without a message. Repeated codes
  // read once.
  ASSERT_EQ(read(StoreFormat::kBinary, codes), 2);
  EXPECT_EQ(store.stocks[0].code, 998407);  // list order
  EXPECT_EQ(store.stocks[0].bars[0].open, 2);
  EXPECT_EQ(store.stocks[1].code, 1301);
  EXPECT_TRUE(messages.shown.empty());
}

// Missing files are named in the message, and the index file is checked before the value file.
// Text reads name the bare file, while binary reads name the full path. A binary read with a code
// list also needs quick_bin.bin and reports it differently.
TEST_F(StoreReaderTest, MissingFilesAreReportedWithTheirNames) {
  EXPECT_EQ(read(StoreFormat::kText), kReadOpenError);
  EXPECT_TRUE(messages.sawText(u"index.csvが開けません\n"));
  writeFileBytes(dir.file("index.csv"), "");
  EXPECT_EQ(read(StoreFormat::kText), kReadOpenError);
  EXPECT_TRUE(messages.sawText(u"value.csvが開けません\n"));
  EXPECT_EQ(read(StoreFormat::kBinary), kReadOpenError);
  EXPECT_TRUE(messages.sawText(fromUtf8(dir.file("index_bin.csv")) + u"が開けません\n"));
  writeFileBytes(dir.file("index_bin.csv"), "");
  writeFileBytes(dir.file("value.bin"), "");
  const int32_t codes[] = {1301, 0};
  EXPECT_EQ(read(StoreFormat::kBinary, codes), kReadOpenError);
  EXPECT_TRUE(messages.sawText(fromUtf8(dir.file("quick_bin.bin")) + u" open error"));
}

// Stocks are shared out among threads in runs; a store of several runs
// must come back the same whichever thread read which stock.
class StoreReaderThreadsTest : public ::testing::Test {
 protected:
  // Each stock gets enough weekday bars that the per-bar comparisons are not vacuous.
  static constexpr int kStocks = 150;
  void SetUp() override {
    PriceStore source{};
    ASSERT_TRUE(makeEmptyStore(&source, {2008, 1, 1}, {2008, 3, 31}, kStocks));
    for (int i = 0; i < kStocks; ++i)
      addWeekdayStock(&source, {1301 + i, u"銘柄" + fromUtf8(std::to_string(i)), i % 2 ? u"東証1部" : u"東証2部"},
                      i, i % 7 + 3);
    // Both formats are written into the same folder from one source store, which is then freed.
    // Each case reads into its own fresh store.
    for (StoreFormat f : {StoreFormat::kText, StoreFormat::kBinary})
      ASSERT_EQ(writeStoreFiles(&source, dir.path(), f, source.firstDate, messages), 0);
    clearStore(&source);
  }
  int read(PriceStore* store, StoreFormat f, int threads, Progress* progress = nullptr) {
    // -100 can never be a read result, so a failed setup is told apart from any read outcome.
    if (!makeEmptyStore(store, {2008, 1, 1}, {2008, 3, 31}, kStocks)) return -100;
    return readStore(store, dir.path(), f, nullptr, messages, progress, threads);
  }
  TempFolder dir;
  RecordingMessages messages;
};

// A single-thread read is the reference for a 4-thread read. Progress counts one step per stock.
TEST_F(StoreReaderThreadsTest, EveryThreadCountReadsTheSameStore) {
  for (StoreFormat f : {StoreFormat::kText, StoreFormat::kBinary}) {
    PriceStore one{}, many{};
    ASSERT_EQ(read(&one, f, 1), kStocks);
    RecordingProgress progress;
    ASSERT_EQ(read(&many, f, 4, &progress), kStocks);
    EXPECT_EQ(progress.steps, kStocks);
    for (int i = 0; i < kStocks; ++i) {
      const StockRecord &a = one.stocks[i], &b = many.stocks[i];
      ASSERT_EQ(b.code, 1301 + i);
      EXPECT_EQ(std::u16string(b.name), std::u16string(a.name));
      EXPECT_EQ(b.market, a.market);
      ASSERT_EQ(b.bar_count, a.bar_count) << b.code;
      ASSERT_GT(b.bar_count, 40);
      for (int k = 0; k < a.bar_count; ++k) {
        // Each store has its own calendar array, so bar days are compared by their index in it.
        EXPECT_EQ(b.bars[k].day, many.calendar.days + (a.bars[k].day - one.calendar.days));
        EXPECT_EQ(std::memcmp(&a.bars[k].open, &b.bars[k].open, 6 * sizeof(int32_t)), 0) << b.code;
      }
    }
    clearStore(&one);
    clearStore(&many);
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StoreReaderThreadsTest, FatalLineEndsTheStoreAtItsStock) {
  // Stock 100's first value line loses a field (same length, so every
  // offset still holds): the stocks before it stay, none from it on.
  std::string index = testing::readFileBytes(dir.file("index.csv"));
  size_t at = 0;
  for (int i = 0; i < 100; ++i) at = index.find('\n', at) + 1;
  const size_t offset = std::stoul(index.substr(index.find(',', at) + 1));
  std::string value = testing::readFileBytes(dir.file("value.csv"));
  const size_t lineEnd = value.find('\r', offset);
  value[value.rfind(',', lineEnd)] = ' ';
  testing::writeFileBytes(dir.file("value.csv"), value);

  // With either thread count, stocks 0 to 99 keep their bars. Stock 100 and every later stock,
  // even those another thread may have reached, stay empty, and exactly one fatal message is
  // shown.
  for (int threads : {1, 4}) {
    messages.shown.clear();
    PriceStore store{};
    RecordingProgress progress;
    EXPECT_EQ(read(&store, StoreFormat::kText, threads, &progress), kReadFatal);
    EXPECT_EQ(store.stockCount, 100);
    EXPECT_EQ(progress.steps, 100);
    EXPECT_GT(store.stocks[99].bar_count, 40);
    EXPECT_EQ(store.stocks[100].bar_count, 0);
    EXPECT_EQ(store.stocks[kStocks - 1].bar_count, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, fatalReadMessage(dir.path()));
    clearStore(&store);
  }
}

}  // namespace
}  // namespace candora
