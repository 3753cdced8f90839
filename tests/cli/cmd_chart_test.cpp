// candora-cli chart: a stored stock painted with the saved chart options and
// the cloud-chart plug-in into a PNG and an SVG; usage and failure statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "store/store_writer.h"

namespace candora {
namespace {

using testing::readFileBytes;
using testing::RecordingMessages;
using testing::TempFolder;
using testing::writeFileBytes;

// Result of one chart run: the process exit code, or -1 when the process did not exit normally
// (for example when a signal ended it), and whatever the command wrote to standard error.
struct ChartRun {
  int status;
  std::string err;
};

// Runs candora-cli from CANDORA_BIN_DIR, or from the current directory when that variable is unset
// or empty, through the shell. data is single-quoted inside the command, but args is pasted in as
// it stands, so callers quote their own paths. Standard output is discarded, and standard error is
// read back before the temporary folder goes away.
ChartRun chartCli(const std::string& data, const std::string& args) {
  const char* bin = std::getenv("CANDORA_BIN_DIR");
  TempFolder tmp;
  const std::string cmd = std::string(bin && *bin ? bin : ".") + "/candora-cli --data '" + data + "' chart " + args +
                          " >/dev/null 2>'" + tmp.file("err") + "'";
  const int rc = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code, so WEXITSTATUS extracts the code that
  // the cases below compare.
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFileBytes(tmp.file("err"))};
}

class ChartCommand : public ::testing::Test {
 protected:
  // Builds weekday bars for 1301 and the index 998407 over 2008/01/01 to 2008/06/30 and writes
  // them as a binary store into dir. It then clears the in-memory copy, so each run has to read
  // the files.
  void SetUp() override {
    PriceStore store{};
    ASSERT_TRUE(testing::makeEmptyStore(&store, {2008, 1, 1}, {2008, 6, 30}, 2));
    testing::addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 1);
    testing::addWeekdayStock(&store, {998407, u"日経平均", u"指数"}, 3);
    RecordingMessages m;
    ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, store.firstDate, m), 0);
    clearStore(&store);
    // extdll.csv names the plug-in library that the chart run loads; lines end in CRLF, as in
    // chat_opt.csv.
    writeFileBytes(dir.file("extdll.csv"), "cloudline.so\r\n");
    // The volume pane and the 25-day average on.
    writeFileBytes(dir.file("chat_opt.csv"), "chat_rousoku_f,8\r\nchat_vol_f,8\r\nchat_tec_f,0\r\nchat_tec2_f,0\r\n"
                                             "explan_width,80\r\nchat_opt_mv5,0\r\nchat_opt_mv25,1\r\n");
  }
  // A fresh data folder for each test, passed as --data.
  TempFolder dir;
};

// Masks off alpha so that only the RGB part is compared. A blank white canvas counts 0.
int nonWhite(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) != 0xffffff;
  return n;
}

TEST_F(ChartCommand, WritesAPngAndAnSvg) {
  const ChartRun png = chartCli(dir.path(), "1301 --out '" + dir.file("c.png") + "' --width 700 --height 500");
  ASSERT_EQ(png.status, 0) << png.err;
  const QImage image(QString::fromStdString(dir.file("c.png")));
  ASSERT_EQ(image.size(), QSize(700, 500));
  // 10000 of the 700 × 500 = 350000 pixels is a loose floor that rules out an empty or nearly
  // blank image.
  EXPECT_GT(nonWhite(image), 10000);
  // Volume bars show, as the saved options say.
  int green = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) green += (image.pixel(x, y) & 0xffffff) == 0x00ff00;
  EXPECT_GT(green, 500);

  // An earlier date shows a different stretch.
  ASSERT_EQ(chartCli(dir.path(), "1301 --out '" + dir.file("d.png") + "' --width 700 --height 500 --date 2008/03/14").status, 0);
  // The two runs differ only in --date, so differing bytes show that the date moved the shown
  // stretch.
  EXPECT_NE(readFileBytes(dir.file("c.png")), readFileBytes(dir.file("d.png")));

  // No --width or --height is given here, so the viewBox shows the default size.
  const ChartRun svg = chartCli(dir.path(), "1301 --out '" + dir.file("c.svg") + "'");
  ASSERT_EQ(svg.status, 0) << svg.err;
  const std::string text = readFileBytes(dir.file("c.svg"));
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("viewBox=\"0 0 800 600\""), std::string::npos);  // the default size, in pixels
  EXPECT_GT(text.size(), 20000u);
}

TEST_F(ChartCommand, UsageAndFailures) {
  const struct {
    const char* args;
    int status;
  } cases[] = {
      {"", 2},
      {"1301", 2},                                  // no --out
      {"1301 --out x.jpg", 2},                      // neither png nor svg
      {"abc --out x.png", 2},
      {"1301 --out x.png --width 0", 2},
      {"1301 --out x.png --height", 2},
      {"1301 --out x.png --date 2008/02/30", 2},
      {"4444 --out x.png", 1},                      // not in the store
  };
  for (const auto& c : cases) {
    std::string args = c.args;
    // Replaces only the 'x' of the first "x." with dir.file("x"). For example, "1301 --out x.jpg"
    // becomes "1301 --out <dir>/x.jpg", so no run writes into the working directory. Args without
    // "x.", such as "", are left unchanged.
    const size_t at = args.find("x.");
    if (at != std::string::npos) args.replace(at, 1, dir.file("x"));
    EXPECT_EQ(chartCli(dir.path(), args).status, c.status) << c.args;
  }
  // This path is in dir, but SetUp wrote nothing there, so the command finds no store and returns
  // 1, not the usage status 2.
  EXPECT_EQ(chartCli(dir.file("empty"), "1301 --out '" + dir.file("y.png") + "'").status, 1);  // no store
}

}  // namespace
}  // namespace candora
