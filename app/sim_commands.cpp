/*
 * Carries out the frame's screening commands on the shared Session. Extraction opens a new list
 * child, the one-stock run fills a single reused window, and the whole-market run goes through the
 * busy dialog into session->simulation. The result dialog is held by a QPointer and deleted before
 * its results change or vanish. running_ keeps the market commands from starting again while the
 * busy dialog pumps events.
 */
#include "app/sim_commands.h"

#include <QMdiSubWindow>
#include <QWidget>

#include "analysis/screening.h"
#include "app/chart_area.h"
#include "app/condition_dialog.h"
#include "app/extract_list_window.h"
#include "app/qt_messages.h"
#include "app/sim_busy_dialog.h"
#include "app/sim_options_dialog.h"
#include "app/sim_result_dialog.h"
#include "app/sim_stock_window.h"
#include "chart/chart_view.h"
#include "session/session.h"

namespace candora::app {

ScreeningCommands::ScreeningCommands(Session* session, Messages* messages, ScreeningFrame frame)
    : QObject(frame.window), session_(session), messages_(messages), frame_(std::move(frame)) {
  // Parented to the frame window, so Qt deletes the busy dialog along with that window.
  busy_ = new SimBusyDialog(frame_.window);
}

ScreeningCommands::~ScreeningCommands() {
  // The dialog reads the results; it must not outlive them.
  delete result_.data();
}

SimResultDialog* ScreeningCommands::resultDialog() const { return result_.data(); }
SimStockWindow* ScreeningCommands::stockWindow() const { return stockWindow_.data(); }

void ScreeningCommands::conditions() {
  const int i = session_->currentStock;
  const StockRecord* stock = i >= 0 && i < session_->store.stockCount ? &session_->store.stocks[i] : nullptr;
  ConditionDialog d(&session_->conditions, &session_->plugins, stock, messages_, frame_.window);
  // Extraction runs only when the dialog ends with kExtract; any other exit just closes it.
  if (d.exec() == ConditionDialog::kExtract) extract();
}

void ScreeningCommands::extract() {
  if (!session_->loaded || session_->store.stockCount <= 0) return;
  const int set = session_->conditions.current;
  std::vector<int> hits;
  runExtraction(session_->conditions, &session_->store, &session_->statements, &session_->plugins, set,
                session_->displayDate, &hits);
  // The frame hands the list its messages and follows the stocks opened from it.
  auto* w = new ExtractListWindow(session_);
  frame_.addChild(w)->show();
  w->setHits(toQString(kSetNames[set]), session_->displayDate, hits);
}

void ScreeningCommands::simOptions() {
  SimOptionsDialog d(&session_->simOptions, session_->conditions, &session_->plugins, frame_.window);
  d.exec();
}

void ScreeningCommands::simulateOne() {
  const int i = session_->currentStock;
  if (!session_->loaded || i < 0 || i >= session_->store.stockCount) return;
  ScreenContext ctx;
  beginScreening(&ctx, &session_->store, &session_->statements, &session_->plugins, 0);
  SimStockRun run;
  simulateStock(session_->conditions, ctx, i, session_->simOptions.flag[kNextOpenFlag], &run);
  // The window is made on the first run and reused after that. If it is deleted, the QPointer
  // reads null and the next run makes a new one.
  if (!stockWindow_) {
    stockWindow_ = new SimStockWindow(session_);
    frame_.addChild(stockWindow_)->show();
  }
  stockWindow_->fill(run);
  if (QWidget* sub = stockWindow_->parentWidget()) sub->raise();
}

bool ScreeningCommands::runMarket() {
  if (running_ || !session_->loaded || session_->store.stockCount <= 0) return false;
  // The open dialog shows the old results; they are about to go.
  delete result_.data();
  // The flag stays set for the whole run because the busy dialog pumps events, and commands
  // checking running_ could otherwise start a second run inside the first.
  running_ = true;
  ScreenContext ctx;
  beginScreening(&ctx, &session_->store, &session_->statements, &session_->plugins, 0);
  const int n = simulateMarket(session_->conditions, ctx, session_->simOptions, threads_, busy_, &session_->simulation);
  running_ = false;
  // The charts mark the new hits (or drop the old ones after a cancel).
  for (ChartView* v : chartWindows())
    if (auto* area = qobject_cast<ChartArea*>(v->area)) area->repaintChart();
  // A negative count from simulateMarket counts as failure, and then simulateAll and
  // showAllResults open no result dialog.
  return n >= 0;
}

const SimSummary& ScreeningCommands::summary() const { return session_->simulation; }

void ScreeningCommands::openResults() {
  // An open dialog is brought to the front instead of making a second one.
  if (result_) {
    result_->raise();
    result_->activateWindow();
    return;
  }
  result_ = new SimResultDialog(&session_->simulation, &session_->store, messages_, frame_.window);
  // The dialog deletes itself on close and result_ then reads null, so the next call builds a
  // fresh one over the current results.
  result_->setAttribute(Qt::WA_DeleteOnClose);
  connect(result_, &SimResultDialog::stockChosen, this, [this](int index) { frame_.setCurrentStock(index); });
  connect(result_, &SimResultDialog::commandRequested, this, [this](int id) { frame_.command(id); });
  result_->show();
}

void ScreeningCommands::simulateAll() {
  if (running_ || !session_->loaded || session_->store.stockCount <= 0) return;
  if (runMarket()) openResults();
}

void ScreeningCommands::showAllResults() {
  if (running_ || !session_->loaded || session_->store.stockCount <= 0) return;
  if (result_) {
    openResults();
    return;
  }
  // The market runs here only when no finished results exist; a failed run opens nothing.
  if (!session_->simulation.done && !runMarket()) return;
  openResults();
}

void ScreeningCommands::sessionChanged() {
  // A loaded session keeps the dialog; only a cleared store deletes it.
  if (session_->loaded) return;
  // The results point into the store that was cleared.
  delete result_.data();
}

}  // namespace candora::app
