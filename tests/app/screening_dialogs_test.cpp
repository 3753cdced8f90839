// The screening and simulation dialogs and windows: what they show of the
// core's conditions and results, what they refuse, and the frame's commands
// 500-503, 506 and 325 over a small market built in memory.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>

#include "analysis/candles.h"
#include "analysis/cond_editors.h"
#include "analysis/indicator_pass.h"
#include "analysis/screening.h"
#include "app/app_fixture.h"
#include "app/command_ids.h"
#include "app/condition_dialog.h"
#include "app/chart_area.h"
#include "app/chart_window.h"
#include "app/extract_list_window.h"
#include "app/list_window.h"
#include "app/list_editor_dialog.h"
#include "app/main_frame.h"
#include "app/qt_messages.h"
#include "app/range_editor_dialog.h"
#include "app/sim_busy_dialog.h"
#include "app/sim_commands.h"
#include "app/sim_options_dialog.h"
#include "app/sim_result_dialog.h"
#include "app/sim_stock_window.h"
#include "chart/chart_options.h"
#include "common/recording_ui.h"
#include "common/store_builder.h"

namespace candora::app {
namespace {

using candora::testing::RecordingMessages;
using candora::testing::TempFolder;

class ScreeningDialogsTest : public ::testing::Test {
 protected:
  // Runs before every test, ahead of any widget the test builds, so each frame and dialog has the
  // test application under it.
  void SetUp() override { candora::testing::testApp(); }

  // A frame whose session holds a small market, as a load leaves it.
  std::unique_ptr<MainFrame> frameWithMarket(int extra = 12) {
    // The data folder is this fixture's temporary folder, so files a test writes, such as
    // extdll.csv, stay within that test.
    FrameSetup setup;
    setup.programFolder = "/nonexistent";
    setup.dataFolder = data.path();
    setup.now = 1781524800;
    // The frame reports through the recorder, so tests read messages.shown instead of facing
    // message boxes.
    setup.messages = &messages;
    auto f = std::make_unique<MainFrame>(setup);
    Session& s = f->session();
    // Room for the three named stocks plus the generated ones; EXPECT rather than ASSERT because a
    // void-returning check cannot sit in a function that returns the frame.
    EXPECT_TRUE(candora::testing::makeEmptyStore(&s.store, {2025, 1, 6}, {2025, 6, 27}, 3 + extra));
    candora::testing::addWeekdayStock(&s.store, {1301, u"極洋", u"東証1部"}, 1);
    candora::testing::addWeekdayStock(&s.store, {1332, u"日本水産", u"東証2部"}, 2, 3);
    candora::testing::addWeekdayStock(&s.store, {1333, u"マルハ", u"ETF & REIT"}, 3);
    for (int k = 0; k < extra; ++k)
      candora::testing::addWeekdayStock(&s.store, {1400 + k, u"銘柄", u"東証1部"}, 10 + k, k % 4 == 3 ? 5 : 0);
    // Stocks are prepared before the indicator pass runs over the store, and both are done before
    // the session is marked loaded.
    prepareStocks(&s.store);
    runIndicatorPass(&s.store, 1, nullptr, 0, nullptr);
    s.loaded = true;
    // Extraction titles and runs below use this date, the store's last one.
    s.displayDate = s.store.lastDate;
    s.currentStock = 0;
    f->show();
    return f;
  }

  // Price conditions that fire often enough to give every kind of result.
  static void priceSet(ConditionSets* sets, int set, double lower, double upper) {
    // A bound is switched on only when its value is positive, so priceSet(sets, 3, 0, 600) gives
    // an upper bound of 600 alone, and priceSet(sets, 2, 0, 0) enables the slot with no bound at
    // all.
    EXTRA_RANGE* r = sets->range(set, kSlotPrice);
    r->enabled = 1;
    r->lower_on = lower > 0;
    r->lower = lower;
    r->upper_on = upper > 0;
    r->upper = upper;
  }

  // Subwindows come back in the MDI area's list order, creation order by default, which lets later
  // tests take windows[1] as the second window opened.
  static QList<QWidget*> children(MainFrame* f, const QString& name) {
    QList<QWidget*> out;
    for (QMdiSubWindow* w : f->mdiArea()->subWindowList())
      if (w->widget() && w->widget()->objectName() == name) out << w->widget();
    return out;
  }

  static QStringList rowTexts(const QTreeWidgetItem* item, int columns) {
    QStringList out;
    for (int c = 0; c < columns; ++c) out << item->text(c);
    return out;
  }

  // Pads with empty strings when the core gives fewer cells than the tree has columns, so a row
  // from the widget and a row from the core compare at the same width.
  static QStringList coreRow(const std::vector<std::u16string>& cells, int columns) {
    QStringList out;
    for (int c = 0; c < columns; ++c) out << (c < static_cast<int>(cells.size()) ? toQString(cells[c]) : QString());
    return out;
  }

  TempFolder data;
  RecordingMessages messages;
};

// The table has one column per slot and one row per condition field; each cell is drawn from the
// current set.
TEST_F(ScreeningDialogsTest, ConditionTableShowsTheSetsAndRedrawsAfterAnEdit) {
  ConditionSets sets;
  EXTRA_RANGE* price = sets.range(0, kSlotPrice);
  price->enabled = 1;
  price->lower_on = 1;
  price->lower = 100.5;
  // upper_on stays off, yet the value is still drawn, rounded to two places: 2.126 shows as
  // "2.13".
  price->upper = 2.126;
  sets.list(0, kSlotCandle1)->enabled = 1;
  sets.list(0, kSlotCandle1)->setReferences({u"陽線", u"陰線"});
  ConditionDialog d(&sets, nullptr, nullptr, &messages);
  EXPECT_EQ(d.objectName(), "COND_DLG");
  EXPECT_EQ(d.windowTitle(), "抽出条件設定");
  QTreeWidget* t = d.table();
  ASSERT_EQ(t->columnCount(), kSlots);
  EXPECT_EQ(t->headerItem()->text(0), "条件");
  EXPECT_EQ(t->headerItem()->text(2), "上場");
  EXPECT_EQ(t->headerItem()->text(17), "PER");
  ASSERT_EQ(t->topLevelItemCount(), kConditionRows);
  // Only column 0 carries the row's label.
  EXPECT_EQ(rowTexts(t->topLevelItem(kRowLower), 1), QStringList{"下限値"});
  // Rows 抽出, 計算式, 下限抽出, 下限値, 上限抽出, 上限値 of the price column.
  QStringList price3;
  for (int row = 0; row < kConditionRows; ++row) price3 << t->topLevelItem(row)->text(kSlotPrice);
  EXPECT_EQ(price3, (QStringList{"有効", "", "有効", "100.50", "無効", "2.13"}));
  EXPECT_EQ(t->topLevelItem(kRowFormula)->text(kSlotCandle1), "陽線,陰線");
  EXPECT_EQ(t->topLevelItem(kRowEnabled)->text(kSlotMarket), "無効");

  // Another set in the drop-down list becomes current and is shown.
  d.setList()->setCurrentIndex(6);
  EXPECT_EQ(sets.current, 6);
  EXPECT_EQ(t->topLevelItem(kRowEnabled)->text(kSlotPrice), "無効");
  EXPECT_EQ(t->topLevelItem(kRowLower)->text(kSlotPrice), "0.00");

  // A click on the column title opens the range editor; OK redraws the column.
  candora::testing::answerNextModal([](QWidget* w) {
    auto* r = qobject_cast<RangeEditorDialog*>(w);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->objectName(), "COND_SET_RANGE_DLG");
    EXPECT_EQ(r->lowerEdit()->text(), "0.00");
    r->enabledBox()->setChecked(true);
    r->upperBox()->setChecked(true);
    // Surrounding spaces are dropped and the value is kept to two places: " 250.456 " becomes
    // 250.46 both in the cell and in the stored range.
    r->upperEdit()->setText(" 250.456 ");
    r->accept();
  });
  // The editor works on the current set, 6, so set 0's volume range stays disabled.
  d.editColumn(kSlotVolume);
  EXPECT_EQ(t->topLevelItem(kRowEnabled)->text(kSlotVolume), "有効");
  EXPECT_EQ(t->topLevelItem(kRowUpper)->text(kSlotVolume), "250.46");
  EXPECT_EQ(sets.range(6, kSlotVolume)->upper, 250.46);
  EXPECT_EQ(sets.range(0, kSlotVolume)->enabled, 0);
}

// A real plug-in's column: its editor shows the host's dialog on the range
// controls (the golden-cross one with its four signal kinds), the plug-in
// parses what comes back and the column is redrawn from it.
TEST_F(ScreeningDialogsTest, PluginColumnsEditThroughTheHostsDialogs) {
  // Each case names a built plug-in, the object name its editor dialog should have, and the
  // formula text expected afterwards.
  struct Case {
    const char* file;
    const char* dialog;
    const char* formula;  // the formula row afterwards
  };
  for (const Case& c : {Case{"sigmaenv.so", "RANGE_DLG", ""}, Case{"golden.so", "GC_RANGE_DLG", "1xxx"}}) {
    SCOPED_TRACE(c.file);
    // extdll.csv lists exactly one plug-in per case, so discovery must find one and the plug-in
    // column is index kSlots.
    candora::testing::writeFileBytes(data.file("extdll.csv"), std::string(c.file) + "\r\n");
    // The built plug-ins are looked up in this environment variable's folder; the case fails when
    // it is not set.
    const char* bin = std::getenv("CANDORA_BIN_DIR");
    ASSERT_TRUE(bin);
    PluginHost host;
    ASSERT_EQ(discoverPlugins(&host, bin, data.path(), &messages), 1);
    ConditionSets sets;
    // Set 4 is current, so the edit must land in set 4 and leave set 3 disabled, which the plug-in
    // object confirms below.
    sets.current = 4;
    {
      ConditionDialog d(&sets, &host, nullptr, &messages);
      QTreeWidget* t = d.table();
      // Plug-in columns follow the built-in slots, one per active line.
      ASSERT_EQ(t->columnCount(), kSlots + host.activeLines);
      EXPECT_EQ(t->headerItem()->text(kSlots), toQString(pluginLineNames(&host)[0]));
      EXPECT_EQ(t->topLevelItem(kRowEnabled)->text(kSlots), "無効");
      QString shownName;
      candora::testing::answerNextModal([&](QWidget* w) {
        // The program's plug-in dialogs name their controls by id.
        auto* d = qobject_cast<QDialog*>(w);
        shownName = w->objectName();
        auto* enabled = w->findChild<QCheckBox*>("1400");
        auto* lowerOn = w->findChild<QCheckBox*>("1404");
        auto* lower = w->findChild<QLineEdit*>("1403");
        // Without the expected controls the dialog is rejected so the modal loop returns, and the
        // later checks then fail on the name and texts.
        if (!d || !enabled || !lowerOn || !lower) {
          if (d) d->reject();
          return;
        }
        enabled->setChecked(true);
        lowerOn->setChecked(true);
        lower->setText("-1.5");
        // Kind boxes 1600 to 1603 exist only in the golden-cross dialog; checking the first alone
        // yields the "1xxx" formula, while the other plug-in keeps an empty formula row.
        for (int k = 0; k < 4; ++k)
          if (auto* kind = w->findChild<QCheckBox*>(QString::number(1600 + k))) kind->setChecked(k == 0);
        d->accept();
      });
      d.editColumn(kSlots);
      EXPECT_EQ(shownName, c.dialog);
      EXPECT_EQ(t->topLevelItem(kRowEnabled)->text(kSlots), "有効");
      EXPECT_EQ(t->topLevelItem(kRowFormula)->text(kSlots), c.formula);
      EXPECT_EQ(t->topLevelItem(kRowLowerOn)->text(kSlots), "有効");
      EXPECT_EQ(t->topLevelItem(kRowLower)->text(kSlots), "-1.50");
      EXPECT_EQ(host.active[0]->object->condition_enabled(4, 0), 1);
      EXPECT_EQ(host.active[0]->object->condition_enabled(3, 0), 0);
    }
    unloadPlugins(&host);
  }
}

TEST_F(ScreeningDialogsTest, RangeEditorRefusesWhatTheCoreRefusesAndKeepsTheCondition) {
  struct Case {
    bool lowerOn;
    const char* lower;
    bool upperOn;
    const char* upper;
    std::u16string message;
  };
  // Every case has at least one checked bound whose text does not read; in the fourth case the
  // lower text "x" is not checked and raises nothing, so the warning is about the upper bound.
  const Case cases[] = {
      {true, "abc", false, "1", kBadLowerText},
      {true, "1234567890123456", false, "1", kBadLowerText},  // 16 characters
      {true, "", false, "", kBadLowerText},
      {false, "x", true, "12,5", kBadUpperText},
      {true, "5", true, "1e", kBadUpperText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lower + std::string("|") + c.upper);
    EXTRA_RANGE r;
    // Starting values that differ from the defaults show any partial write after a refused OK.
    r.lower = 7;
    r.upper = 9;
    messages.shown.clear();
    bool stayedOpen = false;
    candora::testing::answerNextModal([&](QWidget* w) {
      auto* d = qobject_cast<RangeEditorDialog*>(w);
      ASSERT_TRUE(d);
      d->enabledBox()->setChecked(true);
      d->lowerBox()->setChecked(c.lowerOn);
      d->lowerEdit()->setText(QString::fromUtf8(c.lower));
      d->upperBox()->setChecked(c.upperOn);
      d->upperEdit()->setText(QString::fromUtf8(c.upper));
      // OK with bad text shows one warning and leaves the dialog visible; the handler then rejects
      // it so the modal call can return.
      d->findChild<QPushButton*>("ok")->click();
      stayedOpen = d->isVisible();
      d->reject();
    });
    // A rejected dialog returns false and writes nothing back, not even the enabled box that was
    // checked.
    EXPECT_FALSE(editRangeCondition(&r, &messages, nullptr));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, c.message);
    EXPECT_EQ(messages.shown[0].caption, kCaptionWarning);
    EXPECT_EQ(r.enabled, 0);
    EXPECT_EQ(r.lower, 7);
    EXPECT_EQ(r.upper, 9);
  }

  // An unchecked bound that does not read keeps its value; OK stores the rest.
  EXTRA_RANGE r;
  r.upper = 9;
  messages.shown.clear();
  candora::testing::answerNextModal([](QWidget* w) {
    auto* d = qobject_cast<RangeEditorDialog*>(w);
    d->enabledBox()->setChecked(true);
    d->lowerBox()->setChecked(true);
    d->lowerEdit()->setText("100");
    d->upperEdit()->setText("junk");
    d->findChild<QPushButton*>("ok")->click();
  });
  EXPECT_TRUE(editRangeCondition(&r, &messages, nullptr));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(r.enabled, 1);
  EXPECT_EQ(r.lower_on, 1);
  EXPECT_EQ(r.lower, 100);
  EXPECT_EQ(r.upper_on, 0);
  EXPECT_EQ(r.upper, 9);
}

TEST_F(ScreeningDialogsTest, ListEditorRefusesASixteenthStringAndStoresInCandidateOrder) {
  EXTRA_STR_LIST cond;
  QStringList chosenShown;
  candora::testing::answerNextModal([&](QWidget* w) {
    auto* d = qobject_cast<ListEditorDialog*>(w);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->objectName(), "COND_SET_STR_LIST_DLG");
    EXPECT_EQ(d->windowTitle(), "抽出条件設定");
    ASSERT_EQ(d->candidates()->count(), kCandleClasses);
    // Chosen from the last candidate upward: each goes on top.
    for (int k = kCandleClasses - 1; k >= 0; --k) d->add(k);
    // A duplicate is ignored without a message, so the message count stays kCandleClasses minus
    // kMaxListStrings.
    d->add(kCandleClasses - 1);  // already there: nothing, no message
    for (int k = 0; k < d->chosen()->count(); ++k) chosenShown << d->chosen()->item(k)->text();
    d->enabledBox()->setChecked(true);
    d->accept();
  });
  ASSERT_TRUE(editListCondition(&cond, kSlotCandle1, &messages, nullptr));
  ASSERT_EQ(messages.shown.size(), static_cast<size_t>(kCandleClasses - kMaxListStrings));
  for (const auto& m : messages.shown) EXPECT_EQ(m.text, u"選択できる文字列は15個までです。");
  ASSERT_EQ(chosenShown.size(), kMaxListStrings);
  EXPECT_EQ(chosenShown.front(), toQString(listCandidates(kSlotCandle1)[kCandleClasses - kMaxListStrings]));
  EXPECT_EQ(cond.enabled, 1);
  ASSERT_EQ(cond.count(), kMaxListStrings);
  // Candidate order, not the order of choosing.
  const auto candidates = listCandidates(kSlotCandle1);
  for (int k = 0; k < kMaxListStrings; ++k)
    EXPECT_EQ(cond.at(k), candidates[static_cast<size_t>(kCandleClasses - kMaxListStrings + k)]);

  // Cancel stores nothing, even after a removal.
  candora::testing::answerNextModal([](QWidget* w) {
    auto* d = qobject_cast<ListEditorDialog*>(w);
    d->remove(0);
    d->enabledBox()->setChecked(false);
    d->reject();
  });
  EXPECT_FALSE(editListCondition(&cond, kSlotCandle1, &messages, nullptr));
  EXPECT_EQ(cond.count(), kMaxListStrings);
  EXPECT_EQ(cond.enabled, 1);
}

TEST_F(ScreeningDialogsTest, ExtractionOpensANewResultWindowWithHitsOverStocks) {
  auto f = frameWithMarket();
  Session& s = f->session();
  const QString all = QString::number(s.store.stockCount);

  // Only disabled conditions: nothing, rather than every stock.
  s.conditions.range(0, kSlotVolume)->lower_on = 1;
  f->command(kCmdExtract);
  QList<QWidget*> windows = children(f.get(), "mychild5");
  ASSERT_EQ(windows.size(), 1);
  auto* first = qobject_cast<ExtractListWindow*>(windows[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->table().rowCount(), 0);
  // The status reads hits over the store's stock count.
  EXPECT_EQ(first->statusText(), "0/" + all);
  EXPECT_EQ(first->windowTitle(), toQString(extractListTitle(0, s.displayDate)));

  // Through the condition dialog's 抽出 button: a second window, set 3's hits.
  priceSet(&s.conditions, 3, 0, 600);
  candora::testing::answerNextModal([](QWidget* w) {
    auto* d = qobject_cast<ConditionDialog*>(w);
    ASSERT_TRUE(d);
    // The set is chosen and 抽出 pressed while the condition dialog is still open; the extraction
    // opens a second window rather than reusing the first.
    d->chooseSet(3);
    d->findChild<QPushButton*>("extract")->click();
  });
  f->command(kCmdConditions);
  windows = children(f.get(), "mychild5");
  ASSERT_EQ(windows.size(), 2);
  auto* second = qobject_cast<ExtractListWindow*>(windows[1]);
  ASSERT_TRUE(second);
  std::vector<int> expected;
  // The core run with the same inputs gives the expected stock indices; the two checks after it
  // make sure the price bound picks some stocks but not all.
  runExtraction(s.conditions, &s.store, &s.statements, &s.plugins, 3, s.displayDate, &expected);
  ASSERT_GT(expected.size(), 0u);
  ASSERT_LT(static_cast<int>(expected.size()), s.store.stockCount);
  ASSERT_EQ(second->table().rowCount(), static_cast<int>(expected.size()));
  // Rows follow the core's order, with the code in column 0 and the name in column 1.
  for (size_t k = 0; k < expected.size(); ++k) {
    const StockRecord* st = &s.store.stocks[expected[k]];
    EXPECT_EQ(toQString(second->table().cell(static_cast<int>(k), 0)), QString::number(st->code));
    EXPECT_EQ(second->table().cell(static_cast<int>(k), 1), std::u16string(stockName(st)));
  }
  EXPECT_EQ(second->statusText(), QString::number(expected.size()) + "/" + all);
  EXPECT_EQ(second->windowTitle(), toQString(extractListTitle(3, s.displayDate)));
  EXPECT_EQ(first->statusText(), "0/" + all);  // the first window keeps its run

  // Clearing the store empties them.
  f->command(kCmdClear);
  EXPECT_EQ(second->table().rowCount(), 0);
}

TEST_F(ScreeningDialogsTest, SimOptionsDisableInactiveSetsAndStoreEachClickAtOnce) {
  auto f = frameWithMarket(0);
  Session& s = f->session();
  // Set 2 has an enabled price slot with no bounds, which is enough to make it active.
  priceSet(&s.conditions, 2, 0, 0);
  s.conditions.list(7, kSlotMarket)->enabled = 1;  // an empty enabled list still makes the set active
  s.simOptions.flag[2] = false;
  candora::testing::answerNextModal([&](QWidget* w) {
    auto* d = qobject_cast<SimOptionsDialog*>(w);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->objectName(), "SIM_DLG");
    EXPECT_EQ(d->windowTitle(), "シミュレーション条件設定");
    for (int flag = 0; flag < kSimFlags; ++flag) {
      SCOPED_TRACE(flag);
      EXPECT_EQ(d->box(flag)->text(), QString::fromUtf16(kSimOptionLabels[flag]));
      // Only active sets (2 and 7) and the next-open option can be toggled; every other box is
      // disabled.
      EXPECT_EQ(d->box(flag)->isEnabled(), flag == 2 || flag == 7 || flag == kNextOpenFlag);
    }
    EXPECT_TRUE(d->box(0)->isChecked());  // disabled, but showing its flag
    EXPECT_FALSE(d->box(2)->isChecked());
    // Each click writes the flag into simOptions at once, so the later reject does not undo either
    // change.
    d->box(2)->click();
    d->box(kNextOpenFlag)->click();
    EXPECT_TRUE(s.simOptions.flag[2]);
    EXPECT_TRUE(s.simOptions.flag[kNextOpenFlag]);
    d->reject();  // Cancel only closes
  });
  f->command(kCmdSimOptions);
  EXPECT_TRUE(s.simOptions.flag[2]);
  EXPECT_TRUE(s.simOptions.flag[kNextOpenFlag]);
}

TEST_F(ScreeningDialogsTest, OneStockRunFillsOneResultWindow) {
  auto f = frameWithMarket(0);
  Session& s = f->session();
  priceSet(&s.conditions, 0, 0, 560);
  priceSet(&s.conditions, 5, 540, 0);
  s.currentStock = 1;
  // Running twice still leaves one result window; the second run reuses it.
  f->command(kCmdSimulateOne);
  f->command(kCmdSimulateOne);
  const QList<QWidget*> windows = children(f.get(), "mychild6");
  ASSERT_EQ(windows.size(), 1);
  auto* w = qobject_cast<SimStockWindow*>(windows[0]);
  EXPECT_EQ(w->windowTitle(), "シミュレーション結果");

  ScreenContext ctx;
  beginScreening(&ctx, &s.store, &s.statements, &s.plugins, 0);
  SimStockRun run;
  // The core result for stock 1 is computed again here; the window must show its columns and one
  // row per set.
  ASSERT_GT(simulateStock(s.conditions, ctx, 1, false, &run), 0);
  const auto columns = simStockColumns(run);
  ASSERT_EQ(w->view()->columnCount(), static_cast<int>(columns.size()));
  ASSERT_EQ(w->view()->topLevelItemCount(), kSets);
  for (int set = 0; set < kSets; ++set)
    EXPECT_EQ(rowTexts(w->view()->topLevelItem(set), w->view()->columnCount()),
              coreRow(simStockRow(run, set), w->view()->columnCount()))
        << set;
}

TEST_F(ScreeningDialogsTest, MarketRunThroughTheBusyDialogMatchesTheCore) {
  auto f = frameWithMarket();
  Session& s = f->session();
  priceSet(&s.conditions, 0, 0, 560);
  priceSet(&s.conditions, 1, 0, 530);
  priceSet(&s.conditions, 5, 545, 0);
  // Set 1 is active, but with its flag off the market run leaves it out, so its hit count must be
  // 0.
  s.simOptions.flag[1] = false;  // active but left out of the market run
  ScreeningCommands* sc = f->screening();
  QString busyTitle;
  // started fires while the run is under way, which lets the test see the busy dialog shown and
  // the commands marked as running.
  QObject::connect(sc->busyDialog(), &SimBusyDialog::started, [&] {
    busyTitle = sc->busyDialog()->windowTitle();
    EXPECT_TRUE(sc->busyDialog()->isVisible());
    EXPECT_TRUE(sc->running());
  });
  f->command(kCmdSimulateAll);
  EXPECT_EQ(busyTitle, "全銘柄シミュレート計算中");
  EXPECT_FALSE(sc->busyDialog()->isVisible());

  ScreenContext ctx;
  beginScreening(&ctx, &s.store, &s.statements, &s.plugins, 0);
  SimSummary core;
  // An independent core run with the same conditions and options gives the per-set totals the
  // command's summary must match.
  ASSERT_GT(simulateMarket(s.conditions, ctx, s.simOptions, 1, nullptr, &core), 0);
  const SimSummary& got = sc->summary();
  EXPECT_EQ(sc->busyDialog()->text(), toQString(simBusyText(got.threads)));
  for (int set = 0; set < kSets; ++set) {
    EXPECT_EQ(got.hits[set], core.hits[set]) << set;
    EXPECT_EQ(got.sum[set], core.sum[set]) << set;
    EXPECT_EQ(got.stocksWithHits[set], core.stocksWithHits[set]) << set;
  }
  EXPECT_EQ(got.hits[1], 0);
  EXPECT_GT(got.hits[5], 0);

  SimResultDialog* d = sc->resultDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->objectName(), "ALL_SIM_DLG");
  EXPECT_EQ(d->windowTitle(), "全銘柄シミュレーション結果");
  EXPECT_TRUE(d->isVisible());
  // The result dialog is modeless, so the frame stays usable while it is open.
  EXPECT_FALSE(d->isModal());
  for (int set = 0; set < kSets; ++set)
    EXPECT_EQ(rowTexts(d->summaryTable()->topLevelItem(set), 4), coreRow(simSummaryRow(core, set), 4)) << set;
  ASSERT_EQ(d->stockTable()->topLevelItemCount(), static_cast<int>(core.stocks.size()));
  for (size_t k = 0; k < core.stocks.size(); ++k)
    EXPECT_EQ(rowTexts(d->stockTable()->topLevelItem(static_cast<int>(k)), 13), coreRow(simResultRow(*core.stocks[k]), 13));

  // The code column sorts ascending, then descending.
  d->sortBy(0);
  d->sortBy(0);
  const int n = d->stockTable()->topLevelItemCount();
  EXPECT_EQ(d->stockTable()->topLevelItem(0)->text(0), QString::number(core.stocks.back()->code));
  EXPECT_EQ(d->stockTable()->topLevelItem(n - 1)->text(0), QString::number(core.stocks.front()->code));

  // 325 with the dialog open shows the same dialog; no second run.
  f->command(kCmdSimulateAllShow);
  EXPECT_EQ(sc->resultDialog(), d);
  // A new run closes the dialog over the old results before it frees them.
  QPointer<SimResultDialog> old = d;
  f->command(kCmdSimulateAll);
  EXPECT_FALSE(old);
  ASSERT_TRUE(sc->resultDialog());
  // The inputs did not change, so the new run lists as many stocks as before.
  EXPECT_EQ(sc->resultDialog()->stockTable()->topLevelItemCount(), static_cast<int>(core.stocks.size()));
}

TEST_F(ScreeningDialogsTest, CancellingTheMarketRunLeavesNoResults) {
  auto f = frameWithMarket();
  Session& s = f->session();
  priceSet(&s.conditions, 0, 0, 560);
  ScreeningCommands* sc = f->screening();
  // A first run that completes leaves results, so the check below shows that cancelling drops the
  // old results too.
  f->command(kCmdSimulateAll);
  ASSERT_TRUE(sc->summary().done);
  ASSERT_TRUE(sc->resultDialog());

  // Clicking cancel as soon as the run starts aborts it; the connection is dropped afterwards so
  // later runs go to completion.
  auto cancel = QObject::connect(sc->busyDialog(), &SimBusyDialog::started,
                                 [sc] { sc->busyDialog()->cancelButton()->click(); });
  f->command(kCmdSimulateAll);
  QObject::disconnect(cancel);
  EXPECT_FALSE(sc->summary().done);
  EXPECT_TRUE(sc->summary().stocks.empty());
  for (int set = 0; set < kSets; ++set) EXPECT_EQ(sc->summary().hits[set], 0);
  EXPECT_FALSE(sc->resultDialog());
  EXPECT_FALSE(sc->busyDialog()->isVisible());

  // 325 then runs again, since no results are left.
  f->command(kCmdSimulateAllShow);
  EXPECT_TRUE(sc->summary().done);
  ASSERT_TRUE(sc->resultDialog());
}

TEST_F(ScreeningDialogsTest, RightClickOnAResultRowMakesThatStockCurrent) {
  auto f = frameWithMarket();
  Session& s = f->session();
  priceSet(&s.conditions, 0, 0, 560);
  priceSet(&s.conditions, 5, 545, 0);
  f->command(kCmdSimulateAll);
  SimResultDialog* d = f->screening()->resultDialog();
  ASSERT_TRUE(d);
  QTreeWidget* stocks = d->stockTable();
  ASSERT_GE(stocks->topLevelItemCount(), 3);
  // Index 0 is set first and the chosen row's stock must have an index above 0, so the change of
  // current stock can be seen.
  s.currentStock = 0;

  QTreeWidgetItem* row = stocks->topLevelItem(2);
  const int code = row->text(0).toInt();
  const int index = findStockByCode(&s.store, code);
  ASSERT_GT(index, 0);
  QString popupName;
  QStringList popupItems;
  // The context menu runs its own event loop and the emit below returns only once it closes, so a
  // timer polls every 20 ms for the popup, records it, closes it and deletes itself.
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      timer->stop();
      timer->deleteLater();
      popupName = menu->objectName();
      for (QAction* a : menu->actions()) popupItems << a->text();
      menu->close();
    }
  });
  timer->start();
  const QPoint at = stocks->visualItemRect(row).center();
  // The signal is emitted directly at the row's centre, as a right-click on that row would.
  Q_EMIT stocks->customContextMenuRequested(at);

  EXPECT_EQ(s.currentStock, index);
  EXPECT_EQ(popupName, "ALL_LIST_POPUP");
  EXPECT_EQ(popupItems, (QStringList{"選択行をクリップボードへコピー(&C)", "すべて選択(&A)\tCtrl+A", "YAHOO!(&Y)",
                                     "お気に入りに登録(&A)"}));
  // The frame told its children: the time series shows the new stock.
  const QList<QWidget*> series = children(f.get(), "mychild3");
  ASSERT_EQ(series.size(), 1);
  auto* list = qobject_cast<ListWindow*>(series[0]);
  ASSERT_TRUE(list);
  // The time series window shows one row per aligned bar of the new current stock.
  EXPECT_EQ(list->table().rowCount(), s.store.stocks[index].aligned_count);
  // The detail table shows the stock's hits.
  EXPECT_EQ(d->detailName()->text(), toQString(std::u16string(stockName(&s.store.stocks[index]))));
  const SimStockResult* r = findSimResult(f->screening()->summary(), code);
  ASSERT_TRUE(r);
  // The detail table's first row matches the core's first hit row for that stock over the
  // summary's span.
  EXPECT_EQ(rowTexts(d->detailTable()->topLevelItem(0), 4),
            coreRow(simDetailRow(*r, 0, f->screening()->summary().span), 4));

  // Clearing the store takes the results and their dialog with it.
  f->command(kCmdClear);
  EXPECT_FALSE(f->screening()->resultDialog());
  EXPECT_FALSE(f->screening()->summary().done);
}

TEST_F(ScreeningDialogsTest, TheMarketRunMarksTheShownStocksChart) {
  auto f = frameWithMarket();
  Session& s = f->session();
  priceSet(&s.conditions, 7, 0, 560);  // 売り3: magenta marks
  const QList<QWidget*> charts = children(f.get(), "mychild2");
  ASSERT_EQ(charts.size(), 1);
  auto* chart = qobject_cast<ChartWindow*>(charts[0]);
  ASSERT_TRUE(chart);
  // The chart is told about the session before pixels are counted.
  chart->sessionChanged();
  // Counts pixels whose colour bits are exactly 0xff00ff, ignoring the alpha byte, after a fresh
  // repaint.
  auto magenta = [chart] {
    chart->area()->repaintChart();  // as the option commands do
    const QImage shot = chart->area()->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) n += (shot.pixel(x, y) & 0xffffff) == 0xff00ff;
    return n;
  };
  // The chart options are shared by every test, so they are saved here and restored at the end.
  const ChartOptions saved = chartOptions();
  chartOptions().simMarks = 1;
  EXPECT_EQ(magenta(), 0);  // no run yet

  f->command(kCmdSimulateAll);
  const SimStockResult* r = findSimResult(f->screening()->summary(), s.store.stocks[s.currentStock].code);
  ASSERT_TRUE(r);
  // The current stock must have hits in set 7, or there would be no marks to draw.
  ASSERT_FALSE(r->hitLists[7].empty());
  // More than 100 magenta pixels shows the marks are drawn; switching the option off must remove
  // every one.
  EXPECT_GT(magenta(), 100);
  chartOptions().simMarks = 0;
  EXPECT_EQ(magenta(), 0);
  // Marks are switched back on so that the check after clearing shows the results were dropped,
  // not hidden by the option.
  chartOptions().simMarks = 1;

  // The marks go with the results when the store is cleared.
  f->command(kCmdClear);
  // After the clear, the chart's source no longer points to any simulation results.
  EXPECT_EQ(chart->area()->source().sim, nullptr);
  chartOptions() = saved;
}

}  // namespace
}  // namespace candora::app
