// The pointer over a chart window: the status text and readouts of the day
// under it, cleared once off the days and when the pointer leaves, and the
// cross-hair drawn over the chart without repainting the chart (which would
// put the visible dates back into the status bar).
#include "app/chart_pointer.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>

#include "app/app_fixture.h"
#include "app/chart_area.h"
#include "app/chart_readout.h"
#include "app/chart_session.h"
#include "app/chart_window.h"

namespace candora::app {
namespace {

class ChartPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    candora::testing::testApp();
    candora::testing::loadChartSession(&session);
    window = std::make_unique<ChartWindow>(&session);
    window->resize(900, 500);
    window->show();
    window->sessionChanged();
    settle();
  }
  void TearDown() override {
    window.reset();
    clearStore(&session.store);
    chartOptions() = ChartOptions();
  }
  static void settle() {
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
  }
  void move(int x, int y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), window->area()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->area(), &e);
  }
  int seriesOf(int m, int d) const {
    const StockRecord& s = session.store.stocks[0];
    for (int i = 0; i < s.aligned_count; ++i)
      if (s.aligned_days[i]->month == m && s.aligned_days[i]->day == d) return i;
    return -1;
  }
  const ChartLayout& layout() { return window->view()->layout; }
  QString status() const { return window->statusBar()->currentMessage(); }
  // Dark pixels on the candle readout's first line, the date line.
  int dateInk() const {
    ChartReadout* r = window->readout(kPaneCandle);
    const QImage img = r->grab().toImage();
    const QRect line = r->contentsRect();
    int n = 0;
    for (int y = line.top(); y < line.top() + 10; ++y)
      for (int x = line.left(); x < line.right(); ++x) n += qGray(img.pixel(x, y)) < 100;
    return n;
  }

  Session session;
  std::unique_ptr<ChartWindow> window;
};

TEST_F(ChartPointerTest, AMoveOverADayShowsItUntilThePointerLeavesTheDays) {
  const int i = seriesOf(6, 19);
  ASSERT_GE(i, layout().firstSeries);
  const int y = layout().panes[kPaneCandle].bottom / 2;
  int messages = 0;
  QObject::connect(window->statusBar(), &QStatusBar::messageChanged, [&messages] { ++messages; });
  move(seriesX(layout(), i), y);
  EXPECT_TRUE(status().startsWith(QStringLiteral("2024/6/19 蝋燭 "))) << status().toStdString();
  EXPECT_EQ(window->view()->readoutIndex, i);
  EXPECT_GT(dateInk(), 20);
  // The paint that follows draws the cross-hair only: the status text stays.
  settle();
  EXPECT_TRUE(status().startsWith(QStringLiteral("2024/6/19 ")));
  EXPECT_TRUE(window->view()->crossDrawn);

  // Onto the left margin: cleared once; more moves there change nothing.
  messages = 0;
  move(layout().plotLeft - 4, y);
  move(layout().plotLeft - 8, y);
  settle();
  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(status().isEmpty());
  EXPECT_EQ(window->view()->readoutIndex, -1);
  EXPECT_EQ(window->view()->lastSlot, -1);
  EXPECT_EQ(dateInk(), 0);  // no day, no date: the bare names stay below
  EXPECT_TRUE(window->view()->crossDrawn);  // the cross-hair goes anywhere in the area

  // Back over a day, then out of the area: cleared, and the cross-hair goes.
  move(seriesX(layout(), i - 1), y);
  EXPECT_EQ(window->view()->readoutIndex, i - 1);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(window->area(), &leave);
  EXPECT_TRUE(status().isEmpty());
  EXPECT_EQ(window->view()->readoutIndex, -1);
  EXPECT_FALSE(window->view()->crossDrawn);
}

TEST_F(ChartPointerTest, TheCrossHairFollowsThePointerAndARepaintRemovesIt) {
  QScreen* screen = QGuiApplication::primaryScreen();
  auto shot = [&] {
    settle();
    const QPoint at = window->area()->mapTo(window.get(), QPoint(0, 0));
    return screen->grabWindow(window->winId(), at.x(), at.y(), window->area()->width(), window->area()->height())
        .toImage();
  };
  const int x1 = layout().plotLeft + 101, x2 = layout().plotLeft + 203, y = 40;
  const int height = window->area()->clientHeight();
  auto darkRun = [&](const QImage& img, int x) {  // dark pixels down column x, off the horizontal line
    int n = 0;
    for (int row = 0; row < height; ++row) n += std::abs(row - y) > 1 && qGray(img.pixel(x, row)) < 60;
    return n;
  };
  const QImage before = shot();
  ASSERT_FALSE(before.isNull());
  move(x1, y);
  const QImage first = shot();
  const int column = height * 9 / 10;  // readouts may cover a little of it
  EXPECT_GT(darkRun(first, x1), column);
  move(x2, y);
  const QImage second = shot();
  second.save(QStringLiteral("/tmp/print_cross.png"));
  EXPECT_GT(darkRun(second, x2), column);
  EXPECT_EQ(darkRun(second, x1), darkRun(before, x1));  // the old one is gone
  // A repaint of the chart takes the cross-hair away; the next move draws one.
  window->area()->repaintChart();
  const QImage repainted = shot();
  EXPECT_FALSE(window->view()->crossDrawn);
  EXPECT_EQ(darkRun(repainted, x2), darkRun(before, x2));
  EXPECT_TRUE(window->statusBar()->currentMessage().contains(QChar(0xFF5E)));  // the visible dates again
}

}  // namespace
}  // namespace candora::app
