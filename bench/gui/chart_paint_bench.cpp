// One chart of 250 visible days with every built-in line, both indicator
// panes and the cloud-chart plug-in's lines, painted into a 1600x1000 image,
// against filling the same image once with QPainter; and scrolling one day
// (the visible range moved by one trading day, then the same painting).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench/ratio_reporter.h"
#include "chart/chart_paint.h"
#include "chart/qt_canvas.h"
#include "plugin/host/plugin_host.h"
#include "plugins/cloudline/cloudline.h"
#include "tests/chart/chart_fixture.h"

namespace candora::bench {
namespace {

constexpr int kWidth = 1600, kHeight = 1000;

struct Chart {
  Chart() {
    market.add(1301, 7);
    market.finish();
    cloud.alloc_results(market.store.stockCapacity, market.store.calendarDays, 10);
    cloud.calc_stock(&market.store.stocks[0], 0);
    entry.object = &cloud;
    entry.active = true;
    host.active.push_back(&entry);
    options.volume = options.indicator1 = options.indicator2 = kPaneOn;
    options.mv5 = options.mv25 = options.mv75 = 1;
    options.vmv5 = options.vmv25 = options.vmv75 = 1;
    options.psyco12 = options.rsi = options.oneDay = 1;
    source.store = &market.store;
    source.stockIndex = 0;
    source.options = &options;
    source.plugins = &host;
    // Bars of 6 pixels: about 250 days across 1,600 pixels.
    layout.barWidth = 6;
  }
  ~Chart() { cloud.free_results(); }

  // Two years of weekdays, so 250 visible days sit well inside the store.
  testing::ChartMarket market{{2023, 1, 2}, {2024, 12, 27}};
  CLOUDLINE_INDEX cloud{10};
  PluginEntry entry{};
  PluginHost host;
  ChartOptions options;
  ChartSource source;
  ChartLayout layout;
};

Chart& chart() {
  static Chart c;
  return c;
}

void paintOnce(Chart& c, QImage* image, StoreTime end) {
  image->fill(Qt::white);
  QPainter painter(image);
  QtCanvas canvas(&painter);
  prepareLayout(&c.layout, c.source, end, kWidth);
  paintChart(&canvas, &c.layout, c.source, kHeight, 0, 1);
}

void BM_FillImage(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
  }
}

void BM_PaintChart(benchmark::State& state) {
  Chart& c = chart();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) paintOnce(c, &image, c.market.store.lastDate);
  state.counters["visible_days"] = c.layout.visibleSlots;
}

void BM_ScrollOneDay(benchmark::State& state) {
  Chart& c = chart();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  paintOnce(c, &image, c.market.store.lastDate);
  const ScrollSetting start = scrollSetting(c.layout);
  int position = start.position;
  int step = -1;
  for (auto _ : state) {
    // Back and forth inside the range, a day at a time.
    if (position + step < 0 || position + step > start.maxPosition()) step = -step;
    position += step;
    scrollTo(&c.layout, position);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(&painter);
    paintChart(&canvas, &c.layout, c.source, kHeight, 0, 1);
  }
}

BENCHMARK(BM_FillImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintChart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollOneDay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace candora::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  candora::bench::RatioReporter reporter({
      {"BM_PaintChart/real_time", "BM_FillImage/real_time"},
      {"BM_ScrollOneDay/real_time", "BM_FillImage/real_time"},
      {"BM_ScrollOneDay/real_time", "BM_PaintChart/real_time"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
