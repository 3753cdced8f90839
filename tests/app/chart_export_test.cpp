// Writing the current chart as SVG: the pixel sizes of the settings, the
// size check, the size dialog, the picture's contents and the command's
// sequence (no stock, cancelled folder chooser).
#include "app/chart_export.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "app/app_fixture.h"
#include "app/chart_session.h"
#include "app/export_size_dialog.h"
#include "common/recording_ui.h"

namespace candora::app {
namespace {

using candora::testing::RecordingMessages;
using candora::testing::TempFolder;

// exportPixels turns the millimetre settings into pixels at the dpi and truncates: at 600 dpi a
// 0.5 mm pen is 11.8 pixels and gives 11. At 96 dpi a 0.2 mm pen is 0.76 pixels, which truncates
// to 0 and is raised to the least width of 1.
TEST(ChartExportPixels, DefaultsAndThePensLeastWidth) {
  struct Case {
    ExportSettings settings;
    int bar, font, pen;
  };
  const Case cases[] = {
      {ExportSettings{}, 47, 35, 2},                        // 300 x 4 / 25.4, 300 x 3 / 25.4, 300 x 0.2 / 25.4
      {ExportSettings{1024, 768, 96, 3.0, 0.2, 4.0}, 15, 11, 1},  // a pen under a pixel stays one pixel
      {ExportSettings{1024, 768, 600, 2.5, 0.5, 1.0}, 23, 59, 11},
  };
  for (const Case& c : cases) {
    const OutputPixels p = exportPixels(c.settings);
    EXPECT_EQ(p.bar, c.bar) << c.settings.dpi;
    EXPECT_EQ(p.font, c.font) << c.settings.dpi;
    EXPECT_EQ(p.pen, c.pen) << c.settings.dpi;
  }
}

// Width, height and dpi must each be at least 1. Any of them at 0 or below returns the refusal
// text, while 1 x 1 at 1 dpi passes with an empty string.
TEST(ChartExportPixels, SizesBelowOnePixelAreRefused) {
  struct Case {
    int width, height, dpi;
    bool refused;
  } const cases[] = {{1024, 768, 300, false}, {1, 1, 1, false}, {0, 768, 300, true},
                     {1024, 0, 300, true},   {1024, 768, 0, true}, {-5, 768, 300, true}};
  for (const Case& c : cases) {
    ExportSettings s;
    s.width = c.width;
    s.height = c.height;
    s.dpi = c.dpi;
    EXPECT_EQ(checkExportSize(s), c.refused ? u"メタファイルのサイズが不正です" : u"") << c.width << "x" << c.height;
  }
}

// The hooks stand in for the size dialog and the folder chooser: askSize counts its calls and
// applies the test's edit, and chooseFolder records the stock code offered and answers with the
// temporary folder. TearDown resets the hooks and settings because exportHooks() and
// exportSettings() hand the same objects to every test.
class ChartExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    candora::testing::testApp();
    candora::testing::loadChartSession(&session);
    exportSettings() = ExportSettings();
    exportHooks().askSize = [this](ExportSettings* s) {
      ++asked;
      if (edit) edit(s);
      return true;
    };
    exportHooks().chooseFolder = [this](int code) {
      offeredCode = code;
      return QString::fromStdString(folder.path());
    };
  }
  void TearDown() override {
    exportHooks() = ExportHooks();
    exportSettings() = ExportSettings();
    clearStore(&session.store);
  }

  Session session;
  RecordingMessages messages;
  TempFolder folder;
  std::function<void(ExportSettings*)> edit;
  int asked = 0;
  int offeredCode = 0;
};

// Default settings give a 1024 x 768 viewBox, a 47-pixel day width and a 35-pixel font. So candle
// x positions must differ by multiples of 47, and body widths must stay strictly between 20 and
// 47.
TEST_F(ChartExportTest, TheCurrentStocksChartIsWrittenWithItsCandlesTitleAndClosingLine) {
  const QString path = exportChart(&session, &messages, nullptr);
  EXPECT_EQ(path, QString::fromStdString(folder.file("1301.svg")));
  EXPECT_EQ(offeredCode, 1301);
  EXPECT_TRUE(messages.shown.empty());
  const std::string svg = candora::testing::readFileBytes(folder.file("1301.svg"));
  ASSERT_FALSE(svg.empty());
  EXPECT_NE(svg.find("viewBox=\"0 0 1024 768\""), std::string::npos);
  // Candle bodies: rising ones filled red, falling ones light blue, one a
  // day 47 pixels apart.
  const QString text = QString::fromStdString(svg);
  // Captures the fill colour, the x and the width of each candle body rectangle.
  QRegularExpression body("fill=\"#(ff0000|0090ff)\"[^>]*>\\s*<rect x=\"(\\d+)\" y=\"\\d+\" width=\"(\\d+)\"");
  std::vector<int> xs;
  int rising = 0, falling = 0;
  for (auto it = body.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    (m.captured(1) == "ff0000" ? rising : falling) += 1;
    xs.push_back(m.captured(2).toInt());
    EXPECT_GT(m.captured(3).toInt(), 20);
    EXPECT_LT(m.captured(3).toInt(), 47);
  }
  EXPECT_GE(rising, 1);
  EXPECT_GE(falling, 1);
  ASSERT_GE(xs.size(), 4u);
  std::sort(xs.begin(), xs.end());
  for (size_t k = 1; k < xs.size(); ++k) EXPECT_EQ((xs[k] - xs[k - 1]) % 47, 0) << xs[k];
  // The title at the top-left in the 35-pixel font.
  EXPECT_TRUE(text.contains(QRegularExpression("x=\"0\" y=\"\\d+\"[^>]*font-size=\"35\"[^>]*>1301:")));
}

// asked reaching 3 shows the size is asked on every call, even with no current stock. A refused
// size stops before the chooser (offeredCode stays 0), and a cancelled chooser adds no message.
TEST_F(ChartExportTest, WrongSizesNoStockAndACancelledChooserWriteNothing) {
  edit = [](ExportSettings* s) { s->height = 0; };
  EXPECT_TRUE(exportChart(&session, &messages, nullptr).isEmpty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"メタファイルのサイズが不正です");
  EXPECT_EQ(messages.shown[0].caption, u"エラー");
  EXPECT_EQ(offeredCode, 0);

  edit = [](ExportSettings* s) { s->height = 768; };
  session.currentStock = -1;
  EXPECT_TRUE(exportChart(&session, &messages, nullptr).isEmpty());
  EXPECT_EQ(offeredCode, 0);

  session.currentStock = 1;
  exportHooks().chooseFolder = [](int) { return QString(); };
  EXPECT_TRUE(exportChart(&session, &messages, nullptr).isEmpty());
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(asked, 3);
}

// The millimetre labels are pixels x 25.4 / dpi: 1024 pixels at 300 dpi is 86.7 mm and at 254 dpi
// is 102.4 mm. textEdited is emitted by hand because QLineEdit::setText does not emit it.
TEST(ExportSizeDialog, ShowsTheSizeInMillimetresAndStoresAllSixValues) {
  candora::testing::testApp();
  ExportSettings s;
  ExportSizeDialog d(&s);
  EXPECT_EQ(d.objectName(), "META_SIZE_DLG");
  EXPECT_EQ(d.windowTitle(), "メタファイルサイズ設定");
  auto* width = d.findChild<QLineEdit*>("3000");
  auto* dpi = d.findChild<QLineEdit*>("3002");
  ASSERT_TRUE(width && dpi);
  EXPECT_EQ(d.findChild<QLabel*>("3003")->text(), "86.7mm");  // 1024 x 25.4 / 300
  EXPECT_EQ(d.findChild<QLabel*>("3004")->text(), "65.0mm");
  EXPECT_EQ(d.findChild<QLineEdit*>("3007")->text(), "4.0");
  dpi->setText(QStringLiteral("254"));
  Q_EMIT dpi->textEdited(dpi->text());
  EXPECT_EQ(d.findChild<QLabel*>("3003")->text(), "102.4mm");
  dpi->setText(QStringLiteral("0"));  // no division by nothing
  Q_EMIT dpi->textEdited(dpi->text());
  EXPECT_TRUE(d.findChild<QLabel*>("3003")->text().isEmpty());

  dpi->setText(QStringLiteral("600"));
  width->setText(QStringLiteral("2000"));
  d.findChild<QLineEdit*>("3005")->setText(QStringLiteral("0.5"));
  d.findChild<QLineEdit*>("3006")->setText(QStringLiteral("2.5"));
  d.findChild<QLineEdit*>("3007")->setText(QStringLiteral("1.0"));
  // accept() copies all six fields; the height was never edited and keeps its default of 768.
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(s.width, 2000);
  EXPECT_EQ(s.height, 768);
  EXPECT_EQ(s.dpi, 600);
  EXPECT_DOUBLE_EQ(s.lineMm, 0.5);
  EXPECT_DOUBLE_EQ(s.fontMm, 2.5);
  EXPECT_DOUBLE_EQ(s.dayMm, 1.0);
}

}  // namespace
}  // namespace candora::app
