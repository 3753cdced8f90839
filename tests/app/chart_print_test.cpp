// Printing every chart window on one page: the margin limits and checks,
// the margin dialog, the bands of the page, and a real print through the
// command onto a PDF printer.
#include "app/chart_print.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include "app/app_fixture.h"
#include "app/chart_session.h"
#include "app/chart_window.h"
#include "app/margin_dialog.h"
#include "common/recording_ui.h"

namespace candora::app {
namespace {

using candora::testing::RecordingMessages;

// An A4 page at 300 dpi whose printable area leaves 5 mm (59 pixels) left
// and top, 10 mm right and bottom.
PrinterFacts a4() {
  // 2480 x 3508 pixels is A4 at 300 dpi. The printable area is the page less 59 pixels at the left
  // and top and 118 at the right and bottom.
  PrinterFacts f;
  f.pageWidth = 2480;
  f.pageHeight = 3508;
  f.offsetX = 59;
  f.offsetY = 59;
  f.areaWidth = 2480 - 59 - 118;
  f.areaHeight = 3508 - 59 - 118;
  f.dpiX = f.dpiY = 300;
  return f;
}

// Limits are pixels x 25.4 / dpi, truncated: 2480 gives 209.97, so 209 mm, and the 59-pixel offset
// gives 4.99, so 4 mm. A margin below its least is too small, and a pair summing past the page
// (110 + 100 > 209) is too wide. The width pair is judged before the height pair.
TEST(ChartPrintMargins, LeastMarginsAndTheChecksInTheirOrder) {
  const MarginLimits m = marginLimits(a4());
  EXPECT_EQ(m.pageWidth, 209);  // truncated millimetres
  EXPECT_EQ(m.pageHeight, 297);
  EXPECT_EQ(m.least[kMarginLeft], 4);
  EXPECT_EQ(m.least[kMarginTop], 4);
  EXPECT_EQ(m.least[kMarginRight], 9);
  EXPECT_EQ(m.least[kMarginBottom], 9);
  const std::u16string small = u"余白が少なすぎます。", wide = u"余白が広すぎます。";
  struct Case {
    int margins[4];  // left, top, right, bottom
    std::u16string message;
  } const cases[] = {
      {{25, 25, 25, 25}, u""},
      {{4, 4, 9, 9}, u""},           // exactly the least margins
      {{3, 25, 25, 25}, small},      // 1 mm below the least left margin
      {{25, 25, 8, 25}, small},
      {{110, 25, 100, 25}, wide},    // left and right together wider than the page
      {{25, 3, 25, 25}, small},
      {{25, 150, 25, 150}, wide},
      {{3, 150, 25, 150}, small},    // the width is checked before the height
  };
  for (const Case& c : cases) EXPECT_EQ(checkMargins(m, c.margins), c.message) << c.margins[0] << "," << c.margins[1];
}

// Default margins of 25 mm become 25 x 300 / 25.4 = 295.3, so 295 pixels, leaving 2480 - 590 =
// 1890 by 2918. printBands splits that height evenly: each band is 2918 / 3 = 972 pixels high,
// spans the full printable width and is stacked down from the top margin.
TEST(ChartPrintMargins, SettingsTurnIntoPrinterPixelsAndBands) {
  PrintSettings s;
  convertPrintSettings(&s, a4());
  EXPECT_EQ(s.marginPixels[kMarginLeft], 295);  // 25 x 300 / 25.4
  EXPECT_EQ(s.printableWidth, 2480 - 2 * 295);
  EXPECT_EQ(s.printableHeight, 3508 - 2 * 295);
  EXPECT_EQ(s.fontPixels, 35);
  EXPECT_EQ(s.linePixels, 2);
  EXPECT_EQ(s.dayPixels, 47);
  const std::vector<QRect> bands = printBands(s, 3);
  ASSERT_EQ(bands.size(), 3u);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(bands[k], QRect(295, 295 + k * (2918 / 3), 1890, 2918 / 3)) << k;
}

// The labels show truncated millimetres of the page and of the printable area (2303 pixels give
// 194). Each bad entry is refused with its own message, and the dialog stays unaccepted.
// PrintSettings is left as it was, with printableWidth still 0. Each field is restored afterwards,
// so every case has only one fault.
TEST(MarginDialog, RefusesBadMarginsAndStaysOpenThenStoresThePixels) {
  candora::testing::testApp();
  PrintSettings s;
  RecordingMessages messages;
  MarginDialog d(&s, a4(), &messages);
  EXPECT_EQ(d.objectName(), "MARGIN_SET_DLG");
  EXPECT_EQ(d.windowTitle(), "余白設定");
  QStringList labels;
  for (QLabel* l : d.findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("用紙サイズ\u3000 209 * 297")));
  EXPECT_TRUE(labels.contains(QStringLiteral("最大印刷領域 194 * 282")));
  EXPECT_EQ(d.findChild<QLabel*>("least2801")->text(), QStringLiteral("9\uFF5E"));
  auto* left = d.findChild<QLineEdit*>("2800");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->text(), "25");
  EXPECT_EQ(d.findChild<QLineEdit*>("3006")->text(), "3.0");

  struct Bad {
    const char* field;
    const char* text;
    std::u16string message;
  } const bad[] = {{"2800", "3", u"余白が少なすぎます。"},
                   {"2803", "300", u"余白が広すぎます。"},
                   {"2802", "abc", u"余白の値が不正です。"},
                   {"3007", "0", u"文字サイズ、線幅、日幅の値が不正です。"}};
  for (const Bad& b : bad) {
    auto* e = d.findChild<QLineEdit*>(b.field);
    const QString keep = e->text();
    e->setText(QString::fromUtf8(b.text));
    messages.shown.clear();
    d.accept();
    ASSERT_EQ(messages.shown.size(), 1u) << b.field;
    EXPECT_EQ(messages.shown[0].text, b.message);
    EXPECT_EQ(messages.shown[0].caption, u"エラー");
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(s.margins[kMarginLeft], 25);
    EXPECT_EQ(s.printableWidth, 0);  // nothing taken yet
    e->setText(keep);
  }
  // A 10 mm left margin gives 118 pixels, and the 2.0 entered in 3007 gives 23 day pixels (23.6
  // truncated).
  left->setText(QStringLiteral("10"));
  d.findChild<QLineEdit*>("3007")->setText(QStringLiteral("2.0"));
  messages.shown.clear();
  d.accept();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(s.margins[kMarginLeft], 10);
  EXPECT_EQ(s.marginPixels[kMarginLeft], 118);
  EXPECT_EQ(s.dayPixels, 23);
}

// askPrinter skips the print dialog and sends output to a 300-dpi A4 PDF with 5 mm left and top
// margins and 10 mm right and bottom margins. askMargins skips the margin dialog, keeps the
// printer facts for the test to check and converts the default settings.
class ChartPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    candora::testing::testApp();
    candora::testing::loadChartSession(&session);
    pdf = QString::fromStdString(folder.file("page.pdf"));
    printHooks().askPrinter = [this](QPrinter* p) {
      p->setOutputFormat(QPrinter::PdfFormat);
      p->setOutputFileName(pdf);
      p->setResolution(300);
      p->setPageSize(QPageSize(QPageSize::A4));
      p->setPageMargins(QMarginsF(5, 5, 10, 10), QPageLayout::Millimeter);
      return true;
    };
    printHooks().askMargins = [this](PrintSettings* s, const PrinterFacts& f) {
      facts = f;
      convertPrintSettings(s, f);
      return true;
    };
  }
  // Windows are dropped first; they were built on the session whose store is cleared last.
  void TearDown() override {
    windows.clear();
    printHooks() = PrintHooks();
    printSettings() = PrintSettings();
    clearStore(&session.store);
  }
  // Opens chart windows; those marked true show the current stock.
  void open(std::initializer_list<bool> showing) {
    for (bool show : showing) {
      windows.push_back(std::make_unique<ChartWindow>(&session));
      if (show) windows.back()->sessionChanged();
    }
  }
  // Counts page objects; the [^s] keeps the /Pages tree node out of the count.
  int pdfPages() const {
    const QString text = QString::fromLatin1(QByteArray::fromStdString(candora::testing::readFileBytes(pdf.toStdString())));
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
  }

  Session session;
  candora::testing::TempFolder folder;
  QString pdf;
  PrinterFacts facts;
  std::vector<std::unique_ptr<ChartWindow>> windows;
};

TEST_F(ChartPrintTest, ThreeChartWindowsPrintInThirdsOfOnePage) {
  open({true, true, true});
  RecordingMessages messages;
  const std::vector<QRect> printed = printCharts(&session, &messages, nullptr);
  EXPECT_EQ(pdfPages(), 1);
  EXPECT_EQ(facts.dpiY, 300);
  // A 5 mm margin is 59.06 pixels at 300 dpi, so the printer's offset is allowed one pixel either
  // way.
  EXPECT_NEAR(facts.offsetX, 59, 1);  // the 5 mm margin of the page layout
  const PrintSettings& s = printSettings();
  ASSERT_EQ(printed.size(), 3u);
  const int third = s.printableHeight / 3;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(printed[k], QRect(295, 295 + k * third, s.printableWidth, third)) << k;
  EXPECT_TRUE(messages.shown.empty());
}

// A window with no stock yields no rectangle but keeps its band, so the two printed rectangles are
// bands 0 and 2. The second half repaints onto a 120-dpi image. There, convertPrintSettings
// recomputes the pixels from the millimetres kept in the copy, and every non-white pixel counts as
// ink.
TEST_F(ChartPrintTest, AWindowWithoutAStockKeepsItsBandEmpty) {
  open({true, false, true});
  RecordingMessages messages;
  const std::vector<QRect> printed = printCharts(&session, &messages, nullptr);
  const PrintSettings& s = printSettings();
  const std::vector<QRect> bands = printBands(s, 3);
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], bands[0]);
  EXPECT_EQ(printed[1], bands[2]);

  // The same page on an image: ink in the printed bands, none in the empty one.
  PrintSettings small = s;
  PrinterFacts f{};
  f.pageWidth = 1000;
  f.pageHeight = 1400;
  f.areaWidth = 1000;
  f.areaHeight = 1400;
  f.dpiX = f.dpiY = 120;
  convertPrintSettings(&small, f);
  QImage page(f.pageWidth, f.pageHeight, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  std::vector<ChartView*> views;
  for (auto& w : windows) views.push_back(w->view());
  paintChartPage(&painter, small, session, views);
  painter.end();
  auto ink = [&](const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += page.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  };
  const std::vector<QRect> smallBands = printBands(small, 3);
  EXPECT_GT(ink(smallBands[0]), 1000);
  EXPECT_EQ(ink(smallBands[1]), 0);
  EXPECT_GT(ink(smallBands[2]), 1000);
  EXPECT_EQ(ink(QRect(0, 0, f.pageWidth, smallBands[0].top())), 0);  // the top margin stays blank
  page.save(QString::fromStdString(folder.file("page.png")));
}

// A cancelled printer question returns nothing. With no current stock the printer is not even
// asked, so the stock is checked before the dialog, unlike export, which asks for the size first.
TEST_F(ChartPrintTest, NoCurrentStockOrACancelledDialogPrintsNothing) {
  open({true});
  RecordingMessages messages;
  int asked = 0;
  // The comma expression counts the call and then answers false, as a cancelled dialog would.
  printHooks().askPrinter = [&](QPrinter*) { return ++asked, false; };
  EXPECT_TRUE(printCharts(&session, &messages, nullptr).empty());
  EXPECT_EQ(asked, 1);
  session.currentStock = -1;
  EXPECT_TRUE(printCharts(&session, &messages, nullptr).empty());
  EXPECT_EQ(asked, 1);  // not even asked
}

}  // namespace
}  // namespace candora::app
