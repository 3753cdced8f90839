/*
 * Tests the plug-in selection and line-setting dialog models over three built libraries copied
 * into a temporary program folder. Selection rows cover every bound library, option paths are
 * edited through a stub dialog host, and applying a selection rewrites the enabled names but not
 * the active list. Line-setting rows come only from active plug-ins, one per line, with colors
 * stored into the plug-in object at once and visibility only on apply.
 */
#include "plugin/host/plugin_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plugin/plugin_fixture.h"

namespace candora {
namespace {

namespace fs = std::filesystem;

// cloudline, sigmaenv and text bound; the last two enabled.
struct ThreePlugins {
  std::string program = testing::tempFolder("progdlg"), data = testing::tempFolder("datadlg");
  PluginHost host;
  ThreePlugins() {
    for (const char* name : {"cloudline.so", "sigmaenv.so", "text.so"})
      fs::copy_file(testing::binFolder() + "/" + name, program + "/" + name);
    std::ofstream(data + "/extdll.csv", std::ios::binary) << "text.so\r\nsigmaenv.so\r\n";
    discoverPlugins(&host, program, data, nullptr);
  }
  // Unloading in the destructor releases the libraries at the end of each test.
  ~ThreePlugins() { unloadPlugins(&host); }
};

class ChoosingHost final : public NamiDialogHost {
 public:
  // Cancels range dialogs, declines save-file requests and always picks the same file to open.
  int32_t rangeDialog(const char16_t*, const char16_t*, NamiRangeFields*) override { return kDialogCancel; }
  int32_t chooseFile(const char16_t*, char16_t*, int32_t) override { return 0; }
  int32_t chooseOpenFile(const char16_t*, char16_t* path, int32_t) override {
    std::u16string p = u"/data/codes.csv";
    std::copy(p.begin(), p.end() + 1, path);
    return 1;
  }
};

TEST(PluginDialogs, SelectionRowsAndOk) {
  ThreePlugins p;
  // Rows come in name order: cloudline, sigmaenv, text.
  std::vector<PluginSelectionRow> rows = selectionRows(&p.host);
  ASSERT_EQ(rows.size(), 3u) << "every bound library, enabled or not";
  EXPECT_EQ(rows[0].file, u"cloudline.so");
  EXPECT_FALSE(rows[0].checked);
  // Line names are joined with a space after each one.
  EXPECT_EQ(rows[0].lines, u"転換線 基準線 遅行線 先行1 先行2 ");
  EXPECT_FALSE(rows[0].hasOption);
  EXPECT_TRUE(rows[1].checked);
  EXPECT_EQ(rows[2].file, u"text.so");
  EXPECT_TRUE(rows[2].hasOption) << "an empty path is still an option";
  EXPECT_EQ(rows[2].option, u"");

  ChoosingHost owner;
  editRowOption(&rows[0], &owner);
  EXPECT_EQ(rows[0].option, u"");
  editRowOption(&rows[2], &owner);
  EXPECT_EQ(rows[2].option, u"/data/codes.csv");

  rows[0].checked = true;
  rows[2].checked = false;
  // enabledNames becomes the checked files in row order.
  applySelection(&p.host, rows);
  EXPECT_EQ(p.host.enabledNames, (std::vector<std::string>{"cloudline.so", "sigmaenv.so"}));
  EXPECT_EQ(p.host.active.size(), 2u) << "the new choice counts from the next start";
}

TEST(PluginDialogs, LineSettingRows) {
  ThreePlugins p;
  std::vector<LineSettingRow> rows = lineSettingRows(&p.host);
  ASSERT_EQ(rows.size(), 3u) << "two band lines, one text line";
  const LineSettingRow& sigma = rows[0];
  EXPECT_EQ(sigma.name, u"シグマ");
  // Colors show as lowercase hex components without zero padding.
  EXPECT_EQ(sigma.color, u"8c 8c 0");
  EXPECT_EQ(sigma.pane, u"蝋燭");
  EXPECT_EQ(sigma.dll, u"sigmaenv.so");
  EXPECT_EQ(sigma.version, u"1 0 1 2");
  EXPECT_EQ(sigma.maker, u"velvasoft");
  EXPECT_EQ(sigma.date, u"2008/02/02");
  EXPECT_TRUE(sigma.checked);
  EXPECT_EQ(rows[1].pane, u"指標2");
  EXPECT_EQ(rows[1].dll, sigma.dll);
  EXPECT_EQ(rows[1].version, sigma.version);
  EXPECT_EQ(rows[2].name, u"テキスト");
  EXPECT_EQ(rows[2].date, u"2009/07/25");

  // active[0] is sigmaenv, the first active plug-in by name, and rows[1] is its second line.
  setLineColor(&rows[1], namiRgb(0x12, 0xAB, 0xFF));
  EXPECT_EQ(rows[1].color, u"12 ab ff");
  EXPECT_EQ(p.host.active[0]->object->colors[1], namiRgb(0x12, 0xAB, 0xFF)) << "stored at once";
  rows[1].checked = false;
  // Visibility reaches the object only on apply, and freshly built rows read it back.
  applyLineVisibility(rows);
  EXPECT_EQ(p.host.active[0]->object->visible[1], 0);
  EXPECT_EQ(p.host.active[0]->object->visible[0], 1);
  EXPECT_EQ(lineSettingRows(&p.host)[1].checked, false);
}

}  // namespace
}  // namespace candora
