// The list windows as a user meets them: filling, header clicks, opening a
// stock from a row, copy and select all, the column dialog and the widths
// kept across a restart, the time-series popup, the statement windows and
// the frame's commands that open them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <cstdlib>

#include "app/all_list_window.h"
#include "app/app_fixture.h"
#include "app/command_ids.h"
#include "app/extract_list_window.h"
#include "app/list_view_set_dialog.h"
#include "app/main_frame.h"
#include "app/series_window.h"
#include "app/statements_window.h"
#include "common/recording_ui.h"
#include "lists/list_fixture.h"
#include "platform/data_folder.h"

namespace candora::app {
namespace {

using candora::testing::FakePluginHost;
using candora::testing::ListMarket;
using candora::testing::RecordingMessages;
using candora::testing::TempFolder;

// A session over the fixture's market; the market owns the store's memory.
struct LoadedSession {
  // Fills the session from the fixture's market as a loaded store shown on the list date with the
  // first stock current. With a plug-in, the fake entry becomes the only active plug-in and
  // reports two lines. The all-stocks list then has 20 columns, against the 12 of the statements
  // window built without one.
  explicit LoadedSession(bool withPlugin = true) {
    s.store = m.t.store;
    s.statements = m.statements;
    s.loaded = true;
    s.displayDate = m.listDate();
    s.currentStock = 0;
    if (withPlugin) {
      s.plugins.active.push_back(&fake.entry);
      s.plugins.activeLines = 2;
    }
  }
  // Runs before any member is destroyed. It drops the session's pointer to the fake entry and
  // empties its copy of the store, so the session is left holding nothing that belongs to the
  // market or to the fake.
  ~LoadedSession() {
    s.plugins.active.clear();
    s.store = PriceStore{};
  }
  ListMarket m;
  FakePluginHost fake;
  Session s;
};

// What a signal carried, one entry per emission.
template <class T>
struct Recorded : std::vector<T> {
  // Appends each emitted argument in emission order, so size() counts emissions. T must be
  // constructible from the signal's argument.
  template <class Sender, class Signal>
  Recorded(Sender* sender, Signal signal) {
    QObject::connect(sender, signal, [this](T v) { this->push_back(v); });
  }
};

// Reads the display role through the view's model, so rows come in the order the view shows them,
// sorted or not. A blank cell gives an empty string.
QString cellText(const ListWindow& w, int row, int column) {
  return w.view()->model()->index(row, column).data().toString();
}

// Sends only the press, with no release, and does so synchronously, so the window's key handling
// has already run when this returns.
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
}

class ListWindowTest : public ::testing::Test {
 protected:
  // Reading from the empty temporary folder puts the shared static layouts back to their defaults,
  // so widths or hidden columns saved by an earlier test do not leak into this one.
  void SetUp() override {
    candora::testing::testApp();
    ListWindow::readLayouts(folder.path());  // no file: the defaults
  }
  // A fresh folder per test; the layout file and the frame's files are written here.
  TempFolder folder;
  // Records each message box (its text and caption) instead of showing it.
  RecordingMessages messages;
};

TEST_F(ListWindowTest, AllStocksListFillsOnTheDisplayedDateAndFocusesTheFirstRow) {
  LoadedSession ls;
  AllListWindow w(&ls.s);
  w.setMessages(&messages);
  EXPECT_EQ(w.objectName(), "mychild1");
  EXPECT_EQ(w.windowTitle(), "全銘柄一覧 2024/1/29");
  ASSERT_EQ(w.view()->model()->rowCount(), 5);
  ASSERT_EQ(w.view()->model()->columnCount(), 20);
  EXPECT_EQ(w.view()->model()->headerData(18, Qt::Horizontal).toString(), "雲A");
  EXPECT_EQ(cellText(w, 1, 0), "1302");
  // The second stock has no price on the list date, so its price cell is empty rather than zero.
  EXPECT_EQ(cellText(w, 1, 3), "");
  EXPECT_EQ(w.view()->currentIndex().row(), 0);
  // The status text is the focused row's code followed by its name.
  EXPECT_EQ(w.statusText(), "1301東洋製作");
  EXPECT_EQ(w.view()->model()->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
            Qt::AlignRight);

  // A new current stock leaves the rows alone; a new date refills them.
  w.clickHeader(3);
  // Only the current stock changes here. Row 0 still shows 1302, the first row of the ascending
  // price sort, because its empty price sorts first.
  ls.s.currentStock = 3;
  w.sessionChanged();
  EXPECT_EQ(cellText(w, 0, 0), "1302");
  // Moving the display date refills the rows. The refill comes back in code order and the earlier
  // sort is dropped, so row 0 is 1301 again.
  ls.s.displayDate = ls.m.t.store.calendar.days[ls.m.days[30]].time;
  w.sessionChanged();
  EXPECT_EQ(cellText(w, 0, 0), "1301");
  // The late stock has traded since the weekday after the old list date.
  EXPECT_EQ(cellText(w, 1, 3), QString::number(ls.m.t.store.stocks[1].bars[30 - ListMarket::kListWeekday - 1].close));
  // A clear empties it and takes the bare title back.
  ls.s.loaded = false;
  // An unloaded session empties the table and drops the date from the title.
  w.sessionChanged();
  EXPECT_EQ(w.view()->model()->rowCount(), 0);
  EXPECT_EQ(w.windowTitle(), "全銘柄一覧");
}

TEST_F(ListWindowTest, HeaderClicksSortAndShowTheirArrow) {
  LoadedSession ls;
  AllListWindow w(&ls.s);
  QHeaderView* header = w.view()->horizontalHeader();
  // Row 3 holds 1304, the highest price, so after the ascending sort it lands on row 4, still
  // selected.
  w.view()->selectRow(3);  // the selection stays on its stock
  w.clickHeader(3);
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), 3);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_EQ(cellText(w, 4, 0), "1304");  // the highest price last
  EXPECT_EQ(w.view()->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(w.view()->selectionModel()->selectedRows()[0].row(), 4);
  // A second click on the same column flips the order.
  w.clickHeader(3);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(cellText(w, 0, 0), "1304");
  // A plug-in column: its first click follows the plug-in to descending.
  w.clickHeader(19);
  EXPECT_EQ(header->sortIndicatorSection(), 19);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(ls.fake.plugin.directions[1], 2);
}

TEST_F(ListWindowTest, RowsOpenTheirStockOrSayWhyNot) {
  LoadedSession ls;
  AllListWindow w(&ls.s);
  w.setMessages(&messages);
  Recorded<int> chosen(&w, &ListWindow::stockChosen);
  // After the ascending price sort, row 4 holds 1304. The signal carries its index in the stock
  // table, 3, not the row number.
  w.clickHeader(3);  // rows no longer in stock order: the code decides
  w.activateRow(4);
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0], 3);
  // Enter on the focused row, and with none.
  w.view()->setCurrentIndex(w.view()->model()->index(2, 0));
  pressKey(w.view(), Qt::Key_Return);
  ASSERT_EQ(chosen.size(), 2);
  // The fixture's codes run 1301 to 1305 in table order, so a code minus 1301 gives the stock's
  // index.
  EXPECT_EQ(chosen[1], cellText(w, 2, 0).toInt() - 1301);
  // With no current index, Enter shows the warning and emits nothing.
  w.view()->setCurrentIndex({});
  pressKey(w.view(), Qt::Key_Enter);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"アイテムのないところをクリックしても無効です");
  EXPECT_EQ(messages.shown[0].caption, u"警告");
  // A code the stock table no longer holds.
  ls.s.store.stocks[0].code = 9999;
  // Finds whichever row shows 1301, since the price sort may have moved it.
  w.activateRow(cellText(w, 0, 0) == "1301" ? 0 : w.view()->model()->match(w.view()->model()->index(0, 0),
                                                                            Qt::DisplayRole, "1301")[0].row());
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].text, u"株コードが見つかりません[1301]");
  EXPECT_EQ(messages.shown[1].caption, u"警告");
  EXPECT_EQ(chosen.size(), 2);
  // Puts the code back so the session is torn down over the original table.
  ls.s.store.stocks[0].code = 1301;
}

TEST_F(ListWindowTest, SelectAllThenCopyPutsEveryRowOnTheClipboard) {
  LoadedSession ls;
  AllListWindow w(&ls.s);
  w.setMessages(&messages);
  EXPECT_TRUE(w.command(kCmdSelectAll));
  EXPECT_EQ(w.statusText(), "すべて選択");
  EXPECT_EQ(w.view()->selectionModel()->selectedRows().size(), 5);
  EXPECT_TRUE(w.command(kCmdCopy));
  const QString text = QGuiApplication::clipboard()->text();
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  // Every line, the last one included, ends in CRLF, so splitting leaves one empty tail.
  ASSERT_EQ(lines.size(), 6);  // five lines and the empty tail
  EXPECT_TRUE(lines[5].isEmpty());
  // Nineteen commas means twenty fields, one per column.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].count(','), 19) << i;
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1302,後発商事,東証2部,,")));
  // Three rows chosen by hand, in view order.
  w.view()->selectionModel()->clearSelection();
  // The rows are selected in the order 4, 0, 2, but the copy follows view order. That gives 1301,
  // 1303, 1305, with the last at index 2.
  for (int r : {4, 0, 2})
    w.view()->selectionModel()->select(w.view()->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  w.command(kCmdCopy);
  const QStringList three = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(three.size(), 4);
  EXPECT_TRUE(three[0].startsWith("1301,"));
  EXPECT_TRUE(three[2].startsWith("1305,"));
  // Not enough memory for the block.
  w.setCopyLimit(100);
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  w.command(kCmdCopy);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, u"エラー");
  EXPECT_EQ(messages.shown[0].text.rfind(u"メモリが足りません(必要バイト数 ", 0), 0u);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
  EXPECT_FALSE(w.command(kCmdNewChart));
}

TEST_F(ListWindowTest, HiddenColumnStaysHiddenAfterARestart) {
  {
    LoadedSession ls;
    auto w = std::make_unique<AllListWindow>(&ls.s);
    // The callback answers the next modal dialog opened, here the one that chooseColumns runs.
    candora::testing::answerNextModal([](QWidget* d) {
      ASSERT_EQ(d->objectName(), "VIEW_SET_DLG");
      EXPECT_EQ(d->windowTitle(), "表示項目の設定");
      // List "1900" holds one checkable item per column, in column order.
      auto* list = d->findChild<QListWidget*>("1900");
      ASSERT_EQ(list->count(), 20);
      EXPECT_EQ(list->item(3)->text(), "株価");
      d->findChild<QPushButton*>("1902")->click();  // uncheck all
      EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
      d->findChild<QPushButton*>("1901")->click();  // check all
      list->item(3)->setCheckState(Qt::Unchecked);
      list->item(19)->setCheckState(Qt::Unchecked);
      d->findChild<QPushButton*>("IDOK")->click();
    });
    w->chooseColumns(QPoint(10, 10));
    EXPECT_TRUE(w->view()->isColumnHidden(3));
    EXPECT_TRUE(w->view()->isColumnHidden(19));
    EXPECT_FALSE(w->view()->isColumnHidden(4));
    EXPECT_EQ(ls.fake.plugin.widths_[1][kListAll], 0);
    // A dragged border is kept too.
    w->view()->horizontalHeader()->resizeSection(4, 111);
    w->view()->horizontalHeader()->resizeSection(18, 77);
    EXPECT_EQ(ls.fake.plugin.widths_[0][kListAll], 77);
    // The window is destroyed before writeLayouts so that its widths are already in the shared
    // layouts.
    w.reset();  // the last all-stocks window closes
    ListWindow::writeLayouts(folder.path());
  }
  // Resetting to the defaults first proves the values checked below come from the file.
  ListWindow::layouts() = defaultLayouts();
  ListWindow::readLayouts(folder.path());
  LoadedSession ls;
  AllListWindow again(&ls.s);
  EXPECT_TRUE(again.view()->isColumnHidden(3));
  EXPECT_EQ(again.view()->horizontalHeader()->sectionSize(4), 111);
  // Shown again at 64 since its stored width was 0.
  candora::testing::answerNextModal([](QWidget* d) {
    d->findChild<QPushButton*>("1901")->click();
    d->findChild<QPushButton*>("IDOK")->click();
  });
  again.chooseColumns(QPoint(10, 10));
  EXPECT_FALSE(again.view()->isColumnHidden(3));
  // A column whose stored width is 0 comes back at 64 when shown again. The others keep their
  // stored widths.
  EXPECT_EQ(again.columnWidths()[3], 64);
  EXPECT_EQ(again.columnWidths()[4], 111);
  // Cancel changes nothing.
  candora::testing::answerNextModal([](QWidget* d) {
    // Unchecking everything and then cancelling must leave every column as it was.
    d->findChild<QPushButton*>("1902")->click();
    d->findChild<QPushButton*>("IDCANCEL")->click();
  });
  again.chooseColumns(QPoint(10, 10));
  EXPECT_FALSE(again.view()->isColumnHidden(0));
}

TEST_F(ListWindowTest, SeriesListFollowsTheCurrentStockAndItsPopupPicksTheListDate) {
  LoadedSession ls;
  // Stock index 2 is 1303, which gives the title below.
  ls.s.currentStock = 2;
  SeriesWindow w(&ls.s);
  EXPECT_EQ(w.objectName(), "mychild3");
  EXPECT_EQ(w.windowTitle(), "休場電機,1303,東証1部 - 時系列");
  // The time series has one row per aligned bar of the current stock.
  const int rows = ls.m.t.store.stocks[2].aligned_count;
  ASSERT_EQ(w.view()->model()->rowCount(), rows);
  ASSERT_EQ(w.view()->model()->columnCount(), 19);
  w.view()->setCurrentIndex(w.view()->model()->index(5, 0));
  EXPECT_EQ(w.statusText(), cellText(w, 5, 0));
  // No sorting here.
  const QString first = cellText(w, 0, 0);
  w.clickHeader(4);
  EXPECT_EQ(cellText(w, 0, 0), first);
  EXPECT_FALSE(w.view()->horizontalHeader()->isSortIndicatorShown());
  // The popup is created on the heap and the caller deletes it.
  QMenu* popup = w.makePopup();
  EXPECT_EQ(popup->objectName(), "ZIKEIRETU_LIST_POPUP");
  ASSERT_EQ(popup->actions().size(), 3);
  EXPECT_EQ(popup->actions()[2]->text(), "指定日の全銘柄を表示(&D)");
  EXPECT_EQ(popup->actions()[2]->data().toInt(), 302);
  delete popup;
  Recorded<qint64> picked(&w, &ListWindow::displayDateChosen);
  // Rows run newest first, so this row is the list date. The last row is the first calendar day,
  // as the frame test shows.
  const int row = rows - 1 - ListMarket::kListWeekday;
  w.setPopupRow(row);
  // On its own, the window only emits the chosen date. It is the frame that moves the session's
  // display date.
  w.popupCommand(302);
  ASSERT_EQ(picked.size(), 1);
  EXPECT_EQ(picked[0], ls.m.listDate());
  ls.s.currentStock = 0;
  // The title follows the current stock when the session changes.
  w.sessionChanged();
  EXPECT_EQ(w.windowTitle(), "東洋製作,1301,東証1部 - 時系列");
}

TEST_F(ListWindowTest, StatementWindowsFillSortAndCopyQuoted) {
  // Without a plug-in, the summary has only its own 12 columns.
  LoadedSession ls(false);
  StatementsWindow summary(&ls.s);
  EXPECT_EQ(summary.objectName(), "consolidate");
  EXPECT_EQ(summary.windowTitle(), "連結決算");
  ASSERT_EQ(summary.view()->model()->columnCount(), 12);
  ASSERT_EQ(summary.view()->model()->rowCount(), 5);
  summary.clickHeader(7);  // ROE: 10.004 and 10.001 are equal, empties first
  EXPECT_EQ(cellText(summary, 3, 0), "1304");
  EXPECT_EQ(cellText(summary, 4, 0), "1305");
  // Descending still puts 1304 before 1305. The two equal ROE values keep code order in both
  // directions.
  summary.clickHeader(7);
  EXPECT_EQ(cellText(summary, 0, 0), "1304");
  EXPECT_EQ(cellText(summary, 1, 0), "1305");
  QMenu* popup = summary.makePopup();
  EXPECT_EQ(popup->objectName(), "ALL_LIST_POPUP");
  delete popup;

  // The detail window shows the current stock's statements, here those of 1304.
  ls.s.currentStock = 3;
  StatementDetailWindow detail(&ls.s);
  detail.setMessages(&messages);
  EXPECT_EQ(detail.objectName(), "consolidate_own");
  EXPECT_EQ(detail.windowTitle(), "連結決算詳細(下落建設)");
  ASSERT_EQ(detail.view()->model()->rowCount(), 3);
  detail.command(kCmdSelectAll);
  detail.command(kCmdCopy);
  const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"2023/3\",\"2023/5/15\",\"12\",\"1,234百万\",")));
  // Eighteen quoted separators means nineteen quoted fields per line.
  EXPECT_EQ(lines[0].count(QStringLiteral("\",\"")), 18);
  // Clicking its rows opens nothing.
  Recorded<int> chosen(&detail, &ListWindow::stockChosen);
  detail.activateRow(0);
  EXPECT_EQ(chosen.size(), 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ListWindowTest, ExtractListShowsTheHitsItIsGiven) {
  LoadedSession ls;
  ExtractListWindow w(&ls.s);
  EXPECT_EQ(w.objectName(), "mychild5");
  // The hits are stock indexes. 0 and 3 show as 1301 and 1304, and the title is built from the
  // given name and date.
  w.setHits(QStringLiteral("買い1"), ls.m.listDate(), {0, 3});
  EXPECT_EQ(w.windowTitle(), "買い1抽出銘柄一覧 2024/1/29");
  ASSERT_EQ(w.view()->model()->rowCount(), 2);
  EXPECT_EQ(cellText(w, 1, 0), "1304");
  // The status reads 2/5, with two hits given and five stocks in the store.
  EXPECT_EQ(w.statusText(), "2/5");
  ls.s.loaded = false;
  w.sessionChanged();
  EXPECT_EQ(w.view()->model()->rowCount(), 0);
}

class ListFrameTest : public ListWindowTest {
 protected:
  std::unique_ptr<MainFrame> makeFrame() {
    // The frame works over the test's folder and records its messages instead of showing them.
    return candora::testing::shownFrame(folder.path(), &messages);
  }
  static int countChildren(MainFrame* f, const char* name) {
    int n = 0;
    for (QMdiSubWindow* w : f->mdiArea()->subWindowList())
      if (w->widget()->objectName() == QString::fromLatin1(name)) ++n;
    return n;
  }
  template <class T>
  static T* child(MainFrame* f) {
    for (QMdiSubWindow* w : f->mdiArea()->subWindowList())
      if (auto* c = qobject_cast<T*>(w->widget())) return c;
    return nullptr;
  }
};

TEST_F(ListFrameTest, StatementCommandsOpenTheirWindowsAndRowsMoveTheCurrentStock) {
  // Declared before the frame, so the frame is destroyed first and never outlives the store memory
  // it points into.
  ListMarket m;
  auto frame = makeFrame();
  Session& s = frame->session();
  s.store = m.t.store;
  s.statements = m.statements;
  s.loaded = true;
  s.displayDate = m.listDate();
  s.currentStock = 0;
  frame->command(kCmdStatements);
  // A second command does not open a second window, as the count of 1 shows.
  frame->command(kCmdStatements);
  EXPECT_EQ(countChildren(frame.get(), "consolidate"), 1);
  frame->command(kCmdStatementDetail);
  EXPECT_EQ(countChildren(frame.get(), "consolidate_own"), 1);

  // The all-stocks and time-series windows come from the frame's start-up; only the detail window
  // was opened above.
  AllListWindow* all = child<AllListWindow>(frame.get());
  SeriesWindow* series = child<SeriesWindow>(frame.get());
  StatementDetailWindow* detail = child<StatementDetailWindow>(frame.get());
  ASSERT_TRUE(all && series && detail);
  // The session was filled directly, without notifying anyone, so the list must be told before a
  // row can be activated.
  all->sessionChanged();
  // Row 3 in code order is 1304. Choosing it makes stock 3 current, and every open window retitles
  // itself.
  all->activateRow(3);
  EXPECT_EQ(s.currentStock, 3);
  EXPECT_EQ(series->windowTitle(), "下落建設,1304,東証2部 - 時系列");
  EXPECT_EQ(detail->windowTitle(), "連結決算詳細(下落建設)");
  // 302 from the time series moves the list date of the all-stocks list.
  series->setPopupRow(series->view()->model()->rowCount() - 1);
  series->popupCommand(302);
  EXPECT_EQ(s.displayDate, m.t.store.calendar.days[m.days[0]].time);
  EXPECT_EQ(all->windowTitle(), "全銘柄一覧 2024/1/1");
  // The frame forwards copy and select all to the active list.
  frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(all->parentWidget()));
  frame->command(kCmdSelectAll);
  EXPECT_EQ(all->statusText(), "すべて選択");

  // Screenshots are saved only when the environment variable names a folder.
  if (const char* dir = std::getenv("CANDORA_GRAB_DIR")) {
    frame->resize(1500, 700);
    frame->mdiArea()->tileSubWindows();
    QApplication::processEvents();
    frame->grab().save(QString::fromLocal8Bit(dir) + "/frame.png");
    all->grab().save(QString::fromLocal8Bit(dir) + "/all_list.png");
    detail->resize(900, 200);
    detail->grab().save(QString::fromLocal8Bit(dir) + "/detail.png");
    QStringList headers;
    for (int c = 0; c < all->table().columnCount(); ++c) headers << toQString16(all->table().column(c).header);
    ListViewSetDialog dialog(headers, all->columnWidths());
    dialog.show();
    dialog.grab().save(QString::fromLocal8Bit(dir) + "/view_set.png");
  }
  // The store belongs to the fixture: the frame must not free it.
  s.loaded = false;
  s.store = PriceStore{};
  frame->close();
  // Closing the frame writes the column layouts to lvw.csv in the data folder.
  EXPECT_TRUE(fileExists(joinPath(folder.path(), "lvw.csv")));
}

}  // namespace
}  // namespace candora::app
