/*
 * Shows the current stock's series rows in a list child window and refills only when the shown
 * stock or the loaded state changes. When no valid stock exists, the list is emptied and the plain
 * title comes back. The popup's date command turns a row's day into displayDateChosen, and other
 * ids go to the shared command handler.
 */
#include "app/series_window.h"

#include "lists/list_rows.h"
#include "session/session.h"

namespace candora::app {

SeriesWindow::SeriesWindow(Session* session, QWidget* parent)
    : ListWindow("mychild3", toQString16(kSeriesListTitle), kListSeries, session, parent) {
  sessionChanged();
}

void SeriesWindow::sessionChanged() {
  const Session& s = *session_;
  const int i = s.currentStock;
  const bool valid = s.loaded && i >= 0 && i < s.store.stockCount;
  const StockRecord* stock = valid ? &s.store.stocks[i] : nullptr;
  // Skips the refill when both the stock record pointer and the loaded flag match the last call,
  // so repeated session notices cost nothing.
  if (stock == shown_ && s.loaded == loaded_) return;
  shown_ = stock;
  loaded_ = s.loaded;
  if (!stock) {
    clearRows();
    setWindowTitle(toQString16(kSeriesListTitle));
    return;
  }
  refill([&] { fillSeriesList(&table_, ListSource{&s.store, &s.statements, &s.plugins}, i); });
  setWindowTitle(toQString16(seriesListTitle(stock)));
}

QString SeriesWindow::rowStatus(int row) const { return toQString16(table_.cell(row, 0)); }

QMenu* SeriesWindow::makePopup() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("ZIKEIRETU_LIST_POPUP"));
  menu->addAction(QStringLiteral("選択行をクリップボードへコピー(&C)"))->setData(250);
  menu->addAction(QStringLiteral("すべて選択(&A)\tCtrl+A"))->setData(251);
  menu->addAction(QStringLiteral("指定日の全銘柄を表示(&D)"))->setData(302);
  return menu;
}

// 302: the right-clicked row's day becomes the list date.
void SeriesWindow::popupCommand(int id) {
  if (id != 302) {
    command(id);
    return;
  }
  CivilDate d;
  // A negative popupRow, a row past the end or a first cell that is not a date emits nothing.
  if (popupRow() < 0 || popupRow() >= table_.rowCount() || !parseRowDate(table_.cell(popupRow(), 0), &d)) return;
  Q_EMIT displayDateChosen(makeStoreTime(d.year, d.month, d.day));
}

}  // namespace candora::app
