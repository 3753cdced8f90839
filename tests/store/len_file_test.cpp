/*
 * Checks the reading and writing of len.csv. readLenFile returns the number of valid lines. One
 * line holds the price range as first and last date; a second line adds a statements date.
 * Anything else gives 0 and, except for a missing file, an error message.
 */
#include "store/len_file.h"

#include <gtest/gtest.h>

#include "common/recording_ui.h"

namespace candora {
namespace {

using testing::readFileBytes;
using testing::RecordingMessages;
using testing::TempFolder;
using testing::writeFileBytes;

// Three lines, an empty file, non-numeric text or month 13 all return 0 and report the file as
// abnormal.
TEST(LenFile, ResultsByLineCount) {
  TempFolder dir;
  struct Case { const char* bytes; int lines; bool reported; };
  const Case cases[] = {
      {"2008,1,4,2008,3,31\r\n", 1, false},
      {"2008,1,4,2008,3,31\r\n2008,4,1,2008,4,1\r\n", 2, false},
      {"2008,1,4,2008,3,31\r\n2008,4,1,2008,4,1\r\n2008,4,1,2008,4,1\r\n", 0, true},
      {"", 0, true},
      {"garbage\r\n", 0, true},
      {"2008,13,4,2008,3,31\r\n", 0, true},
  };
  for (const auto& c : cases) {
    writeFileBytes(dir.file("len.csv"), c.bytes);
    RecordingMessages m;
    LenFile len;
    EXPECT_EQ(readLenFile(dir.path(), &len, m), c.lines) << c.bytes;
    EXPECT_EQ(m.sawText(u"株価日付ファイルが異常です。"), c.reported) << c.bytes;
    if (c.lines >= 1) {
      EXPECT_EQ(dayNumber(len.first), dayNumber(makeStoreTime(2008, 1, 4)));
      EXPECT_EQ(dayNumber(len.last), dayNumber(makeStoreTime(2008, 3, 31)));
    }
    // The second line's first date becomes len.statements.
    if (c.lines == 2) EXPECT_EQ(dayNumber(len.statements), dayNumber(makeStoreTime(2008, 4, 1)));
  }
  RecordingMessages m;
  LenFile len;
  TempFolder empty;
  // A missing file also returns 0, but shows no message.
  EXPECT_EQ(readLenFile(empty.path(), &len, m), 0);
  EXPECT_TRUE(m.shown.empty());  // a missing file is not reported
}

TEST(LenFile, WriteThenAppendStatements) {
  TempFolder dir;
  ASSERT_TRUE(writeLenFile(dir.path(), makeStoreTime(2008, 1, 4), makeStoreTime(2008, 3, 31)));
  EXPECT_EQ(readFileBytes(dir.file("len.csv")), "2008,1,4,2008,3,31\r\n");
  // The statements line is appended after the range line, with the same date twice.
  ASSERT_TRUE(appendLenStatements(dir.path(), makeStoreTime(2008, 4, 1)));
  EXPECT_EQ(readFileBytes(dir.file("len.csv")), "2008,1,4,2008,3,31\r\n2008,4,1,2008,4,1\r\n");
}

}  // namespace
}  // namespace candora
