/*
 * Top-level MDI window that owns the Session and routes every command. It builds a frame menu set
 * and a chart menu set and swaps the menu bar between them as the active child changes. commands_
 * maps ids to handlers; ids it does not hold go to window switching or to the active child. Load,
 * save and export run inside a BusyScope, during which command and closeEvent refuse input. Any
 * command-line switch starts an unattended load, and a failure ends the program. The exit paths
 * set closing_ so that cleanup is not repeated.
 */
#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include "app/all_list_window.h"
#include "app/background_work.h"
#include "app/busy_dialog.h"
#include "app/calendar_dialog.h"
#include "app/chart_commands.h"
#include "app/chart_export.h"
#include "app/chart_print.h"
#include "app/chart_window.h"
#include "app/command_ids.h"
#include "app/favorites_dialog.h"
#include "app/info_dialog.h"
#include "app/menus.h"
#include "app/performance_dialog.h"
#include "app/plugin_select_dialog.h"
#include "app/qt_messages.h"
#include "app/read_options_dialog.h"
#include "app/series_window.h"
#include "app/sim_commands.h"
#include "app/statements_window.h"
#include "app/shutdown_dialog.h"
#include "app/split_list_dialog.h"
#include "app/text_input_dialog.h"
#include "app/version_dialog.h"
#include "chart/chart_options.h"
#include "platform/data_folder.h"
#include "platform/power.h"
#include "session/command_line.h"
#include "session/favorites.h"

namespace candora::app {
namespace {

// The maker's page (command 702).
constexpr char kMakerPage[] = "https://velvasoft.example/candora/";

// Counts a long command so that the frame ignores its own commands meanwhile.
struct BusyScope {
  // busyDepth_ stays raised for the whole scope, including early returns, and nested scopes stack.
  explicit BusyScope(int* depth) : depth_(depth) { ++*depth_; }
  ~BusyScope() { --*depth_; }
  int* depth_;
};

}  // namespace

// Messages come from setup when injected, go to stderr for unattended runs (any switch), and
// appear as boxes otherwise.
MainFrame::MainFrame(const FrameSetup& setup) : setup_(setup) {
  setObjectName(QStringLiteral("namigui"));
  setWindowTitle(QString::fromUtf8(kProductName) + QStringLiteral(" ") + QString::fromUtf8(kVersionText));
  if (setup.messages) {
    messages_ = setup.messages;
  } else if (setup.switches) {
    ownMessages_ = std::make_unique<StderrMessages>();
    messages_ = ownMessages_.get();
  } else {
    ownMessages_ = std::make_unique<BoxMessages>(this);
    messages_ = ownMessages_.get();
  }
  // 1. Plug-ins (with the rest of the session's start-up).
  openSession(&session_, setup.programFolder, setup.dataFolder, setup.now, messages_);
  // Clears any stored planned power action at start, so only the read dialog or the switches can
  // set one.
  session_.options.afterLoad = kPowerNone;
  // 2. The MDI client.
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("MDICLIENT"));
  setCentralWidget(mdi_);
  busy_ = new BusyDialog(this);
  screening_ = new ScreeningCommands(
      &session_, messages_,
      ScreeningFrame{this, [this](ChildWindow* c) { return addChild(c); }, [this](int i) { setCurrentStock(i); },
                     [this](int id) { command(id); }});
  buildMenus();
  buildCommandTable();
  connect(mdi_, &QMdiArea::subWindowActivated, this, &MainFrame::showMenuFor);
  resize(1200, 760);
  // 3. The list column widths; 4. three children side by side; 8. nothing loaded yet.
  ListWindow::readLayouts(session_.defaultFolder);
  openChildrenSideBySide();
  // Needs actions_, which buildMenus has filled, so that the data commands can be disabled.
  setLoadedState(false);
  setChecked(kCmdFormatBinary, true);
  syncChartOptionChecks(this);
  rebuildFavorites();
  // 10. Any switch loads at once.
  if (setup.switches) QTimer::singleShot(0, this, &MainFrame::runUnattended);
}

MainFrame::~MainFrame() {
  // Children closing during destruction would activate others and swap menus.
  disconnect(mdi_, nullptr, this, nullptr);
  // When closing_ is already set, an exit path has cleared the session and shut down the plug-ins.
  if (!closing_) {
    clearSession(&session_, *messages_, false);
    shutdownPlugins(&session_.plugins);
  }
}

void MainFrame::buildMenus() {
  frameMenus_ = app::buildMenus(false, this, &favoriteMenus_[0], &windowMenus_[0]);
  chartMenus_ = app::buildMenus(true, this, &favoriteMenus_[1], &windowMenus_[1]);
  for (const QList<QMenu*>* menus : {&frameMenus_, &chartMenus_}) {
    for (QMenu* top : *menus) {
      QList<QMenu*> all = top->findChildren<QMenu*>();
      all.push_front(top);
      for (QMenu* m : all)
        for (QAction* a : m->actions())
          if (a->data().isValid()) actions_.emplace(a->data().toInt(), a);
    }
  }
  for (QMenu* w : windowMenus_) connect(w, &QMenu::aboutToShow, this, &MainFrame::rebuildWindowMenu);
  // One menu bar; its top-level menus follow the active child.
  menuBar()->setObjectName(QStringLiteral("IDM_MENU"));
  for (QMenu* m : frameMenus_) menuBar()->addMenu(m);
  connect(menuBar(), &QMenuBar::triggered, this, [this](QAction* a) {
    if (a->data().isValid()) command(a->data().toInt());
  });
  // The shortcuts live on the frame, so they work whichever child is active.
  for (const Accelerator& acc : acceleratorTable()) {
    auto* sc = new QShortcut(QKeySequence(QString::fromLatin1(acc.keys)), this);
    const int id = acc.id;
    connect(sc, &QShortcut::activated, this, [this, id] { command(id); });
  }
}

void MainFrame::showMenuFor(QMdiSubWindow* active) {
  const auto* child = active ? qobject_cast<ChildWindow*>(active->widget()) : nullptr;
  const bool chart = child && child->isChart();
  const QString name = chart ? QStringLiteral("IDM_CHAT_MENU") : QStringLiteral("IDM_MENU");
  // The object name records which set is on the bar, so an unchanged kind skips the rebuild.
  if (menuBar()->objectName() == name) return;
  menuBar()->clear();
  for (QMenu* m : chart ? chartMenus_ : frameMenus_) menuBar()->addMenu(m);
  menuBar()->setObjectName(name);
}

void MainFrame::buildCommandTable() {
  commands_ = {
      {kCmdClear, [this] { clear(); }},
      {kCmdLoad, [this] { load(); }},
      {kCmdSave, [this] { save(); }},
      {kCmdExportAll, [this] { exportStore(kSaveAskFolder, false); }},
      {kCmdExportFromDate, [this] { exportStore(kSaveAskFolder, true); }},
      {kCmdExportCurrent, [this] { exportStore(kSaveAskFolder | kSaveCurrentStock, false); }},
      {kCmdExportPerStock, [this] { exportStore(kSaveAskFolder | kSaveEveryStock, false); }},
      {kCmdQuit, [this] { close(); }},
      {kCmdDeleteStore, [this] { deleteStore(); }},
      {kCmdPrint, [this] { printCharts(&session_, messages_, this); }},
      {kCmdMetafile, [this] { exportChart(&session_, messages_, this); }},
      {kCmdFormatBinary, [this] {
         session_.saveFormat = StoreFormat::kBinary;
         setChecked(kCmdFormatBinary, true);
         setChecked(kCmdFormatText, false);
       }},
      {kCmdFormatText, [this] {
         session_.saveFormat = StoreFormat::kText;
         setChecked(kCmdFormatBinary, false);
         setChecked(kCmdFormatText, true);
       }},
      {kCmdFindCode, [this] { findCode(); }},
      {kCmdFindName, [this] { findName(); }},
      {kCmdDisplayDate, [this] { pickDisplayDate(); }},
      {kCmdNewChart, [this] { addChild(new ChartWindow(&session_))->show(); notifyChildren(); }},
      {kCmdNewAllList, [this] { addChild(new AllListWindow(&session_))->show(); notifyChildren(); }},
      {kCmdNewSeries, [this] { addChild(new SeriesWindow(&session_))->show(); notifyChildren(); }},
      {kCmdStatements, [this] {
         for (QMdiSubWindow* w : mdi_->subWindowList())
           if (w->widget() && w->widget()->objectName() == QStringLiteral("consolidate")) return;
         addChild(new StatementsWindow(&session_))->show();
       }},
      {kCmdStatementDetail, [this] { addChild(new StatementDetailWindow(&session_))->show(); }},
      {kCmdQuotePage, [this] { openWebPage(kCmdQuotePage); }},
      {kCmdProfilePage, [this] { openWebPage(kCmdProfilePage); }},
      {kCmdChartPage, [this] { openWebPage(kCmdChartPage); }},
      {kCmdSplitList, [this] { splitList(); }},
      {kCmdPluginSelect, [this] { showPluginSelection(&session_.plugins, this); }},
      {kCmdSimulateAllShow, [this] { screening_->showAllResults(); }},
      {kCmdAddFavorite, [this] { addFavorite(); }},
      {kCmdFavoritesDialog, [this] { organizeFavorites(); }},
      {kCmdConditions, [this] { screening_->conditions(); }},
      {kCmdExtract, [this] { screening_->extract(); }},
      {kCmdSimOptions, [this] { screening_->simOptions(); }},
      {kCmdSimulateOne, [this] { screening_->simulateOne(); }},
      {kCmdSimulateAll, [this] { screening_->simulateAll(); }},
      {kCmdCascade, [this] { mdi_->cascadeSubWindows(); }},
      {kCmdTile, [this] { mdi_->tileSubWindows(); }},
      {kCmdArrangeIcons, [this] { mdi_->tileSubWindows(); }},
      {kCmdCloseAll, [this] { mdi_->closeAllSubWindows(); }},
      {kCmdCloseActive, [this] { mdi_->closeActiveSubWindow(); }},
      {kCmdHelp, [this] { openHelp(); }},
      {kCmdVersion, [this] { showVersion(); }},
      {kCmdWebSite, [this] { openMakerPage(); }},
  };
  // Every id in the favorite range gets a handler even when no favorite uses it; openFavorite
  // drops the ids that have no entry.
  for (int id = kCmdFirstFavorite; id <= kCmdLastFavorite; ++id)
    commands_[id] = [this, id] { openFavorite(id); };
  for (int id : kChartOptionCommands) commands_[id] = [this, id] { chartOptionCommand(this, messages_, id); };
}

void MainFrame::command(int id) {
  // The frame takes no commands while a long one runs.
  if (isBusy() || screening_->running()) return;
  // Window-menu entries carry kFirstMdiChild plus their index; for example, the third window is
  // kFirstMdiChild + 2. An index past the current list is ignored.
  if (id >= kFirstMdiChild) {
    const QList<QMdiSubWindow*> list = mdi_->subWindowList();
    if (id - kFirstMdiChild < list.size()) mdi_->setActiveSubWindow(list[id - kFirstMdiChild]);
    return;
  }
  const auto it = commands_.find(id);
  if (it != commands_.end()) {
    it->second();
    return;
  }
  // With no active child, an unknown id is dropped.
  if (ChildWindow* child = activeChild()) child->command(id);
}

QList<QAction*> MainFrame::actions(int id) const {
  QList<QAction*> out;
  const auto range = actions_.equal_range(id);
  for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
  return out;
}

void MainFrame::setChecked(int id, bool on) {
  for (QAction* a : actions(id)) {
    a->setCheckable(true);
    a->setChecked(on);
  }
}

void MainFrame::setLoadedState(bool loaded) {
  // Save is left to updateSaveEnabled, because it also depends on the unsaved state.
  for (int id : dataCommands())
    for (QAction* a : actions(id)) a->setEnabled(loaded);
  updateSaveEnabled();
}

// 204 follows unsaved on its own: a download enables it, a save disables it.
void MainFrame::updateSaveEnabled() {
  // Save is enabled only when unsaved is exactly 1 and data is loaded.
  const bool on = session_.loaded && session_.store.unsaved == 1;
  for (QAction* a : actions(kCmdSave)) a->setEnabled(on);
}

void MainFrame::rebuildFavorites() {
  for (QMenu* menu : favoriteMenus_) {
    const QList<QAction*> items = menu->actions();
    for (QAction* a : items) {
      const int id = a->data().isValid() ? a->data().toInt() : 0;
      if (id >= kCmdFirstFavorite && id <= kCmdLastFavorite) {
        // The action is removed from actions_ before it is deleted, so later setChecked or
        // setEnabled calls cannot reach a dangling pointer; deleteLater allows this to happen
        // during a menu signal.
        for (auto it = actions_.begin(); it != actions_.end();)
          it = it->second == a ? actions_.erase(it) : std::next(it);
        menu->removeAction(a);
        a->deleteLater();
      }
    }
    // Both menus number their entries from kCmdFirstFavorite in list order, so openFavorite
    // recovers the index as id minus kCmdFirstFavorite. Favorites past kCmdLastFavorite get no
    // entry.
    int id = kCmdFirstFavorite;
    for (const auto& f : session_.favorites) {
      if (id > kCmdLastFavorite) break;
      QAction* a = menu->addAction(toQString(f));
      a->setData(id);
      actions_.emplace(id, a);
      ++id;
    }
  }
}

void MainFrame::rebuildWindowMenu() {
  for (QMenu* menu : windowMenus_) {
    // Actions without data give toInt() 0, so only window entries and the "mdi" separator are
    // removed.
    for (QAction* a : menu->actions())
      if (a->data().toInt() >= kFirstMdiChild || (a->isSeparator() && a->objectName() == "mdi")) {
        menu->removeAction(a);
        a->deleteLater();
      }
    const QList<QMdiSubWindow*> list = mdi_->subWindowList();
    // With no windows, neither a separator nor any entries are added.
    if (list.isEmpty()) continue;
    menu->addSeparator()->setObjectName(QStringLiteral("mdi"));
    for (int i = 0; i < list.size(); ++i) {
      // The mnemonic counts from 1, while the id offset counts from 0.
      QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(list[i]->windowTitle()));
      a->setData(kFirstMdiChild + i);
      a->setCheckable(true);
      a->setChecked(list[i] == mdi_->activeSubWindow());
    }
  }
}

ChildWindow* MainFrame::activeChild() const {
  QMdiSubWindow* w = mdi_->activeSubWindow();
  return w ? qobject_cast<ChildWindow*>(w->widget()) : nullptr;
}

QMdiSubWindow* MainFrame::addChild(ChildWindow* child) {
  QMdiSubWindow* w = mdi_->addSubWindow(child);
  // Closing a child deletes it, and a ListWindow's destructor may then keep its widths in the
  // layout record.
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setWindowTitle(child->windowTitle());
  connect(child, &QWidget::windowTitleChanged, w, &QWidget::setWindowTitle);
  if (auto* list = qobject_cast<ListWindow*>(child)) {
    // List windows report through the frame's messages, and their stock choice becomes the current
    // stock.
    list->setMessages(messages_);
    connect(list, &ListWindow::stockChosen, this, &MainFrame::setCurrentStock);
    connect(list, &ListWindow::displayDateChosen, this, [this](qint64 date) {
      session_.displayDate = date;
      notifyChildren();
    });
  }
  return w;
}

void MainFrame::openChildrenSideBySide() {
  ChildWindow* children[3] = {new AllListWindow(&session_), new ChartWindow(&session_),
                              new SeriesWindow(&session_)};
  for (ChildWindow* c : children) addChild(c)->show();
  placeChildrenSideBySide();
}

// Each a third of the client area's width and its full height; the last
// takes what remains. Done again once the frame has its real size.
void MainFrame::placeChildrenSideBySide() {
  const QList<QMdiSubWindow*> list = mdi_->subWindowList();
  const QSize area = mdi_->viewport()->size();
  // With a 1000-pixel viewport, third is 333, so the windows sit at x 0, 333 and 666 with widths
  // 333, 333 and 334.
  const int third = area.width() / 3;
  for (int i = 0; i < list.size() && i < 3; ++i) {
    const int width = i == 2 ? area.width() - 2 * third : third;
    list[i]->setGeometry(i * third, 0, width, area.height());
  }
}

void MainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!placed_) {
    placed_ = true;
    // Deferred to after the first show, when the viewport has its real size; placed_ keeps this to
    // once.
    QTimer::singleShot(0, this, &MainFrame::placeChildrenSideBySide);
  }
}

void MainFrame::notifyChildren() {
  screening_->sessionChanged();
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (auto* c = qobject_cast<ChildWindow*>(w->widget())) c->sessionChanged();
}

void MainFrame::setCurrentStock(int index) {
  // Out-of-range indexes are ignored, so the children are not notified.
  if (index < 0 || index >= session_.store.stockCount) return;
  session_.currentStock = index;
  notifyChildren();
}

// --- load, clear, save ------------------------------------------------------

void MainFrame::load() {
  const bool automatic = setup_.switches != 0;
  // 1. The default data folder, then clear (with the question).
  session_.dataFolder = session_.defaultFolder;
  // If the user declines to clear the data already loaded, the load stops before anything else
  // changes.
  if (session_.loaded || session_.store.stockCount > 0) {
    if (!clearSession(&session_, *messages_, true)) return;
    setLoadedState(false);
    notifyChildren();
  }
  // 2. A previous import keeps its folder.
  if (session_.options.source == SourceChoice::kOtherFolder && !importFolder_.empty())
    session_.dataFolder = importFolder_;
  // 3-4. len.csv and the options.
  prepareLoadOptions(&session_, automatic, *messages_);
  LoadOptions options = session_.options;
  if (automatic) {
    options.statements = (setup_.switches & kSwitchStatements) != 0;
    options.latestStatements = true;
    options.afterLoad = plannedPowerAction(setup_.switches);
  } else {
    const bool stored = folderHasStore(session_.dataFolder, options.format, session_.storedRange);
    ReadOptionsDialog dialog(options, session_.storedRange, stored, session_.today, documentsFolder(), this);
    // Cancel returns with any previous data already cleared.
    if (dialog.exec() != QDialog::Accepted) return;
    options = dialog.options();
  }
  session_.options = options;
  // Remembered for step 2 of the next load.
  if (options.source == SourceChoice::kOtherFolder) importFolder_ = options.otherFolder;

  // 8. The shutdown dialog while the planned action is pending.
  if (options.afterLoad != kPowerNone) {
    // Non-modal, so the user can answer while the load runs; its choice is read once the load
    // ends.
    shutdown_ = new ShutdownDialog(options.afterLoad, this);
    shutdown_->setAttribute(Qt::WA_DeleteOnClose);
    shutdown_->show();
  }
  // 9. The load.
  int n;
  {
    BusyScope scope(&busyDepth_);
    SessionUi ui{messages_, busy_};
    n = runLoad(&session_, options, ui);
    busy_->close();
  }
  const int choice = shutdown_ ? shutdown_->choice() : 4;
  if (shutdown_) shutdown_->close();
  // A result below 1 means failure; kLoadFatal also shuts down the plug-ins and exits with status
  // 1.
  if (n < 1) {
    setLoadedState(false);
    notifyChildren();
    if (n == kLoadFatal) {
      closing_ = true;
      shutdownPlugins(&session_.plugins);
      QApplication::exit(1);  // a damaged value file ends the program
      return;
    }
    if (automatic) finishUnattended(1);
    return;
  }
  // 10-12. Displayed date, favorites, lists, menus.
  rebuildFavorites();
  // Makes the first stock current when none was.
  if (session_.currentStock < 0) session_.currentStock = 0;
  setLoadedState(true);
  setChecked(kCmdFormatBinary, true);
  setChecked(kCmdFormatText, false);
  // 13. The planned action, only after a save that completed; the windows
  // fill from the loaded store while the save writes it.
  if (options.afterLoad == kPowerNone) {
    notifyChildren();
  } else {
    const int action = finalPowerAction(options.afterLoad, choice);
    // The children refill while the save writes; if the save fails, no power action is taken.
    if (save([this] { notifyChildren(); }) != 0) {
      if (automatic) finishUnattended(1);
      return;
    }
    // Power-off exits without going through closeEvent, so the chart options, the session and the
    // plug-ins are dealt with here.
    if (action == kPowerOff) {
      requestPower(PowerRequest::kPowerOff);
      if (automatic) finishUnattended(0);
      closing_ = true;
      // The save above wrote the other settings files and the list layouts.
      writeChartOptions(joinPath(session_.defaultFolder, kChartOptionsFile), chartOptions());
      clearSession(&session_, *messages_, false);
      shutdownPlugins(&session_.plugins);
      QApplication::exit(0);
      return;
    }
    // Standby leaves the program running.
    if (action == kPowerStandby) requestPower(PowerRequest::kSuspend);
  }
  if (automatic) finishUnattended(0);
}

void MainFrame::clear() {
  if (!clearSession(&session_, *messages_, true)) return;
  setLoadedState(false);
  notifyChildren();
}

int MainFrame::save(const std::function<void()>& meanwhile) {
  int status;
  {
    BusyScope scope(&busyDepth_);
    // The files are written beside the interface thread, which meanwhile
    // paints the windows a load has just filled.
    status = runInBackground([this](SessionUi& ui) { return saveSessionFiles(&session_, ui); }, messages_, busy_,
                             meanwhile);
    SessionUi ui{messages_, busy_};
    // finishSave runs on the interface thread, and only after the files were written.
    if (status == 0) finishSave(&session_, ui);
    busy_->close();
  }
  if (status == 0) {
    // Settings and list layouts are written only after a successful save.
    writeSessionSettings(&session_);
    ListWindow::writeLayouts(session_.defaultFolder);
  }
  // Runs either way, so the Save command reflects the store's unsaved state after the attempt.
  updateSaveEnabled();
  return status;
}

void MainFrame::exportStore(int flags, bool pickDate) {
  SaveRequest req;
  req.first = session_.store.firstDate;
  req.flags = flags;
  req.format = session_.saveFormat;
  // No code is set when there is no valid current stock.
  if (session_.currentStock >= 0 && session_.currentStock < session_.store.stockCount)
    req.currentCode = session_.store.stocks[session_.currentStock].code;
  if (pickDate) {
    CalendarDialog d(session_.store.firstDate, this);
    if (d.exec() != QDialog::Accepted) return;
    req.first = d.date();
    // A refused start date ends the export before anything is written.
    if (!checkExportStartDate(&session_.store, req.first, *messages_)) return;
  }
  SaveEnv env;
  env.messages = messages_;
  env.progress = busy_;
  env.dataFolder = session_.dataFolder;
  env.chooseFolder = [this] {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダの選択"),
                                             QString::fromStdString(documentsFolder()))
        .toStdString();
  };
  // The busy scope covers only saveStore, not the calendar or the folder dialog.
  BusyScope scope(&busyDepth_);
  saveStore(&session_.store, req, env);
  busy_->close();
}

void MainFrame::deleteStore() { deleteStoreFiles(session_.dataFolder, *messages_); }

// --- lookups and favorites --------------------------------------------------

void MainFrame::findCode() {
  TextInputDialog d("CODE_DLG", QStringLiteral("株コード入力"), this);
  if (d.exec() != QDialog::Accepted) return;
  // toInt gives 0 for text that is not a number, and 0 is then looked up as a code.
  const int code = d.text().trimmed().toInt();
  const int i = findStockByCode(&session_.store, code);
  if (i < 0) {
    messages_->show(fromQString(QString::asprintf("株コードが見つかりません[%i]", code)), kCaptionError);
    return;
  }
  setCurrentStock(i);
}

void MainFrame::findName() {
  TextInputDialog d("NAME_DLG", QStringLiteral("株名称入力"), this);
  if (d.exec() != QDialog::Accepted) return;
  const std::u16string text = fromQString(d.text());
  // Empty text goes straight to the not-found message.
  const int i = text.empty() ? -1 : findStockByName(&session_.store, text);
  if (i < 0) {
    messages_->show(u"株名が見つかりません[" + text + u"]", kCaptionError);
    return;
  }
  setCurrentStock(i);
}

void MainFrame::pickDisplayDate() {
  CalendarDialog d(session_.displayDate, this);
  if (d.exec() != QDialog::Accepted) return;
  session_.displayDate = d.date();
  notifyChildren();
}

void MainFrame::addFavorite() {
  const int i = session_.currentStock;
  if (i < 0 || i >= session_.store.stockCount) return;
  const StockRecord* s = &session_.store.stocks[i];
  // A false return is reported as the limit of the favorites list.
  if (!candora::addFavorite(&session_.favorites, s->code, std::u16string(stockName(s)))) {
    messages_->show(u"お気に入りは19件までです。", kCaptionWarning);
    return;
  }
  rebuildFavorites();
}

void MainFrame::organizeFavorites() {
  // With no favorites, the dialog is not opened.
  if (session_.favorites.empty()) return;
  FavoritesDialog d(session_.favorites, this);
  if (d.exec() != QDialog::Accepted) return;
  session_.favorites = d.kept();
  rebuildFavorites();
}

void MainFrame::openFavorite(int id) {
  const size_t k = static_cast<size_t>(id - kCmdFirstFavorite);
  if (k >= session_.favorites.size()) return;
  const int i = findStockByCode(&session_.store, favoriteCode(session_.favorites[k]));
  if (i >= 0) setCurrentStock(i);
}

// --- pages, help, dialogs ---------------------------------------------------

void MainFrame::openWebPage(int id) {
  const int i = session_.currentStock;
  if (i < 0 || i >= session_.store.stockCount) return;
  const int code = session_.store.stocks[i].code;
  QString url;
  // The code is formatted into a path on the session's host; an id not listed here opens an empty
  // URL.
  if (id == kCmdQuotePage) url = QString::fromStdString(session_.hosts.price) + QString::asprintf("/q?s=%i&d=t", code);
  if (id == kCmdProfilePage)
    url = QString::fromStdString(session_.hosts.profile) + QString::asprintf("/biz/fundamental/%i.html", code);
  if (id == kCmdChartPage)
    url = QString::fromStdString(session_.hosts.price) + QString::asprintf("/chart.html?s=%i&z=l", code);
  QDesktopServices::openUrl(QUrl(url));
}

void MainFrame::openHelp() {
  // The two relative paths are tried in order; the first that exists and opens ends the search.
  for (const char* rel : {"candora/html/index.htm", "html/index.htm"}) {
    const QString path = QString::fromStdString(joinPath(session_.programFolder, rel));
    if (QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return;
  }
  messages_->show(u"ヘルプファイルが開けませんでした。", kCaptionError);
}

void MainFrame::openMakerPage() {
  if (!QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerPage))))
    messages_->show(u"webが開けませんでした。", kCaptionError);
}

void MainFrame::showVersion() {
  VersionDialog d(session_.loaded, this);
  // The sub-dialogs are parented to the version dialog and run while its exec is active, so &d
  // stays valid for them.
  connect(&d, &VersionDialog::infoRequested, this, [this, &d] { InfoDialog(session_, &d).exec(); });
  connect(&d, &VersionDialog::performanceRequested, this,
          [this, &d] { PerformanceDialog(session_, &d).exec(); });
  d.exec();
}

void MainFrame::splitList() {
  SplitListDialog d(&session_.store, messages_, this);
  d.exec();
}

// --- unattended run and closing ---------------------------------------------

void MainFrame::runUnattended() { load(); }

void MainFrame::finishUnattended(int status) {
  unattendedStatus_ = status;
  // The status is stored and signalled before any exit, so a listener sees failures too.
  Q_EMIT unattendedFinished(status);
  // Nobody answers a box on an unattended machine: a failure ends the program.
  if (status != 0) {
    closing_ = true;
    clearSession(&session_, *messages_, false);
    shutdownPlugins(&session_.plugins);
    QApplication::exit(status);
  }
}

void MainFrame::closeEvent(QCloseEvent* event) {
  // Closing is refused while busy or screening, and the window stays open.
  if (isBusy() || screening_->running()) {
    event->ignore();
    return;
  }
  if (!closing_) {
    closing_ = true;
    // Layouts and chart options are written before closeSession; closing_ keeps a second close
    // event from repeating this.
    ListWindow::writeLayouts(session_.defaultFolder);
    writeChartOptions(joinPath(session_.defaultFolder, kChartOptionsFile), chartOptions());
    SessionUi ui{messages_, busy_};
    closeSession(&session_, ui);
  }
  event->accept();
}

}  // namespace candora::app
