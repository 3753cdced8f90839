// "lvw.csv": the widths of every kind's built-in columns across a restart,
// and damaged files that leave the defaults in place.
#include "lists/list_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/recording_ui.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"

namespace candora {
namespace {

using testing::TempFolder;

// Binary mode keeps the CR LF pairs that the checks below look for. If the file cannot be opened,
// the result is an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream truncates the file and writes it in binary, so LF-only cases reach the
// reader unchanged.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// These counts set how many widths each kind's line in the file holds.
TEST(ListLayoutTest, KindsHaveTheirColumnCountsAndKeys) {
  EXPECT_EQ(builtInColumnCount(kListAll), 18);
  EXPECT_EQ(builtInColumnCount(kListExtract), 18);
  EXPECT_EQ(builtInColumnCount(kListSeries), 17);
  EXPECT_EQ(builtInColumnCount(kListStatements), 12);
  EXPECT_EQ(builtInColumnCount(kListStatementDetail), 19);
  EXPECT_STREQ(listKindKey(kListSeries), "zikeiretu_list");
  EXPECT_STREQ(listKindKey(kListStatementDetail), "consolidate_own_list");
}

// A width of 0 is how a hidden column is stored. Writing and reading it back must give exactly the
// same widths.
TEST(ListLayoutTest, HiddenColumnStaysHiddenAfterARestart) {
  TempFolder dir;
  const std::string path = joinPath(dir.path(), kLayoutFile);
  ColumnLayouts l = defaultLayouts();
  l.widths[kListAll][3] = 0;
  l.widths[kListStatementDetail][18] = 123;
  ASSERT_TRUE(writeLayouts(path, l));
  const std::string text = fileText(path);
  // rfind at position 0 is a starts-with check. The file opens with the all list's key on its own
  // CR LF line, then its widths, with 0 in the fourth place.
  EXPECT_EQ(text.rfind("all_list\r\n48,128,72,0,", 0), 0u) << text;
  EXPECT_NE(text.find("consolidate_own_list\r\n"), std::string::npos);
  // A key outside the five kinds is never written.
  EXPECT_EQ(text.find("sim_list"), std::string::npos);
  // The detail list's line comes last: its nineteenth width, 123, ends the file.
  EXPECT_EQ(text.substr(text.size() - 6), ",123\r\n");
  ColumnLayouts back = defaultLayouts();
  ASSERT_TRUE(readLayouts(path, &back));
  EXPECT_EQ(back.widths, l.widths);
}

// Each damaged file still reads as a success, but no width may change: the bad line is dropped
// rather than half applied.
TEST(ListLayoutTest, DamagedLinesKeepTheDefaults) {
  TempFolder dir;
  const std::string path = joinPath(dir.path(), kLayoutFile);
  const ColumnLayouts defaults = defaultLayouts();
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"letters among the widths", "all_list\n10,abc,30\n"},
      {"a negative width", "all_list\n10,-20,30\n"},
      {"an empty widths line", "all_list\n\n"},
      {"a key without its widths", "all_list\n"},
      {"a line cut off without its end", "all_list\n10,20,30"},
      {"an overlong line", "all_list\n" + std::string(300, '1') + "\n"},
      {"an absurd width", "all_list\n99999999999,20\n"},
      {"widths without a key", "10,20,30\n"},
  };
  // Every case rewrites the same path and starts again from a fresh copy of the defaults, so any
  // change shows up.
  for (const auto& c : cases) {
    writeFile(path, c.text);
    ColumnLayouts l = defaults;
    EXPECT_TRUE(readLayouts(path, &l)) << c.name;
    EXPECT_EQ(l.widths, defaults.widths) << c.name;
  }
}

// A short line sets only its first columns. A line with extra values stops at the kind's count (14
// values, 12 columns). LF alone ends a line as well as CR LF.
TEST(ListLayoutTest, ShortAndLongWidthLinesAndLfEndsAreTaken) {
  TempFolder dir;
  const std::string path = joinPath(dir.path(), kLayoutFile);
  writeFile(path, "zikeiretu_list\n1,2\nconsolidate_list\r\n5,1,1,1,1,1,1,1,1,1,1,1,9,9\r\n");
  ColumnLayouts l = defaultLayouts();
  ASSERT_TRUE(readLayouts(path, &l));
  EXPECT_EQ(l.widths[kListSeries][0], 1);
  EXPECT_EQ(l.widths[kListSeries][1], 2);
  EXPECT_EQ(l.widths[kListSeries][2], defaultLayouts().widths[kListSeries][2]);
  // The size stays 12 even though the line gave 14 values.
  ASSERT_EQ(l.widths[kListStatements].size(), 12u);
  EXPECT_EQ(l.widths[kListStatements][0], 5);
  EXPECT_EQ(l.widths[kListStatements][11], 1);
  // A kind whose key is absent from the file keeps its defaults.
  EXPECT_EQ(l.widths[kListAll], defaultLayouts().widths[kListAll]);
}

// A missing file reports false and leaves the widths as they were.
TEST(ListLayoutTest, MissingFileLeavesTheDefaults) {
  TempFolder dir;
  ColumnLayouts l = defaultLayouts();
  EXPECT_FALSE(readLayouts(joinPath(dir.path(), kLayoutFile), &l));
  EXPECT_EQ(l.widths, defaultLayouts().widths);
}

}  // namespace
}  // namespace candora
