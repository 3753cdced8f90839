// What every list window shares: a report-style table over its ListTable, a
// status bar, header clicks that sort, a header right click for
// "VIEW_SET_DLG", column widths kept per list kind in "lvw.csv", copy (250)
// and select all (251), a row popup menu, and opening a stock from a row.
#pragma once

#include <QMenu>
#include <QPointer>
#include <memory>
#include <vector>

#include "app/child_window.h"
#include "app/list_model.h"
#include "lists/list_layout.h"
#include "lists/list_sort.h"
#include "lists/list_table.h"
#include "platform/ui.h"

class QStatusBar;
class QTableView;

namespace candora::app {

class ListWindow : public ChildWindow {
  Q_OBJECT
 public:
  ListWindow(const char* className, const QString& title, ListKind kind, Session* session,
             QWidget* parent = nullptr);
  ~ListWindow() override;

  bool command(int id) override;
  void setMessages(Messages* messages) { messages_ = messages; }

  ListKind kind() const { return kind_; }
  QTableView* view() const { return view_; }
  QStatusBar* statusBar() const { return status_; }
  const ListTable& table() const { return table_; }
  QString statusText() const;

  // A click on a column header.
  void clickHeader(int column);
  // A right click on the header: the column dialog at the pointer.
  void chooseColumns(const QPoint& global);
  // Sets every column's width (0 hides), built-in and plug-in alike.
  void setColumnWidths(const std::vector<int>& widths);
  std::vector<int> columnWidths() const;
  // A click on a row, or Enter on the focused one (row -1: none).
  void activateRow(int row);
  // The popup menu for a right click on row; null when this list has none.
  virtual QMenu* makePopup();
  // A command chosen from the popup of the row last right-clicked.
  virtual void popupCommand(int id);
  void setPopupRow(int row) { popupRow_ = row; }
  void copySelection();
  void selectAll();
  // The bytes a copy may take; tests lower it.
  void setCopyLimit(long long bytes) { copyLimit_ = bytes; }

  // The column layout record of every kind, process-wide.
  static ColumnLayouts& layouts();
  static void readLayouts(const std::string& folder);
  // Takes the widths of the open windows first.
  static void writeLayouts(const std::string& folder);

 Q_SIGNALS:
  void stockChosen(int index);
  void displayDateChosen(qint64 date);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Rebuilds the columns (with this window's widths) and rows through fill.
  void refill(const std::function<void()>& fillRows);
  void clearRows();
  // The status text for the row that became current.
  virtual QString rowStatus(int row) const;
  virtual bool opensStocks() const { return true; }
  virtual bool quotedCopy() const { return false; }
  // Opens the stock of row, as a click does; false when there is none.
  bool openStockOfRow(int row);
  void setStatus(const QString& text);
  Messages& messages();
  void forwardToFrame(int id);
  int popupRow() const { return popupRow_; }

  ListTable table_;
  ListModel* model_;
  QTableView* view_;

 private:
  void applyWidths();
  void storeWidth(int column, int width);
  void keepWidthsInLayout();
  void rowContextMenu(const QPoint& pos);

  ListKind kind_;
  QStatusBar* status_;
  SortState sort_;
  std::vector<int> widths_;  // built-in columns
  Messages* messages_ = nullptr;
  std::unique_ptr<Messages> ownMessages_;
  long long copyLimit_;
  bool applying_ = false;
  bool selectingAll_ = false;
  int popupRow_ = -1;
};

}  // namespace candora::app
