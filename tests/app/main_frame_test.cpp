// The frame as a user meets it: menus and their enabling, a load driven
// through the command table against the simulated site, the clear and close
// questions, favorites, and a real message box answered by the test.
#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <cstdlib>

#include "app/app_fixture.h"
#include "app/busy_dialog.h"
#include "app/chart_export.h"
#include "app/chart_print.h"
#include "app/chart_session.h"
#include "app/chart_window.h"
#include "app/command_ids.h"
#include "app/menus.h"
#include "common/recording_ui.h"
#include "net/sitesim_fixture.h"
#include "platform/data_folder.h"
#include "session/favorites.h"

namespace candora::app {
namespace {

using candora::testing::RecordingMessages;
using candora::testing::TempFolder;

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { candora::testing::testApp(); }
  std::unique_ptr<MainFrame> makeFrame(Messages* messages, const std::string& folder) {
    return candora::testing::shownFrame(folder, messages);
  }
  // A small simulated market and a code file of its first stocks.
  void startSite(const char* codes) {
    ASSERT_TRUE(sim.start({"--stocks", "60", "--seed", "5"}));
    for (const char* v : {"CANDORA_PRICE_HOST", "CANDORA_RANKING_HOST", "CANDORA_PROFILE_HOST"})
      setenv(v, sim.url().c_str(), 1);
    candora::testing::writeFileBytes(data.file("codes.csv"), codes);
  }
  TempFolder data;
  RecordingMessages messages;
  candora::testing::SiteSim sim;
};

// The texts of every menu item of one variant, by id, from the menu bar.
std::map<int, QString> menuTexts(QMenuBar* bar) {
  std::map<int, QString> out;
  for (QAction* top : bar->actions()) {
    QList<QMenu*> menus = top->menu()->findChildren<QMenu*>();
    menus.push_front(top->menu());
    for (QMenu* m : menus)
      for (QAction* a : m->actions())
        if (a->data().isValid()) out[a->data().toInt()] = a->text();
  }
  return out;
}

TEST_F(MainFrameTest, MenusCarryTheirTextsIdsAndAccelerators) {
  auto frame = makeFrame(&messages, data.path());
  EXPECT_EQ(frame->objectName(), "namigui");
  EXPECT_EQ(frame->menuBar()->objectName(), "IDM_MENU");
  const std::map<int, QString> texts = menuTexts(frame->menuBar());
  for (const MenuEntry& e : menuTable()) {
    if (e.id <= 0) continue;
    if (e.chartOnly) {
      EXPECT_EQ(texts.count(e.id), 0u) << e.id << " is only in the chart menu";
    } else {
      ASSERT_EQ(texts.count(e.id), 1u) << e.id;
      EXPECT_EQ(texts.at(e.id), QString::fromUtf8(e.text)) << e.id;
    }
  }
  EXPECT_EQ(texts.at(kCmdLoad), QStringLiteral("読み込み(&O)\tCtrl+O"));
  EXPECT_EQ(texts.at(kCmdFormatBinary), QStringLiteral("バイナリ形式(&B"));
  QStringList tops;
  for (QAction* a : frame->menuBar()->actions()) tops << a->text();
  EXPECT_EQ(tops, (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "お気に入り(&A)", "ツール(&T)",
                               "ウィンドウ(&W)", "ヘルプ(&H)"}));

  // The accelerators, Ctrl+N among them without a menu item.
  std::map<QString, bool> keys;
  for (QShortcut* s : frame->findChildren<QShortcut*>()) keys[s->key().toString()] = true;
  for (const char* k : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+C", "Ctrl+A"}) EXPECT_TRUE(keys[k]) << k;

  // Activating the chart swaps in the chart menu with its extra items.
  for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
    if (w->widget()->objectName() == "mychild2") frame->mdiArea()->setActiveSubWindow(w);
  EXPECT_EQ(frame->menuBar()->objectName(), "IDM_CHAT_MENU");
  const std::map<int, QString> chart = menuTexts(frame->menuBar());
  EXPECT_EQ(chart.at(kCmdMetafile), QStringLiteral("メタファイル出力(&M)"));
  EXPECT_EQ(chart.at(kCmdDrawLine), QStringLiteral("線分(&L)"));
}

TEST_F(MainFrameTest, ThreeChildrenSideBySideAndNothingLoadedDisablesTheDataItems) {
  auto frame = makeFrame(&messages, data.path());
  const QList<QMdiSubWindow*> children = frame->mdiArea()->subWindowList();
  ASSERT_EQ(children.size(), 3);
  QStringList names, titles;
  for (QMdiSubWindow* w : children) names << w->widget()->objectName(), titles << w->windowTitle();
  EXPECT_EQ(names, (QStringList{"mychild1", "mychild2", "mychild3"}));
  EXPECT_EQ(titles, (QStringList{"全銘柄一覧", "チャート", "時系列"}));
  EXPECT_LT(children[0]->x(), children[1]->x());
  EXPECT_LT(children[1]->x(), children[2]->x());

  for (int id : dataCommands())
    for (QAction* a : frame->actions(id)) EXPECT_FALSE(a->isEnabled()) << id;
  for (int id : {kCmdLoad, kCmdQuit, kCmdFormatBinary, kCmdDeleteStore, kCmdHelp, kCmdVersion, kCmdCascade})
    for (QAction* a : frame->actions(id)) EXPECT_TRUE(a->isEnabled()) << id;
}

// Fills the read-options dialog for a small code-list load and presses OK.
void answerReadOptions(const std::string& codeFile) {
  candora::testing::answerNextModal([codeFile](QWidget* w) {
    ASSERT_EQ(w->objectName(), "READOPTIONSDLG");
    ASSERT_EQ(w->windowTitle(), "株価読み込み");
    for (QRadioButton* r : w->findChildren<QRadioButton*>())
      if (r->text() == "インターネット(&W)" || r->text() == "銘柄ファイルで指定(&1)") r->setChecked(true);
    w->findChild<QLineEdit*>("codeFile")->setText(QString::fromStdString(codeFile));
    w->findChild<QDateEdit*>("first")->setDate(QDate(2026, 6, 1));
    w->findChild<QDateEdit*>("last")->setDate(QDate(2026, 6, 30));
    static_cast<QDialog*>(w)->accept();
  });
}

TEST_F(MainFrameTest, LoadThroughTheCommandTableThenClearAndCloseQuestions) {
  startSite("1301\r\n1305\r\n1306\r\n");
  auto frame = makeFrame(&messages, data.path());

  answerReadOptions(data.file("codes.csv"));
  // Commands that arrive while the load pumps events are ignored: a version
  // dialog opened then would be a second command running inside the first.
  int triedWhileBusy = 0, versionsOpened = 0;
  QTimer poke;
  QObject::connect(&poke, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == "VER_DLG") {
      ++versionsOpened;
      static_cast<QDialog*>(w)->reject();
    }
    if (frame->isBusy()) {
      ++triedWhileBusy;
      frame->command(kCmdVersion);
    }
  });
  poke.start(0);
  frame->command(kCmdLoad);
  poke.stop();
  EXPECT_GT(triedWhileBusy, 0);
  EXPECT_EQ(versionsOpened, 0);
  ASSERT_TRUE(frame->session().loaded);
  EXPECT_GE(frame->session().store.stockCount, 1);
  for (int id : dataCommands())
    for (QAction* a : frame->actions(id)) EXPECT_TRUE(a->isEnabled()) << id;
  EXPECT_FALSE(frame->busyDialog()->isVisible());

  // No to the clear question keeps the prices.
  messages.answer = Answer::kNo;
  frame->command(kCmdClear);
  EXPECT_TRUE(frame->session().loaded);
  EXPECT_TRUE(messages.sawText(u"読み込まれている株価データがクリアされますが"));

  // Favorites: the current stock joins both menus as 402.
  frame->command(kCmdAddFavorite);
  ASSERT_EQ(frame->session().favorites.size(), 1u);
  EXPECT_EQ(frame->actions(kCmdFirstFavorite).size(), 2);

  // Unsaved downloads: closing asks, and No leaves the folder without a store.
  messages.shown.clear();
  frame->close();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"保存されていないデータが存在します。保存しますか。");
  EXPECT_EQ(messages.shown[0].caption, u"警告");
  EXPECT_FALSE(fileExists(data.file("len.csv")));
  EXPECT_EQ(readFavorites(data.path()).size(), 1u);
}

TEST_F(MainFrameTest, SaveDisablesItselfAndClosingThenAsksNothing) {
  startSite("1301\r\n");
  auto frame = makeFrame(&messages, data.path());
  answerReadOptions(data.file("codes.csv"));
  frame->command(kCmdLoad);
  ASSERT_TRUE(frame->session().loaded);
  for (QAction* a : frame->actions(kCmdSave)) EXPECT_TRUE(a->isEnabled());
  frame->command(kCmdSave);
  EXPECT_TRUE(fileExists(data.file("len.csv")));
  EXPECT_TRUE(fileExists(data.file("value.bin")));
  for (QAction* a : frame->actions(kCmdSave)) EXPECT_FALSE(a->isEnabled());
  messages.shown.clear();
  frame->close();
  EXPECT_TRUE(messages.shown.empty());
}

// The files are written off the interface thread: a save that cannot write
// still shows its message as a real box there, answered by the person, and
// the prices stay unsaved.
TEST_F(MainFrameTest, ASaveThatCannotWriteShowsItsBoxAndKeepsThePricesUnsaved) {
  startSite("1301\r\n");
  const std::string& folder = data.path();
  auto frame = makeFrame(nullptr, folder);  // real message boxes
  answerReadOptions(data.file("codes.csv"));
  frame->command(kCmdLoad);
  ASSERT_TRUE(frame->session().loaded);
  ASSERT_EQ(frame->session().store.unsaved, 1);
  // The data folder turns into a file: nothing can be written into it.
  ASSERT_EQ(std::system(("rm -rf '" + folder + "' && touch '" + folder + "'").c_str()), 0);
  QString seen;
  candora::testing::answerNextModal([&seen](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    seen = box->windowTitle();
    box->button(QMessageBox::Ok)->click();
  });
  frame->command(kCmdSave);
  EXPECT_EQ(seen, QStringLiteral("エラー"));
  EXPECT_EQ(frame->session().store.unsaved, 1);
  for (QAction* a : frame->actions(kCmdSave)) EXPECT_TRUE(a->isEnabled());
  EXPECT_FALSE(frame->isBusy());
  frame->session().store.unsaved = 0;  // no question at close
}

TEST_F(MainFrameTest, AMessageBoxIsAnsweredNotLeftHanging) {
  auto frame = makeFrame(nullptr, data.path());  // real message boxes
  QString seen;
  candora::testing::answerNextModal([&seen](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    seen = box->windowTitle() + "|" + box->text();
    box->button(QMessageBox::Ok)->click();
  });
  frame->command(kCmdHelp);  // no help beside a program in /nonexistent
  EXPECT_EQ(seen, QStringLiteral("エラー|ヘルプファイルが開けませんでした。"));
}

TEST_F(MainFrameTest, PrintAndExportGoThroughTheCommandTable) {
  auto frame = makeFrame(&messages, data.path());
  candora::testing::loadChartSession(&frame->session());
  for (ChartWindow* w : frame->findChildren<ChartWindow*>()) w->sessionChanged();
  TempFolder out;
  exportHooks().askSize = [](ExportSettings*) { return true; };
  exportHooks().chooseFolder = [&](int) { return QString::fromStdString(out.path()); };
  printHooks().askPrinter = [&](QPrinter* p) {
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(QString::fromStdString(out.file("page.pdf")));
    return true;
  };
  printHooks().askMargins = [](PrintSettings* s, const PrinterFacts& f) {
    convertPrintSettings(s, f);
    return true;
  };
  frame->command(kCmdMetafile);
  frame->command(kCmdPrint);
  EXPECT_FALSE(candora::testing::readFileBytes(out.file("1301.svg")).empty());
  EXPECT_NE(candora::testing::readFileBytes(out.file("page.pdf")).find("%PDF"), std::string::npos);
  EXPECT_TRUE(messages.shown.empty());
  exportHooks() = ExportHooks();
  printHooks() = PrintHooks();
}

}  // namespace
}  // namespace candora::app
