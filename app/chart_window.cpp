/*
 * Runs one chart child window by building the chart area, the status bar and four readout panes
 * around its ChartView, and registering the view with addChartWindow until destruction.
 * sessionChanged chooses between the current stock and the empty chart, and both paths end in a
 * relayout of the area. Commands arrive from the frame, both popups and the keys; chart option
 * commands go up to the MainFrame, and then the readouts are refitted. The area's painted signal
 * supplies the title and status text, and activation through the MDI sub-window makes this view
 * the active chart.
 */
#include "app/chart_window.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/chart_area.h"
#include "app/chart_commands.h"
#include "app/chart_readout.h"
#include "app/command_ids.h"
#include "app/draw_list_dialog.h"
#include "app/drawing_editor.h"
#include "app/main_frame.h"
#include "session/session.h"

namespace candora::app {

ChartWindow::ChartWindow(Session* session, QWidget* parent)
    : ChildWindow("mychild2", QStringLiteral("チャート"), session, parent) {
  view_.frame = this;
  area_ = new ChartArea(&view_, session, this);
  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);
  view_.statusBar = status_;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(area_, 1);
  layout->addWidget(status_);
  connect(area_, &ChartArea::painted, this, &ChartWindow::painted);
  connect(area_->editor(), &DrawingEditor::edited, this, &ChartWindow::drawingsEdited);

  // Hidden at x = 0, stacked downwards in pane order.
  static const char* const kNames[kPanes] = {"rousoku_explan", "vol_explan", "psyco_explan", "div_explan"};
  // Each pane starts at x = 0 with zero height and fitLines sets its height, so a 3-line pane is
  // 40 pixels high and the next one begins at y = 40.
  int y = 0;
  for (int k = 0; k < kPanes; ++k) {
    readouts_[k] = new ChartReadout(kNames[k], k, &view_, area_);
    view_.readouts[k] = readouts_[k];
    readouts_[k]->setGeometry(0, y, kReadoutWidth, 0);
    readouts_[k]->fitLines(readoutLines(chartOptions(), &session_->plugins, k));
    y += readouts_[k]->height();
  }
  // Refits the heights again and applies each pane's visibility from the options; every pane was
  // built hidden.
  placeReadouts();
  addChartWindow(&view_);
}

// Undoes the constructor's addChartWindow for this view.
ChartWindow::~ChartWindow() { removeChartWindow(&view_); }

void ChartWindow::placeReadouts() {
  for (int k = 0; k < kPanes; ++k) {
    // The line count depends on the options and the plug-ins, so heights are refitted on every
    // call while positions stay.
    readouts_[k]->fitLines(readoutLines(chartOptions(), &session_->plugins, k));
    readouts_[k]->setVisible(chartOptions().paneShown(k));
  }
}

void ChartWindow::optionsChanged() {
  placeReadouts();
  area_->relayout();
}

void ChartWindow::sessionChanged() {
  const int i = session_->currentStock;
  // No loaded store, or an index outside 0 to stockCount - 1 (such as -1), gives the empty chart.
  if (!session_->loaded || i < 0 || i >= session_->store.stockCount)
    showNoStock();
  else
    showStock(i);
}

void ChartWindow::showStock(int index) {
  // The lead days come from the options and plug-ins and the chart ends on the session's displayed
  // date; the layout is built from the stock and the calendar before the area lays out again.
  view_.stockIndex = index;
  view_.leadDays = leadDaysInForce(chartOptions(), &session_->plugins);
  view_.end = session_->displayDate;
  setLayoutStock(&view_.layout, &session_->store.stocks[index], &session_->store.calendar);
  area_->relayout();
}

void ChartWindow::showNoStock() {
  view_.stockIndex = -1;
  view_.lastSlot = -1;
  view_.layout = ChartLayout();
  // The readouts lie over the area and do not repaint with it.
  for (ChartReadout* r : readouts_) r->showIndex(-1);
  setWindowTitle(QStringLiteral("チャート"));
  status_->clearMessage();
  area_->relayout();
}

void ChartWindow::drawingsEdited() {
  if (auto* frame = qobject_cast<MainFrame*>(window())) frame->updateSaveEnabled();
}

QMenu* ChartWindow::drawPopup(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("CHAT_DRAW_POPUP"));
  menu->addAction(QStringLiteral("削除(&E)"))->setData(kCmdDeleteDrawing);
  menu->addAction(QStringLiteral("プロパティ(&P)"))->setData(kCmdDrawProperties);
  return menu;
}

void ChartWindow::painted(const QString& title, const QString& status) {
  // Each is set only when it differs, so a repaint with the same text leaves them alone.
  if (windowTitle() != title) setWindowTitle(title);
  if (status_->currentMessage() != status) status_->showMessage(status);
}

bool ChartWindow::command(int id) {
  switch (id) {
    case kCmdShowStock:
      sessionChanged();
      return true;
    case kCmdRelayout:
      area_->relayout();
      return true;
    case kCmdRepaint:
      area_->repaintChart();
      return true;
    case kCmdDeleteDrawing:
      area_->editor()->deleteSelected();
      return true;
    case kCmdDrawLine:
    case kCmdDrawBox:
    case kCmdDrawCircle:
    case kCmdDrawText: {
      // The index id - kCmdDrawLine relies on the four commands following one another in this
      // order, e.g. kCmdDrawBox gives 1 and so kDrawBox.
      const int modes[] = {kDrawLine, kDrawBox, kDrawCircle, kDrawText};
      DrawingEditor::chooseMode(modes[id - kCmdDrawLine]);
      // Choosing a figure counts as an edit: save becomes possible.
      session_->store.unsaved = 1;
      drawingsEdited();
      return true;
    }
    case kCmdDrawList: {
      DrawListDialog d(&session_->store, this);
      // Repaints whichever chart is active, which need not be this one, then updates the save
      // command.
      connect(&d, &DrawListDialog::drawingsDeleted, this, [this] {
        if (ChartView* v = activeChart())
          if (auto* a = qobject_cast<ChartArea*>(v->area)) a->repaintChart();
        drawingsEdited();
      });
      // exec blocks until the dialog closes; the dialog lives on the stack.
      d.exec();
      return true;
    }
    case kCmdDrawProperties:
      return true;  // offered in the drawing popup, without effect
    default:
      break;
  }
  // Any other id that is not a chart option returns false so the caller can look elsewhere.
  if (!isChartOptionCommand(id)) return false;
  view_.leadDays = leadDaysInForce(chartOptions(), &session_->plugins);
  // The frame changes the setting and repaints every chart.
  if (auto* frame = qobject_cast<MainFrame*>(window()))
    frame->command(id);
  else
    chartOptionCommand(nullptr, nullptr, id);
  // Refitted after the frame has applied the option, since pane line counts and visibility follow
  // it.
  placeReadouts();
  return true;
}

QMenu* ChartWindow::optionPopup(QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("チャート表示詳細"), parent);
  menu->setObjectName(QStringLiteral("CHAT_OPT_POPUP"));
  const ChartOptions& o = chartOptions();
  // A checked value of -1 leaves the action uncheckable; 0 or more makes it checkable and checked
  // when non-zero, so any non-zero explanWidth ticks the legend item.
  auto add = [](QMenu* m, int id, const char* text, int checked) {
    QAction* a = m->addAction(QString::fromUtf8(text));
    a->setData(id);
    if (checked >= 0) {
      a->setCheckable(true);
      a->setChecked(checked != 0);
    }
  };
  add(menu, kCmdVolumePane, "出来高(&V)", o.volume);
  add(menu, kCmdIndicator1, "指標1(&1)", o.indicator1);
  add(menu, kCmdIndicator2, "指標2(&2)", o.indicator2);
  add(menu, kCmdLegend, "凡例(&E)", o.explanWidth);
  QMenu* ratio = menu->addMenu(QStringLiteral("分割比率(&P)"));
  add(ratio, kCmdWeights1111, "1:1:1:1(&1)", -1);
  add(ratio, kCmdWeights3211, "3:2:1:1(&3)", -1);
  add(ratio, kCmdWeights2111, "2:1:1:1(&2)", -1);
  add(menu, kCmdChartOptions, "詳細設定(&O)...", -1);
  return menu;
}

void ChartWindow::contextMenuEvent(QContextMenuEvent* event) {
  // While a figure mode or selection is active the drawing popup is offered, otherwise the options
  // popup.
  QMenu* menu = drawingActive(drawSession()) ? drawPopup(this) : optionPopup(this);
  QAction* chosen = menu->exec(event->globalPos());
  // A dismissed menu or an action without data gives id 0, which runs no command; the menu is made
  // anew on each call and deleted later.
  const int id = chosen && chosen->data().isValid() ? chosen->data().toInt() : 0;
  menu->deleteLater();
  if (id) command(id);
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Left:
      // With Ctrl the arrows scroll by area_->page() days, without it by one day.
      area_->scrollBy(ctrl ? -area_->page() : -1);
      break;
    case Qt::Key_Right:
      area_->scrollBy(ctrl ? area_->page() : 1);
      break;
    case Qt::Key_Escape:
      area_->editor()->escape();
      break;
    case Qt::Key_Delete:
      area_->editor()->deleteSelected();
      break;
    default:
      // Keys not handled here go to the base class and are not accepted.
      ChildWindow::keyPressEvent(event);
      return;
  }
  event->accept();
}

void ChartWindow::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // Each wheel event moves one day whatever the size of the delta.
  if (delta < 0) area_->scrollBy(1);   // towards the user: a day forward
  if (delta > 0) area_->scrollBy(-1);  // away: a day back
  event->accept();
}

void ChartWindow::activated() { activeChart() = &view_; }

bool ChartWindow::event(QEvent* event) {
  // Activation arrives through the MDI sub-window this window is put into.
  if (event->type() == QEvent::ParentChange)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      connect(sub, &QMdiSubWindow::aboutToActivate, this, &ChartWindow::activated, Qt::UniqueConnection);
  return ChildWindow::event(event);
}

}  // namespace candora::app
