/*
 * Shared base for list child windows: a QTableView over a ListModel over the window's own
 * ListTable, plus a status bar. Built-in column widths are copied per kind from the process-wide
 * ColumnLayouts into widths_, and return there when writeLayouts runs or the last window of a kind
 * closes; plug-in column widths go into the plug-in object's column_widths. Header clicks sort
 * through the model's reorder. Row clicks and Enter emit stockChosen. Popup commands are handled
 * here or forwarded to the MainFrame.
 */
#include "app/list_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "app/list_view_set_dialog.h"
#include "app/main_frame.h"
#include "app/qt_messages.h"
#include "lists/list_rows.h"
#include "platform/data_folder.h"
#include "session/session.h"

namespace candora::app {
namespace {

std::vector<ListWindow*>& openWindows() {
  // Each window registers at the end of its constructor and is removed in its destructor, so
  // writeLayouts can reach every open window.
  static std::vector<ListWindow*> windows;
  return windows;
}

QAction* addCommand(QMenu* menu, int id, const char* text) {
  QAction* a = menu->addAction(QString::fromUtf8(text));
  // rowContextMenu reads this id back from the chosen action.
  a->setData(id);
  return a;
}

}  // namespace

ColumnLayouts& ListWindow::layouts() {
  static ColumnLayouts record = defaultLayouts();
  return record;
}

void ListWindow::readLayouts(const std::string& folder) {
  // Resetting first means any value the read does not set is a default and not a leftover from an
  // earlier read.
  layouts() = defaultLayouts();
  ::candora::readLayouts(joinPath(folder, kLayoutFile), &layouts());
}

void ListWindow::writeLayouts(const std::string& folder) {
  // Without this step the record would hold the widths from construction or from the last closed
  // window, not the widths on screen.
  for (ListWindow* w : openWindows()) w->keepWidthsInLayout();
  ::candora::writeLayouts(joinPath(folder, kLayoutFile), layouts());
}

ListWindow::ListWindow(const char* className, const QString& title, ListKind kind, Session* session,
                       QWidget* parent)
    : ChildWindow(className, title, session, parent), kind_(kind), copyLimit_(INT_MAX) {
  // Only a copy is made: resizes change widths_ alone until keepWidthsInLayout copies it back.
  widths_ = layouts().widths[kind];
  model_ = new ListModel(&table_, this);
  view_ = new QTableView(this);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setShowGrid(true);
  view_->setWordWrap(false);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(20);
  QHeaderView* header = view_->horizontalHeader();
  header->setSectionsMovable(true);
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(status_);

  connect(header, &QHeaderView::sectionClicked, this, &ListWindow::clickHeader);
  connect(header, &QHeaderView::customContextMenuRequested, this,
          [this, header](const QPoint& p) { chooseColumns(header->mapToGlobal(p)); });
  // applyWidths sets applying_, so its own resizeSection calls are not written back through
  // storeWidth.
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (!applying_) storeWidth(column, width);
  });
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& i) { activateRow(i.row()); });
  connect(view_, &QTableView::customContextMenuRequested, this, &ListWindow::rowContextMenu);
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // selectingAll_ suppresses the per-row status while selectAll moves the current row,
            // so the status ends as the select-all text.
            if (!selectingAll_ && current.isValid()) setStatus(rowStatus(current.row()));
          });
  view_->installEventFilter(this);
  // Builds the columns and applies the widths with no rows yet.
  refill([] {});
  openWindows().push_back(this);
}

ListWindow::~ListWindow() {
  auto& all = openWindows();
  // The window is removed before the check so it does not count itself.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // The last window of its kind leaves its widths to the next one.
  const bool last = std::none_of(all.begin(), all.end(), [this](ListWindow* w) { return w->kind_ == kind_; });
  if (last) keepWidthsInLayout();
}

void ListWindow::keepWidthsInLayout() { layouts().widths[kind_] = widths_; }

Messages& ListWindow::messages() {
  if (messages_) return *messages_;
  // Created on first use only when the frame has injected no Messages; MainFrame::addChild injects
  // its own.
  if (!ownMessages_) ownMessages_ = std::make_unique<BoxMessages>(this);
  return *ownMessages_;
}

QString ListWindow::statusText() const { return status_->currentMessage(); }
void ListWindow::setStatus(const QString& text) { status_->showMessage(text); }

QString ListWindow::rowStatus(int row) const {
  // Columns 0 and 1 are joined with no separator.
  return toQString16(table_.cell(row, 0)) + toQString16(table_.cell(row, 1));
}

void ListWindow::refill(const std::function<void()>& fillRows) {
  // The columns are rebuilt inside the reset from widths_ and the plug-in list, so fillRows always
  // sees the current column set.
  model_->refill([&] {
    setListColumns(&table_, kind_, widths_, &session_->plugins);
    fillRows();
  });
  // Rows come back in fill order, so the sort state and the indicator are cleared to match.
  resetSortState(&sort_, table_);
  view_->horizontalHeader()->setSortIndicatorShown(false);
  applyWidths();
}

void ListWindow::clearRows() {
  model_->refill([&] { table_.clearRows(); });
}

void ListWindow::applyWidths() {
  applying_ = true;
  for (int c = 0; c < table_.columnCount(); ++c) {
    const int w = table_.column(c).width;
    // Width 0 hides the column; only positive widths resize, so a hidden section's size is left
    // alone.
    view_->setColumnHidden(c, w == 0);
    if (w > 0) view_->horizontalHeader()->resizeSection(c, w);
  }
  applying_ = false;
}

void ListWindow::storeWidth(int column, int width) {
  // Zero and negative widths are ignored, so only setColumnWidths can record a hidden column.
  if (column < 0 || column >= table_.columnCount() || width <= 0) return;
  ListColumn& c = table_.column(column);
  c.width = width;
  if (c.pluginLine < 0) {
    // widths_ is indexed by table column, so built-in columns at or beyond its size go unrecorded.
    if (column < static_cast<int>(widths_.size())) widths_[column] = width;
    return;
  }
  PluginEntry* e = nullptr;
  int line = 0;
  // For a plug-in column the width goes into that plug-in's table at [line][kind]. The width is
  // dropped when the lookup fails or the object has no width table.
  if (pluginLineAt(&session_->plugins, c.pluginLine, &e, &line) && e->object && e->object->column_widths)
    e->object->column_widths[line][kind_] = width;
}

void ListWindow::setColumnWidths(const std::vector<int>& widths) {
  for (int c = 0; c < table_.columnCount() && c < static_cast<int>(widths.size()); ++c) {
    // Negative widths clamp to 0, which hides the column; extra widths or extra columns are
    // skipped by the loop bounds.
    const int w = std::max(0, widths[c]);
    table_.column(c).width = w;
    if (table_.column(c).pluginLine < 0) {
      if (c < static_cast<int>(widths_.size())) widths_[c] = w;
      continue;
    }
    PluginEntry* e = nullptr;
    int line = 0;
    if (pluginLineAt(&session_->plugins, table_.column(c).pluginLine, &e, &line) && e->object &&
        e->object->column_widths)
      e->object->column_widths[line][kind_] = w;
  }
  // Runs under applying_, so the header's resize signals do not store the widths a second time.
  applyWidths();
}

std::vector<int> ListWindow::columnWidths() const {
  std::vector<int> out;
  for (int c = 0; c < table_.columnCount(); ++c) out.push_back(table_.column(c).width);
  return out;
}

void ListWindow::clickHeader(int column) {
  int direction = 0;
  // direction 0 leaves the indicator as it was; 1 shows ascending, and any other nonzero value
  // shows descending.
  model_->reorder([&] { direction = sortByColumn(&table_, kind_, column, &sort_, &session_->plugins); });
  if (direction == 0) return;
  QHeaderView* header = view_->horizontalHeader();
  header->setSortIndicatorShown(true);
  header->setSortIndicator(column, direction == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ListWindow::chooseColumns(const QPoint& global) {
  QStringList headers;
  for (int c = 0; c < table_.columnCount(); ++c) headers << toQString16(table_.column(c).header);
  ListViewSetDialog dialog(headers, columnWidths(), this);
  dialog.move(global);
  if (dialog.exec() == QDialog::Accepted) setColumnWidths(dialog.widths());
}

bool ListWindow::openStockOfRow(int row) {
  if (row < 0 || row >= table_.rowCount()) return false;
  // Column 0 is read as the stock code and narrowed to int32_t for the lookup.
  const long long code = cellInteger(table_.cell(row, 0));
  const int index = findStockByCode(&session_->store, static_cast<int32_t>(code));
  if (index < 0) {
    messages().show(fromQString(QString::asprintf("株コードが見つかりません[%i]", static_cast<int>(code))),
                    kCaptionWarning);
    return false;
  }
  // The signal carries the store index, not the code.
  Q_EMIT stockChosen(index);
  return true;
}

void ListWindow::activateRow(int row) {
  // Lists whose opensStocks is false ignore clicks and Enter entirely, including the empty-row
  // message.
  if (!opensStocks()) return;
  if (row < 0 || row >= table_.rowCount()) {
    // Enter with no current index arrives here as -1.
    messages().show(u"アイテムのないところをクリックしても無効です", kCaptionWarning);
    return;
  }
  openStockOfRow(row);
}

void ListWindow::rowContextMenu(const QPoint& pos) {
  const QModelIndex index = view_->indexAt(pos);
  if (!index.isValid()) return;
  popupRow_ = index.row();
  // Right-clicking an unselected row makes it the only selected and current row. Right-clicking
  // inside a selection keeps the selection, so copy acts on all selected rows.
  if (!view_->selectionModel()->isRowSelected(popupRow_, {}))
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // In stock lists, the row's stock is opened first; if its code is not found, no menu appears.
  if (opensStocks() && !openStockOfRow(popupRow_)) return;
  QMenu* menu = makePopup();
  if (!menu) return;
  QAction* chosen = menu->exec(view_->viewport()->mapToGlobal(pos));
  // A dismissed menu or an action without data gives 0. The menu is deleted before the command
  // runs.
  const int id = chosen && chosen->data().isValid() ? chosen->data().toInt() : 0;
  delete menu;
  if (id) popupCommand(id);
}

QMenu* ListWindow::makePopup() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("ALL_LIST_POPUP"));
  addCommand(menu, 250, "選択行をクリップボードへコピー(&C)");
  addCommand(menu, 251, "すべて選択(&A)\tCtrl+A");
  QMenu* web = menu->addMenu(QStringLiteral("YAHOO!(&Y)"));
  addCommand(web, 320, "詳細情報(&S)");
  addCommand(web, 321, "企業情報(&K)");
  addCommand(web, 322, "多機能チャート(&T)");
  addCommand(menu, 400, "お気に入りに登録(&A)");
  return menu;
}

void ListWindow::popupCommand(int id) {
  // Ids this window does not handle go to the frame, which acts on the current stock that
  // openStockOfRow may just have set.
  if (!command(id)) forwardToFrame(id);
}

void ListWindow::forwardToFrame(int id) {
  // Outside a MainFrame, a forwarded command is dropped.
  if (auto* frame = qobject_cast<MainFrame*>(window())) frame->command(id);
}

bool ListWindow::command(int id) {
  if (id == 250) {
    copySelection();
    return true;
  }
  if (id == 251) {
    selectAll();
    return true;
  }
  return false;
}

void ListWindow::copySelection() {
  std::vector<int> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) rows.push_back(i.row());
  if (rows.empty()) return;
  // Rows are sorted so the copied text follows view order from top to bottom, whatever order the
  // selection was made in.
  std::sort(rows.begin(), rows.end());
  std::u16string text;
  long long bytes = 0;
  // copyLimit_ caps the text size; on failure the byte count is passed into the error message.
  if (!clipboardText(table_, rows, quotedCopy(), copyLimit_, &text, &bytes)) {
    messages().show(copyMemoryMessage(bytes), kCaptionError);
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    messages().show(kClipboardBusy, kCaptionError);
    return;
  }
  clipboard->setText(toQString16(text));
}

void ListWindow::selectAll() {
  selectingAll_ = true;
  view_->selectAll();
  selectingAll_ = false;
  setStatus(QStringLiteral("すべて選択"));
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Both Return keys activate the current row, and the event is consumed so the view does not
    // also handle it.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const QModelIndex current = view_->currentIndex();
      activateRow(current.isValid() ? current.row() : -1);
      return true;
    }
    // The view's own select-all is bypassed so that the status text is updated.
    if (key->matches(QKeySequence::SelectAll)) {
      selectAll();
      return true;
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace candora::app
