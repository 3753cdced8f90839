// The chart window as a user meets it: its parts and their names, the
// current stock on the displayed date with title and status texts, keys and
// wheel, the options popup, the frame's option commands for every chart,
// the active chart and chat_opt.csv written at close.
#include "app/chart_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include "app/app_fixture.h"
#include "app/chart_area.h"
#include "app/chart_readout.h"
#include "app/main_frame.h"
#include "chart/chart_fixture.h"
#include "common/recording_ui.h"
#include "session/session.h"

namespace candora::app {
namespace {

using candora::testing::at;

// Each test gets a loaded two-stock market spanning the first half of 2024 with one holiday on
// 2024/1/3, where stock 1301 at index 0 is current and 2024/6/28 is displayed, and it starts with
// default chart options.
class ChartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    candora::testing::testApp();
    // chartOptions() is one shared global read by every chart window, so it is reset here and
    // again in TearDown to keep one test's toggles out of the next.
    chartOptions() = ChartOptions();
    candora::testing::ChartMarket market({2024, 1, 1}, {2024, 6, 30}, {{2024, 1, 3}});
    // A fatal failure inside SetUp makes gtest skip the test body, so no test runs against a
    // half-built market.
    ASSERT_TRUE(market.ok());
    market.add(1301, 1);
    market.add(7203, 2);
    market.finish();
    session.store = market.store;
    market.store = PriceStore{};  // the session owns it now
    session.loaded = true;
    session.currentStock = 0;
    session.displayDate = at(2024, 6, 28);
  }
  void TearDown() override {
    // The session's store is released here, after the test body has destroyed its windows.
    clearStore(&session.store);
    chartOptions() = ChartOptions();
  }
  // sendEvent delivers the key synchronously, so the view has already moved when the helper
  // returns and no event loop is needed.
  static void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, m);
    QApplication::sendEvent(w, &e);
  }
  // The wheel is placed at (10, 10) inside the widget with only a vertical angle delta, where 120
  // is one notch: a negative delta is expected to move a day forward and a positive one a day
  // back.
  static void wheel(QWidget* w, int delta) {
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  }
  Session session;
};

TEST_F(ChartWindowTest, PartsAndReadoutPlaces) {
  auto first = std::make_unique<ChartWindow>(&session);
  EXPECT_EQ(first->objectName(), "mychild2");
  EXPECT_EQ(first->windowTitle(), "チャート");
  ASSERT_NE(first->findChild<ChartArea*>("chat_child"), nullptr);
  const char* names[] = {"rousoku_explan", "vol_explan", "psyco_explan", "div_explan"};
  // All four readouts sit in the chart area at its left edge with the same fixed width, whichever
  // pane they describe.
  for (int k = 0; k < 4; ++k) {
    ChartReadout* r = first->findChild<ChartReadout*>(names[k]);
    ASSERT_NE(r, nullptr) << names[k];
    EXPECT_EQ(r->parentWidget(), first->area());
    EXPECT_EQ(r->x(), 0);
    EXPECT_EQ(r->width(), kReadoutWidth);
  }
  const ChartReadout* candle = first->readout(0);
  // The candle readout is five 12-pixel lines tall plus the frame above and below.
  EXPECT_EQ(candle->height(), 5 * 12 + 2 * candle->frameWidth());
  EXPECT_EQ(first->readout(1)->y(), candle->height());  // stacked in pane order
  EXPECT_FALSE(candle->isHidden());
  EXPECT_TRUE(first->readout(1)->isHidden());  // the volume pane is off

  // A second window joins chartWindows() after the first, so the list keeps creation order.
  auto second = std::make_unique<ChartWindow>(&session);
  ASSERT_EQ(chartWindows().size(), 2u);
  EXPECT_EQ(chartWindows()[0], first->view());
  activeChart() = first->view();
  first.reset();  // the first remaining one becomes the active chart
  ASSERT_EQ(chartWindows().size(), 1u);
  EXPECT_EQ(activeChart(), second->view());
  // With no window left there is no active chart at all.
  second.reset();
  EXPECT_EQ(activeChart(), nullptr);
}

TEST_F(ChartWindowTest, CurrentStockOnTheDisplayedDateAndScrolling) {
  ChartWindow w(&session);
  w.resize(800, 600);
  w.show();
  // sessionChanged is called after show so the view picks up the current stock and display date
  // before the grab paints it.
  w.sessionChanged();
  const QImage shot = w.grab().toImage();
  // Setting the environment variable saves the grabbed image to that path for a person to look at.
  if (const char* keep = std::getenv("CANDORA_KEEP_CHART_WINDOW_PNG")) shot.save(QString::fromUtf8(keep));
  EXPECT_EQ(w.windowTitle(), "銘柄A,1301,東証1部 - チャート");
  // The status text ends with a fullwidth tilde and the display date, marking the end of the shown
  // range.
  EXPECT_TRUE(w.statusBar()->currentMessage().endsWith(QStringLiteral("\uFF5E2024/6/28")));
  EXPECT_EQ(w.view()->end, at(2024, 6, 28));
  // Something besides white was painted.
  int ink = 0;
  // Only every second pixel in each direction is sampled, so a count above 1000 means roughly 4000
  // non-white pixels on the full image.
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) ink += (shot.pixel(x, y) & 0xffffff) != 0xffffff;
  EXPECT_GT(ink, 1000);

  w.resize(500, 600);  // a page of 33 days, well inside the 125 stored
  key(&w, Qt::Key_Right);  // at the last day already
  EXPECT_EQ(w.view()->end, at(2024, 6, 28));
  key(&w, Qt::Key_Left);
  EXPECT_EQ(w.view()->end, at(2024, 6, 27));
  wheel(&w, -120);  // towards the user: a day forward
  EXPECT_EQ(w.view()->end, at(2024, 6, 28));
  wheel(&w, 120);
  EXPECT_EQ(w.view()->end, at(2024, 6, 27));
  // The page is the number of trading days that fit the 500-pixel width; 33 is pinned so the page
  // jump below has a known size.
  const int page = w.area()->page();
  ASSERT_EQ(page, 33);
  // Ctrl+Left moves the end back by one page; the day count between the new end and 6/27 is
  // expected to be page + 1, which is 34 here.
  key(&w, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(tradingDaysBetween(&session.store.calendar, w.view()->end, at(2024, 6, 27)), page + 1);
  // Ctrl+Right undoes the page jump exactly, landing again on 6/27.
  key(&w, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(w.view()->end, at(2024, 6, 27));
  // Scroll position 0 shows the earliest stored days, so the end read here is the lowest it can
  // go.
  w.area()->scrollBar()->setValue(0);
  const StoreTime atStart = w.view()->end;
  key(&w, Qt::Key_Left);  // at position 0 nothing moves
  EXPECT_EQ(w.view()->end, atStart);

  // A cleared store: no stock, the plain title and no status text.
  session.loaded = false;
  // Marking the session unloaded and notifying the window is expected to drop the stock, leaving
  // stockIndex at -1.
  w.sessionChanged();
  w.grab();
  EXPECT_EQ(w.view()->stockIndex, -1);
  EXPECT_EQ(w.windowTitle(), "チャート");
  EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
  key(&w, Qt::Key_Left);  // ignored without a stock
}

TEST_F(ChartWindowTest, OptionPopupAndItsCommands) {
  ChartWindow w(&session);
  // The test owns the returned popup through the unique_ptr; passing nullptr gives it no parent.
  std::unique_ptr<QMenu> menu(w.optionPopup(nullptr));
  EXPECT_EQ(menu->objectName(), "CHAT_OPT_POPUP");
  EXPECT_EQ(menu->title(), "チャート表示詳細");
  std::map<int, QAction*> items;
  // The popup and its direct submenus are scanned, keying every action by the command id in its
  // data, so items inside a submenu such as the split ratios are found as well.
  QList<QMenu*> menus = menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
  menus << menu.get();
  for (QMenu* m : menus)
    for (QAction* a : m->actions())
      if (a->data().isValid()) items[a->data().toInt()] = a;
  const std::pair<int, const char*> texts[] = {{311, "出来高(&V)"},   {312, "指標1(&1)"},   {313, "指標2(&2)"},
                                               {323, "凡例(&E)"},     {315, "1:1:1:1(&1)"}, {316, "3:2:1:1(&3)"},
                                               {317, "2:1:1:1(&2)"}, {314, "詳細設定(&O)..."}};
  for (const auto& [id, text] : texts) {
    ASSERT_EQ(items.count(id), 1u) << id;
    EXPECT_EQ(items[id]->text(), QString::fromUtf8(text));
  }
  EXPECT_FALSE(items[311]->isChecked());
  EXPECT_TRUE(items[323]->isChecked());  // the legend shows by default
  EXPECT_EQ(qobject_cast<QMenu*>(items[316]->parent())->title(), "分割比率(&P)");

  // command returns true for an option id it handles; 311 switches the volume pane on and shows
  // its readout.
  EXPECT_TRUE(w.command(311));
  EXPECT_EQ(chartOptions().volume, kPaneOn);
  EXPECT_FALSE(w.readout(1)->isHidden());
  // A fresh popup is built to read the check marks after the option changed.
  menu.reset(w.optionPopup(nullptr));
  for (QAction* a : menu->actions())
    if (a->data().toInt() == 311) EXPECT_TRUE(a->isChecked());
  EXPECT_TRUE(w.command(316));
  EXPECT_EQ(chartOptions().weights[0], 3);
  // 201 is not one of the chart's option commands, so command reports it as unhandled.
  EXPECT_FALSE(w.command(201));
}

TEST_F(ChartWindowTest, FrameRunsOptionCommandsForEveryChartAndWritesTheFile) {
  candora::testing::TempFolder data;
  candora::testing::RecordingMessages messages;
  // The frame gets a temporary data folder, so chat_opt.csv is written there and read back below.
  auto frame = candora::testing::shownFrame(data.path(), &messages);
  frame->command(303);  // a second chart
  std::vector<ChartWindow*> charts;
  // Only MDI children whose widget is a ChartWindow are collected; with the frame's own chart and
  // the one opened by 303 there should be two.
  for (QMdiSubWindow* s : frame->mdiArea()->subWindowList())
    if (auto* c = qobject_cast<ChartWindow*>(s->widget())) charts.push_back(c);
  ASSERT_EQ(charts.size(), 2u);

  // Activating a chart's subwindow makes its view the active chart.
  frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(charts[0]->parentWidget()));
  EXPECT_EQ(activeChart(), charts[0]->view());

  // Every action the frame holds for a command id must follow the option, whether it is checked or
  // not.
  for (QAction* a : frame->actions(311)) EXPECT_FALSE(a->isChecked());
  frame->command(311);
  EXPECT_EQ(chartOptions().volume, kPaneOn);
  for (QAction* a : frame->actions(311)) EXPECT_TRUE(a->isChecked());
  for (ChartWindow* c : charts) EXPECT_FALSE(c->readout(1)->isHidden());
  // Running 323 twice switches the legend off and back on, after which its width is expected to be
  // 11.
  frame->command(323);
  frame->command(323);
  EXPECT_EQ(chartOptions().explanWidth, 11);
  // From a chart's own popup the frame runs it too.
  charts[1]->command(312);
  EXPECT_EQ(chartOptions().indicator1, kPaneOn);
  for (QAction* a : frame->actions(312)) EXPECT_TRUE(a->isChecked());

  // Closing the frame writes chat_opt.csv as name,value lines ending in CRLF, which the searches
  // below rely on.
  frame->close();
  const std::string written = candora::testing::readFileBytes(data.file("chat_opt.csv"));
  EXPECT_NE(written.find("chat_vol_f,8\r\nchat_tec_f,8\r\n"), std::string::npos);
  EXPECT_NE(written.find("explan_width,11\r\n"), std::string::npos);
}

}  // namespace
}  // namespace candora::app
