/*
 * Exercises BufferedReader through its free functions: line reads that drop CR LF and return an
 * overlong line in pieces, seeks back and forth over a 130000-byte file, a short read at the end,
 * and opening a missing file.
 */
#include "store/value_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "common/recording_ui.h"

namespace candora {
namespace {

using testing::TempFolder;
using testing::writeFileBytes;

TEST(ValueReader, LinesDropCrLfAndLongLinesComeBackInChunks) {
  TempFolder dir;
  const std::string longLine(600, 'x');
  writeFileBytes(dir.file("v"), "a,b\r\n\r\n" + longLine + "\nlast");
  BufferedReader r;
  ASSERT_TRUE(openReader(&r, dir.file("v")));
  char line[kLineLimit + 1];
  EXPECT_EQ(readLine(&r, line), 3);
  EXPECT_STREQ(line, "a,b");
  EXPECT_EQ(readLine(&r, line), 0);
  // The 600-byte line arrives as 255, 255 and 90 bytes, so one read stops at 255 and the next
  // resumes there.
  EXPECT_EQ(readLine(&r, line), 255);
  EXPECT_EQ(readLine(&r, line), 255);
  EXPECT_EQ(readLine(&r, line), 90);
  EXPECT_EQ(readLine(&r, line), 4);
  EXPECT_STREQ(line, "last");
  // -1 marks end of file, apart from 0, which is an empty line.
  EXPECT_EQ(readLine(&r, line), -1);
  closeReader(&r);
}

TEST(ValueReader, SeeksInsideAndOutsideTheWindow) {
  TempFolder dir;
  std::string bytes;
  for (int i = 0; i < 30000; ++i) bytes += std::to_string(i % 10);  // 30000 bytes... then more
  bytes += std::string(100000, 'z');
  writeFileBytes(dir.file("v"), bytes);
  BufferedReader r;
  ASSERT_TRUE(openReader(&r, dir.file("v")));
  char c;
  for (off_t at : {off_t{5}, off_t{3}, off_t{29999}, off_t{120000}, off_t{17}, off_t{65536}}) {
    ASSERT_TRUE(seekReader(&r, at));
    ASSERT_EQ(readBytes(&r, &c, 1), 1u);
    EXPECT_EQ(c, bytes[static_cast<size_t>(at)]) << at;
    EXPECT_EQ(readerTell(&r), at + 1);
  }
  EXPECT_FALSE(seekReader(&r, -1));
  // Seeking one past the end fails, but two bytes before the end works, and an 8-byte read there
  // returns only those 2.
  EXPECT_FALSE(seekReader(&r, static_cast<off_t>(bytes.size()) + 1));
  ASSERT_TRUE(seekReader(&r, static_cast<off_t>(bytes.size()) - 2));
  char two[8];
  EXPECT_EQ(readBytes(&r, two, 8), 2u);
  closeReader(&r);
  EXPECT_FALSE(openReader(&r, dir.file("missing")));
}

}  // namespace
}  // namespace candora
