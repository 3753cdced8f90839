// The chart painted into an image and an SVG with the cloud-chart plug-in's
// lines: the pixels carry candles, the cloud and the spans in the lead area.
#include "chart/chart_render.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>

#include "chart/chart_fixture.h"
#include "common/recording_ui.h"
#include "plugin/host/plugin_host.h"
#include "plugins/cloudline/cloudline.h"

namespace candora {
namespace {

using testing::at;

// Builds one QGuiApplication on first call and keeps it for the whole process; each SetUp calls it
// so image painting has a GUI application, and argc/argv are static because Qt requires them to
// stay valid while the application lives.
QGuiApplication* guiApp() {
  static int argc = 1;
  static char name[] = "test_chart";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  return app;
}

// Counts pixels whose RGB matches the colour with alpha masked off, from column fromX to the right
// edge over the full height; a fromX past the last bar limits the count to the lead area.
int countColor(const QImage& image, QRgb color, int fromX = 0) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = fromX; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) == (color & 0xffffff);
  return n;
}

class ChartRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApp();
    ASSERT_TRUE(market.ok());
    market.add(1301, 7);
    market.finish();
    // Results must be allocated before calc_stock fills them for stock 0; TearDown frees them
    // after each test.
    ASSERT_TRUE(cloud.alloc_results(market.store.stockCapacity, market.store.calendarDays, 10));
    cloud.calc_stock(&market.store.stocks[0], 0);
    entry.object = &cloud;
    entry.active = true;
    entry.firstLine = 0;
    host.active.push_back(&entry);
    // All three lower panes and one line in each are switched on so their colours can be found in
    // the pixels.
    options.volume = options.indicator1 = options.indicator2 = kPaneOn;
    options.mv25 = options.vmv5 = options.psyco12 = options.rsi = options.oneDay = 1;
    source.store = &market.store;
    source.stockIndex = 0;
    source.options = &options;
    source.plugins = &host;
  }
  void TearDown() override { cloud.free_results(); }

  testing::ChartMarket market{{2024, 1, 1}, {2024, 9, 30}, {{2024, 1, 3}, {2024, 5, 6}}};
  CLOUDLINE_INDEX cloud{10};
  PluginEntry entry{};
  PluginHost host;
  ChartOptions options;
  ChartSource source;
};

TEST_F(ChartRenderTest, ImageShowsCandlesCloudAndLeadArea) {
  const QImage image = renderChartImage(source, market.store.lastDate, 900, 640);
  ASSERT_EQ(image.size(), QSize(900, 640));
  image.save(QString::fromStdString(testing::TempFolder().file("chart.png")));
  if (const char* keep = std::getenv("CANDORA_KEEP_CHART_PNG")) image.save(QString::fromUtf8(keep));

  // The thresholds are lower bounds only: they show each element was painted without fixing its
  // exact size.
  EXPECT_GT(countColor(image, qRgb(255, 0, 0)), 200);    // rising bodies and the 25-day line
  EXPECT_GT(countColor(image, qRgb(0, 144, 255)), 200);  // falling bodies
  EXPECT_GT(countColor(image, qRgb(0, 255, 0)), 500);    // volume bars
  EXPECT_GT(countColor(image, qRgb(0, 127, 127)), 50);   // psychological line
  // The leading spans reach past the last bar into the lead area.
  ChartLayout layout;
  prepareLayout(&layout, source, market.store.lastDate, 900);
  // The cloud plug-in's leading spans make the layout reserve kCloudShift days after the last bar.
  EXPECT_EQ(layout.leadDays, kCloudShift);
  const int lastX = seriesX(layout, layout.lastSeries);
  int spans = 0;
  for (int line : {3, 4}) {
    // The plug-in stores red in the lowest byte, green in the next and blue in bits 16–23, so the
    // bytes are unpacked into QColor's red, green and blue order.
    const QColor c = QColor(cloud.colors[line] & 0xff, (cloud.colors[line] >> 8) & 0xff, (cloud.colors[line] >> 16) & 0xff);
    // Starting 8 pixels right of the last bar's x keeps that bar's own pixels out of the count.
    spans += countColor(image, c.rgb(), lastX + 8);
  }
  EXPECT_GT(spans, 40);
}

TEST_F(ChartRenderTest, FilesByTheirEnding) {
  testing::TempFolder dir;
  // The written format follows the file ending: .svg gives SVG text, an upper-case .PNG still
  // gives a PNG, .jpg is refused without leaving a file, and a missing folder fails.
  ASSERT_TRUE(writeChartFile(source, market.store.lastDate, 640, 480, dir.file("c.svg")));
  const std::string svg = testing::readFileBytes(dir.file("c.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 640 480\""), std::string::npos);
  EXPECT_GT(svg.size(), 20000u);  // every candle, line and label

  ASSERT_TRUE(writeChartFile(source, market.store.lastDate, 640, 480, dir.file("c.PNG")));
  QImage png(QString::fromStdString(dir.file("c.PNG")));
  EXPECT_EQ(png.size(), QSize(640, 480));
  EXPECT_FALSE(writeChartFile(source, market.store.lastDate, 640, 480, dir.file("c.jpg")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("c.jpg"))));
  EXPECT_FALSE(writeChartFile(source, market.store.lastDate, 640, 480, dir.file("no/folder/c.png")));
}

}  // namespace
}  // namespace candora
