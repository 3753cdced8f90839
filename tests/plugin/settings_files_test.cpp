/*
 * Writes a CLOUDLINE_INDEX's conditions, column widths, visibility flags and colours to three CSV
 * files under the data folder's cloudline folder, checks their text, and reads them back into a
 * fresh object. cond.csv holds a "set,TITLE" line for each set, followed by one line per
 * condition. lvw.csv holds one line of five widths under each list kind's name. chat_opt.csv holds
 * a disp line of flags and a color line in decimal. Reading takes each whole, well-formed line and
 * leaves everything else at its default (width 64, first colour 35980, lines visible).
 */
#include "plugin/base/settings_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "plugin/plugin_fixture.h"
#include "plugins/cloudline/cloudline.h"

namespace candora {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsFiles, RoundTrip) {
  const std::u16string data = fromUtf8(testing::tempFolder("settings"));
  CLOUDLINE_INDEX a(kConditionSets);
  *a.condition(0, 0) = RangeRecord{1, 1, 0, -3.25, 0, 0};
  *a.condition(9, 4) = RangeRecord{1, 0, 1, 0, 12.5, 0};
  a.column_widths[2][5] = 120;
  a.visible[1] = 0;
  a.colors[4] = 0x123456;
  a.writeOptions(data.c_str());

  const std::string folder = toUtf8(data) + "/cloudline";
  const std::string cond = readFile(folder + "/cond.csv");
  // A condition line runs enabled, use_lower, lower, use_upper, upper, so RangeRecord{1, 1, 0,
  // -3.25, 0, 0} is written as 1,1,-3.25,0,0.00.
  EXPECT_EQ(cond.rfind("0,TITLE\r\n1,1,-3.25,0,0.00\r\n", 0), 0u) << cond;
  // column_widths[2][5] is the third width on the consolidate_own_list line, so the first index is
  // the column and the second is the list kind.
  EXPECT_NE(readFile(folder + "/lvw.csv").find("consolidate_own_list\r\n64,64,120,64,64\r\n"), std::string::npos);
  EXPECT_EQ(readFile(folder + "/chat_opt.csv"),
            "disp\r\n1,0,1,1,1\r\ncolor\r\n35980,5898429,16741293,14043681,1193046\r\n");

  CLOUDLINE_INDEX b(kConditionSets);
  EXPECT_EQ(b.readOptions(data.c_str()), 0);
  EXPECT_EQ(b.condition(0, 0)->enabled, 1);
  EXPECT_EQ(b.condition(0, 0)->use_lower, 1);
  EXPECT_EQ(b.condition(0, 0)->lower, -3.25);
  EXPECT_EQ(b.condition(9, 4)->use_upper, 1);
  EXPECT_EQ(b.condition(9, 4)->upper, 12.5);
  EXPECT_EQ(b.condition(5, 2)->enabled, 0);
  EXPECT_EQ(b.column_widths[2][5], 120);
  EXPECT_EQ(b.column_widths[2][4], 64);
  EXPECT_EQ(b.visible[1], 0);
  EXPECT_EQ(b.colors[4], 0x123456);
}

TEST(SettingsFiles, MissingFilesKeepDefaults) {
  const std::u16string data = fromUtf8(testing::tempFolder("nosettings"));
  CLOUDLINE_INDEX p(kConditionSets);
  EXPECT_EQ(p.readOptions(data.c_str()), 0);
  for (int c = 0; c < 5; ++c)
    for (int k = 0; k < kListKinds; ++k) EXPECT_EQ(p.column_widths[c][k], 64);
  EXPECT_EQ(p.colors[0], 35980);
  EXPECT_EQ(p.visible[3], 1);
}

// Files cut short or mangled: what they cannot say keeps its default, what
// they do say (in whole lines) is taken.
TEST(SettingsFiles, CutShortOrMalformedKeepDefaults) {
  const std::string data = testing::tempFolder("badsettings");
  const std::string folder = data + "/cloudline";
  ASSERT_TRUE(makeFolders(folder));
  writeFile(folder + "/cond.csv",
            "junk line before any title\n"
            "1,1,1,1,1\n"            // no set yet: ignored
            "0,TITLE\n"
            "1,0,2.00,1,9.00\n"      // line 0: taken (LF only is fine)
            "1,0,abc,1,9.00\n"       // line 1: malformed, stays off
            "1,1\n"                  // line 2: too few fields
            "1,0,3.00,0,4.00\r\n"    // line 3: taken (CR LF)
            "1,0,5.00,0,6.00\n"      // line 4
            "1,0,7.00,0,8.00\n"      // a sixth line: beyond line_count, skipped
            "77,TITLE\n"             // a set that does not exist
            "1,1,1.00,1,1.00\n"
            "2,TITLE\n" +
                std::string(200, '1') + "\n"  // longer than the 128-character buffer
            "1,0,1.00,1,1.00\n"      // set 2 line 1: the long line spent line 0
            "3,TITLE\n" +
                std::string("5") + std::string(1, '\0') + std::string(125, 'x') +
                "1,1,7.00,1,8.00\n"    // overlong with a NUL early on: one skipped line
            "1,1,5.00,1,6.0");       // cut off mid-line: not taken
  writeFile(folder + "/lvw.csv", "all_list\n10,20,30\nsim_list\n1,2,3,4,5\nzikeiretu_list\n9,9,9,9,9");
  writeFile(folder + "/chat_opt.csv", "disp\n0,0,0,0,0\ncolor\n1,2,3,4,99999999\n");

  // Set 3's overlong first line carries the record 1,1,7.00,1,8.00 as its tail, so that record is
  // dropped along with the cut-off line after it.
  CLOUDLINE_INDEX p(kConditionSets);
  p.readOptions(fromUtf8(data).c_str());
  EXPECT_EQ(p.condition(0, 0)->enabled, 1);
  EXPECT_EQ(p.condition(0, 0)->upper, 9);
  EXPECT_EQ(p.condition(0, 1)->enabled, 0);
  EXPECT_EQ(p.condition(0, 1)->upper, 0) << "a malformed record is not half taken";
  EXPECT_EQ(p.condition(0, 2)->enabled, 0);
  EXPECT_EQ(p.condition(0, 3)->lower, 3);
  EXPECT_EQ(p.condition(0, 4)->lower, 5);
  EXPECT_EQ(p.condition(2, 0)->enabled, 0);
  EXPECT_EQ(p.condition(2, 1)->enabled, 1);
  EXPECT_EQ(p.condition(3, 0)->enabled, 0);
  EXPECT_EQ(p.condition(3, 1)->enabled, 0) << "the tail of a line is never a line of its own";
  // all_list gives three widths and is refused. sim_list gives five, which go to list kind 2.
  // zikeiretu_list has no line end, so only sim_list's line is taken.
  EXPECT_EQ(p.column_widths[0][0], 64) << "three widths for five columns";
  EXPECT_EQ(p.column_widths[4][2], 5);
  EXPECT_EQ(p.column_widths[0][3], 64) << "the last line has no line end";
  // The disp line of zeros is taken, while the color line holding 99999999 is refused as a whole.
  EXPECT_EQ(p.visible[2], 0);
  EXPECT_EQ(p.colors[0], 35980) << "a colour beyond 24 bits spoils the line";
}

}  // namespace
}  // namespace candora
