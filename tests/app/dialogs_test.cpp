// The frame's dialogs on their own: what they show when opened and what they
// hand back, without a person at the keyboard.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>

#include "app/app_fixture.h"
#include "app/busy_dialog.h"
#include "app/favorites_dialog.h"
#include "app/read_options_dialog.h"
#include "app/shutdown_dialog.h"
#include "app/split_list_dialog.h"
#include "app/thread_count_dialog.h"
#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "store/ptr_list.h"

namespace candora::app {
namespace {

class DialogsTest : public ::testing::Test {
 protected:
  // Every test only needs the application from testApp(); each dialog is built with no parent and
  // never executed.
  void SetUp() override { candora::testing::testApp(); }
};

// Matches the exact caption, mnemonic ampersand included, and returns the first match or nullptr
// when no radio button has that text.
QRadioButton* radioNamed(QWidget* w, const QString& text) {
  for (QRadioButton* r : w->findChildren<QRadioButton*>())
    if (r->text() == text) return r;
  return nullptr;
}

TEST_F(DialogsTest, ReadOptionsHandBackWhatTheyWereGiven) {
  LoadOptions o;
  o.source = SourceChoice::kDataFolder;
  o.stocks = StockChoice::kRanking;
  o.rankingKind = 3;
  o.rankingMarket = 5;
  o.first = makeStoreTime(2025, 2, 3);
  o.last = makeStoreTime(2026, 6, 12);
  o.statements = false;
  o.format = StoreFormat::kText;
  o.afterLoad = kPowerStandby;
  o.downloadThreads = 16;
  // The stored-file description has the same range as the options, so the dialog has a file to
  // show.
  LenFile len;
  len.lines = 2;
  len.first = o.first;
  len.last = o.last;
  len.statements = makeStoreTime(2026, 6, 1);
  // Here the third argument is true, unlike the next test, which passes false and finds the
  // temporary-file choice disabled.
  ReadOptionsDialog d(o, len, true, makeStoreTime(2026, 6, 12), "/tmp", nullptr);
  EXPECT_EQ(d.objectName(), "READOPTIONSDLG");
  // options() reads every choice back from the dialog's widgets, so each field must survive the
  // round trip unchanged.
  const LoadOptions back = d.options();
  EXPECT_EQ(back.source, o.source);
  EXPECT_EQ(back.stocks, o.stocks);
  EXPECT_EQ(back.rankingKind, 3);
  EXPECT_EQ(back.rankingMarket, 5);
  // Dates are compared through dayNumber, so only the calendar day has to match.
  EXPECT_EQ(dayNumber(back.first), dayNumber(o.first));
  EXPECT_EQ(dayNumber(back.last), dayNumber(o.last));
  EXPECT_FALSE(back.statements);
  EXPECT_EQ(back.format, StoreFormat::kText);
  EXPECT_EQ(back.afterLoad, kPowerStandby);
  EXPECT_EQ(back.downloadThreads, 16);
  // The stored range label shows its first date zero-padded as 2025/02/03.
  EXPECT_NE(d.findChild<QLabel*>("storedRange")->text().indexOf("2025/02/03"), -1);

  // The two actions after loading exclude each other.
  QCheckBox *off = nullptr, *standby = nullptr;
  for (QCheckBox* c : d.findChildren<QCheckBox*>()) {
    if (c->text() == "保存・シャットダウン(&S)") off = c;
    if (c->text() == "保存・スタンバイ(&S)") standby = c;
  }
  ASSERT_TRUE(off && standby);
  // Checking shutdown clears standby, and afterLoad follows the box that is left checked.
  off->setChecked(true);
  EXPECT_FALSE(standby->isChecked());
  EXPECT_EQ(d.options().afterLoad, kPowerOff);
}

TEST_F(DialogsTest, WithoutAStoreTheTemporaryFileCannotBeChosen) {
  LoadOptions o;
  o.source = SourceChoice::kDataFolder;
  o.first = makeStoreTime(2026, 1, 5);
  o.last = makeStoreTime(2026, 6, 12);
  // An empty LenFile with false means no stored file; the source then reads back as the internet
  // even though the data folder was asked for.
  ReadOptionsDialog d(o, LenFile{}, false, o.last, "/tmp", nullptr);
  EXPECT_FALSE(radioNamed(&d, "一時ファイル(&T)")->isEnabled());
  EXPECT_EQ(d.findChild<QLabel*>("storedRange")->text(), "ファイル無し");
  EXPECT_EQ(d.options().source, SourceChoice::kInternet);
}

TEST_F(DialogsTest, PickerTextsReadBackAtTheirPositions) {
  // The cases include a year end and a leap day, and each must parse from and format back to the
  // same yyyy/MM/dd text.
  const struct { const char* text; int y, m, d; } cases[] = {
      {"2026/06/12", 2026, 6, 12}, {"1999/12/31", 1999, 12, 31}, {"2024/02/29", 2024, 2, 29}};
  for (const auto& c : cases) {
    const CivilDate d = breakDown(pickerDate(QString::fromLatin1(c.text)));
    EXPECT_EQ(d.year, c.y) << c.text;
    EXPECT_EQ(d.month, c.m) << c.text;
    EXPECT_EQ(d.day, c.d) << c.text;
    EXPECT_EQ(pickerText(makeStoreTime(c.y, c.m, c.d)), QString::fromLatin1(c.text));
  }
}

TEST_F(DialogsTest, ThreadCountKeepsTheSettingWhenNothingIsChosen) {
  ThreadCountDialog four(4, nullptr);
  EXPECT_EQ(four.objectName(), "INET_THREAD_DLG");
  EXPECT_TRUE(radioNamed(&four, "4スレッド(&4)")->isChecked());
  radioNamed(&four, "16スレッド(&H)")->setChecked(true);
  // threads() follows the radio button checked now, not the count given at construction.
  EXPECT_EQ(four.threads(), 16);
  ThreadCountDialog odd(3, nullptr);  // not a choice: none selected
  // With no button checked, threads() hands back the count it was given, 3.
  EXPECT_EQ(odd.threads(), 3);
}

TEST_F(DialogsTest, FavoritesKeepTheirOldOrder) {
  FavoritesDialog d({u"1301:a", u"7203:b", u"9984:c"}, nullptr);
  EXPECT_EQ(d.objectName(), "FAVORITES_LIST_DLG");
  // Tracing the expectation: 7203 removed, added back, then 1301 removed leaves 7203 before 9984,
  // the order of the input list.
  d.keep()->setCurrentRow(1);
  d.remove();  // 7203 goes
  d.current()->setCurrentRow(1);
  d.add();     // and comes back at the end of the kept list
  d.keep()->setCurrentRow(0);
  d.remove();  // 1301 goes
  EXPECT_EQ(d.keep()->count(), 2);
  EXPECT_EQ(d.kept(), (std::vector<std::u16string>{u"7203:b", u"9984:c"}));
}

TEST_F(DialogsTest, SplitListShowsEntriesOldestFirst) {
  PriceStore store{};
  // The store spans 2026/1/5 to 2026/3/31 and gets two weekday stocks, of which only 1301 gets
  // splits.
  ASSERT_TRUE(candora::testing::makeEmptyStore(&store, {2026, 1, 5}, {2026, 3, 31}, 4));
  StockRecord* s = candora::testing::addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 1);
  candora::testing::addWeekdayStock(&store, {1332, u"日水", u"東証1部"}, 2);
  // Newest first in the stock's list, as the preparation sorts them.
  static SplitEntry newer{findCalendarDay(&store, 2026, 3, 2), 1, 2, 0};
  static SplitEntry older{findCalendarDay(&store, 2026, 2, 2), 1, 1.5, 0};
  ptrListAppend(&s->splits, &newer);
  ptrListAppend(&s->splits, &older);
  // Only stocks registered through addSplitStock appear, so the dialog lists one row.
  addSplitStock(&store, s);

  candora::testing::RecordingMessages messages;
  SplitListDialog d(&store, &messages, nullptr);
  EXPECT_EQ(d.objectName(), "SPLIT_LIST_DLG");
  ASSERT_EQ(d.stocks()->topLevelItemCount(), 1);
  QTreeWidgetItem* row = d.stocks()->topLevelItem(0);
  EXPECT_EQ(row->text(0), "1301");
  // The stock's row shows the first entry in its list, the newest, dated 2026/3/2 with ratio 2.
  EXPECT_EQ(row->text(2), "2026/3/2");
  EXPECT_EQ(row->text(3), "2");
  d.chooseRow(0);
  EXPECT_EQ(d.entriesLabel()->text(), "極洋");
  // The entry list reverses the stock's order: 2026/2/2 comes first and the second line shows the
  // 1 : 2 ratio with three decimals.
  ASSERT_EQ(d.entries()->topLevelItemCount(), 2);
  EXPECT_EQ(d.entries()->topLevelItem(0)->text(0), "2026/2/2");
  EXPECT_EQ(d.entries()->topLevelItem(1)->text(1), "前 : 後 = 1.000 : 2.000");
  // Row -1 stands for a click outside any item and only produces a message.
  d.chooseRow(-1);
  EXPECT_TRUE(messages.sawText(u"アイテムのないところをクリックしても無効です"));

  // The list is emptied before clearStore so the store does not keep pointers to the static
  // entries.
  ptrListClear(&s->splits);  // the entries are the test's
  clearStore(&store);
}

TEST_F(DialogsTest, BusyDialogCountsEstimatesAndCancels) {
  QWidget owner;
  owner.setWindowTitle("candora");
  BusyDialog busy(&owner);
  busy.open(u"株価読み込み中");
  // The cancel button starts disabled on each open.
  EXPECT_FALSE(busy.cancelEnabled());
  busy.setText(u"インタネット検索中 1301");
  busy.setTotal(4);
  // Four steps of a total of 4 give 4/4 and 100% in the second line.
  for (int i = 0; i < 4; ++i) busy.step();
  EXPECT_TRUE(busy.line2().startsWith("進行状況: 4/4(100%)")) << busy.line2().toStdString();
  // While busy the owner's title shows an estimated end time; closing restores the title it had
  // before.
  EXPECT_TRUE(owner.windowTitle().startsWith("終了予定 "));
  busy.clickCancel();  // disabled: no effect
  EXPECT_FALSE(busy.cancelled());
  busy.enableCancel(true);
  busy.clickCancel();
  EXPECT_TRUE(busy.cancelled());
  busy.close();
  EXPECT_EQ(owner.windowTitle(), "candora");
  busy.open(u"株価読み込み中");  // a new command starts uncancelled
  EXPECT_FALSE(busy.cancelled());
  busy.close();
}

TEST_F(DialogsTest, ShutdownDialogChecksThePlannedAction) {
  ShutdownDialog off(kPowerOff, nullptr);
  EXPECT_EQ(off.objectName(), "ShutDownDlg");
  // ShutdownDialog reports kPowerOff as choice 1 and kPowerStandby as 2, and choose() replaces the
  // choice, here with 4.
  EXPECT_EQ(off.choice(), 1);
  EXPECT_TRUE(radioNamed(&off, "自動シャットダウン")->isChecked());
  ShutdownDialog standby(kPowerStandby, nullptr);
  EXPECT_EQ(standby.choice(), 2);
  standby.choose(4);
  EXPECT_EQ(standby.choice(), 4);
}

}  // namespace
}  // namespace candora::app
