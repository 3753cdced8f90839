// The drawing editor in a chart window as a user drives it with the mouse:
// a segment dragged out on an offscreen chart shows in a grab of the window
// and stays after a repaint; selecting it inverts it, Delete takes it away;
// the text dialog, the drawing popup and the list dialog with its delete.
#include "app/drawing_editor.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "app/app_fixture.h"
#include "app/chart_area.h"
#include "app/chart_window.h"
#include "app/command_ids.h"
#include "app/draw_list_dialog.h"
#include "app/main_frame.h"
#include "app/str_dialog.h"
#include "chart/chart_fixture.h"
#include "chart/drawing_objects.h"
#include "common/recording_ui.h"
#include "session/session.h"

namespace candora::app {
namespace {

using candora::testing::at;

class DrawingEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    candora::testing::testApp();
    chartOptions() = ChartOptions();
    drawReset(&drawSession());
    candora::testing::ChartMarket market({2024, 1, 1}, {2024, 6, 30});
    ASSERT_TRUE(market.ok());
    market.add(1301, 1);
    market.add(7203, 2);
    market.finish();
    session.store = market.store;
    market.store = PriceStore{};
    session.loaded = true;
    session.currentStock = 0;
    session.displayDate = at(2024, 6, 28);
    window = std::make_unique<ChartWindow>(&session);
    window->resize(800, 600);
    window->show();
    window->sessionChanged();
    grab();  // lays the chart out
  }
  void TearDown() override {
    window.reset();
    drawReset(&drawSession());
    clearStore(&session.store);
    chartOptions() = ChartOptions();
  }

  QImage grab() { return window->area()->grab().toImage(); }
  const ChartLayout& layout() { return window->view()->layout; }
  StockRecord* stock() { return &session.store.stocks[0]; }
  QPoint point(int series, int value) {
    return {seriesX(layout(), series), valueToY(layout().panes[0], value)};
  }
  int mid() { return (layout().panes[0].low + layout().panes[0].high) / 2; }

  void mouse(QEvent::Type type, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), window->area()->mapToGlobal(QPointF(p)), Qt::LeftButton, held, m);
    QApplication::sendEvent(window->area(), &e);
  }
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier) {
    mouse(QEvent::MouseButtonPress, from, m);
    mouse(QEvent::MouseMove, (from + to) / 2, m);
    mouse(QEvent::MouseMove, to, m);
    mouse(QEvent::MouseButtonRelease, to, m);
  }
  // Dark pixels along the row y from x0 to x1 (both included); the light
  // grid does not count.
  static int inkOnRow(const QImage& img, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
  }

  // The same between a and b, leaving out 12 pixels around the ends and the
  // middle, where the handle marks of a selection lie.
  static int inkOffMarks(const QImage& img, QPoint a, QPoint b) {
    const int c = (a.x() + b.x()) / 2;
    return inkOnRow(img, a.y(), a.x() + 12, c - 12) + inkOnRow(img, a.y(), c + 12, b.x() - 12);
  }

  Session session;
  std::unique_ptr<ChartWindow> window;
};

TEST_F(DrawingEditorTest, DraggedSegmentIsPaintedAndDeleteRemovesIt) {
  // A level segment in a free stretch above the candles: first find a value
  // whose row is white across the segment before drawing.
  const int s0 = layout().firstSeries + 10, s1 = layout().firstSeries + 60;
  const QImage before = grab();
  int value = layout().panes[0].high;
  while (value > mid() && inkOnRow(before, point(s0, value).y(), point(s0, value).x() + 2, point(s1, value).x() - 2) > 4)
    --value;
  const QPoint a = point(s0, value), b = point(s1, value);
  ASSERT_LT(inkOnRow(before, a.y(), a.x() + 2, b.x() - 2), 5);

  window->command(kCmdDrawLine);
  EXPECT_EQ(session.store.unsaved, 1);
  // Shift keeps it level even though the pointer ends 7 pixels lower.
  drag(a, b + QPoint(0, 7), Qt::ShiftModifier);
  ASSERT_EQ(stock()->drawings.count, 1);
  const auto* line = static_cast<const LINE*>(stock()->drawings.head->data);
  EXPECT_EQ(line->y, line->y2);

  const int span = b.x() - a.x() - 3;
  QImage shot = grab();
  EXPECT_GT(inkOnRow(shot, a.y(), a.x() + 2, b.x() - 2), span * 9 / 10);  // the rubber band left on screen
  window->command(kCmdRepaint);
  shot = grab();
  EXPECT_GT(inkOnRow(shot, a.y(), a.x() + 2, b.x() - 2), span * 9 / 10);  // now painted with the chart
  EXPECT_EQ(qGray(shot.pixel((a.x() + b.x()) / 2, a.y())), 0);            // black

  // Selected: its inverted copy whitens it; Escape shows it again.
  mouse(QEvent::MouseButtonPress, (a + b) / 2 + QPoint(0, 20));
  mouse(QEvent::MouseButtonRelease, (a + b) / 2 + QPoint(0, 20));
  ASSERT_EQ(drawSession().mode, kDrawSelected);
  const QImage selected = grab();
  if (const char* keep = std::getenv("CANDORA_KEEP_DRAWING_PNG")) selected.save(QString::fromUtf8(keep));
  EXPECT_LT(inkOffMarks(selected, a, b), 5);
  // The drawing popup replaces the options popup while something is selected.
  std::unique_ptr<QMenu> popup(window->drawPopup(window.get()));
  EXPECT_EQ(popup->objectName(), "CHAT_DRAW_POPUP");
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &esc);
  EXPECT_EQ(drawSession().mode, kDrawIdle);
  EXPECT_GT(inkOnRow(grab(), a.y(), a.x() + 2, b.x() - 2), span * 9 / 10);

  // Selected again and deleted with the Delete key: gone from the screen and the stock.
  session.store.unsaved = 0;
  mouse(QEvent::MouseButtonPress, (a + b) / 2 + QPoint(0, 15));
  mouse(QEvent::MouseButtonRelease, (a + b) / 2 + QPoint(0, 15));
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &del);
  EXPECT_EQ(stock()->drawings.count, 0);
  EXPECT_EQ(session.store.unsaved, 1);
  EXPECT_LT(inkOnRow(grab(), a.y(), a.x() + 2, b.x() - 2), 5);
  window->command(kCmdRepaint);
  EXPECT_LT(inkOnRow(grab(), a.y(), a.x() + 2, b.x() - 2), 5);
}

TEST_F(DrawingEditorTest, TextDialogAnswersMakeTheText) {
  window->command(kCmdDrawText);
  candora::testing::answerNextModal([](QWidget* w) {
    EXPECT_EQ(w->objectName(), "STR_DLG");
    EXPECT_EQ(w->windowTitle(), "文字");
    w->findChild<QLineEdit*>("1100")->setText(QString(70, QChar(u'a')));
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->text() == "OK(&O)") b->click();
  });
  mouse(QEvent::MouseButtonPress, point(layout().firstSeries + 5, mid()));
  mouse(QEvent::MouseButtonRelease, point(layout().firstSeries + 5, mid()));
  ASSERT_EQ(stock()->drawings.count, 1);
  EXPECT_EQ(static_cast<const STR*>(stock()->drawings.head->data)->text(), std::u16string(63, u'a'));

  StrDialog cancelled(QStringLiteral("前"), nullptr);
  cancelled.edit()->setText(QStringLiteral("後"));
  cancelled.reject();
  EXPECT_EQ(cancelled.text(), "前");
}

TEST_F(DrawingEditorTest, ListDialogShowsAndDeletesAStocksFigures) {
  addDrawing(&session.store, &session.store.stocks[1], new BOX(1, 2, 0, 3, 4));
  addDrawing(&session.store, stock(), new LINE(5, 6, 0, 7, 8));
  addDrawing(&session.store, stock(), new STR(9, 10, 0, 20, u"注目"));
  session.store.unsaved = 0;
  DrawListDialog d(&session.store, nullptr);
  EXPECT_EQ(d.objectName(), "CHAT_DRAW_LIST_DLG");
  EXPECT_EQ(d.windowTitle(), "図形が描画されている銘柄");
  ASSERT_EQ(d.stocks()->count(), 2);
  EXPECT_EQ(d.stocks()->item(0)->text(), "7203:銘柄B");
  d.stocks()->setCurrentRow(1);
  ASSERT_EQ(d.figures()->count(), 2);
  EXPECT_EQ(d.figures()->item(0)->text(), "line 5,6,7,8");
  EXPECT_EQ(d.figures()->item(1)->text(), "STR 9,10,20,注目");
  int repaints = 0;
  QObject::connect(&d, &DrawListDialog::drawingsDeleted, [&] { ++repaints; });
  d.deleteButton()->click();
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(stock()->drawings.count, 0);
  EXPECT_EQ(d.stocks()->count(), 1);
  EXPECT_EQ(d.figures()->count(), 0);
  EXPECT_EQ(drawn_stocks.count, 1);
  EXPECT_EQ(session.store.unsaved, 1);
  d.deleteButton()->click();  // nothing selected: nothing happens
  EXPECT_EQ(drawn_stocks.count, 1);
}

TEST_F(DrawingEditorTest, FigureCommandsFromTheFrameReachTheChartAndEnableSave) {
  candora::testing::TempFolder data;
  candora::testing::RecordingMessages messages;
  auto frame = candora::testing::shownFrame(data.path(), &messages);
  Session& fs = frame->session();
  std::swap(fs.store, session.store);  // this test's market, now the frame's
  fs.loaded = true;
  fs.store.unsaved = 0;
  frame->updateSaveEnabled();
  for (QAction* a : frame->actions(kCmdSave)) ASSERT_FALSE(a->isEnabled());
  for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
    if (qobject_cast<ChartWindow*>(sub->widget())) frame->mdiArea()->setActiveSubWindow(sub);

  frame->command(kCmdDrawBox);
  EXPECT_EQ(drawSession().mode, kDrawBox);
  EXPECT_EQ(fs.store.unsaved, 1);
  for (QAction* a : frame->actions(kCmdSave)) EXPECT_TRUE(a->isEnabled());

  fs.store.unsaved = 0;
  std::swap(fs.store, session.store);
  fs.loaded = false;
  frame.reset();
}

}  // namespace
}  // namespace candora::app
