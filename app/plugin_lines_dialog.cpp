/*
 * Shows one table row for each LineSettingRow that lineSettingRows gives for the host. The rows_
 * vector, not the table, holds the state. Clicks reach clickCell either through cellClicked or,
 * for empty space, through the viewport's event filter. A colour click writes the colour through
 * setLineColor at once. The URL column opens the row's page through the replaceable openUrl. On
 * OK, accept copies the name column's check marks into rows_ and passes them to
 * applyLineVisibility.
 */
#include "app/plugin_lines_dialog.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "app/qt_messages.h"
#include "app/range_dialog.h"

namespace candora::app {
namespace {

struct ColumnSpec {
  const char16_t* header;
  int width;
  bool right;
};
constexpr ColumnSpec kColumns[] = {
    {u"条件名", 64, false}, {u"色RGB", 64, false},    {u"表示場所", 64, false}, {u"DLL名", 64, false},
    {u"バージョン", 64, true}, {u"製造元", 64, true}, {u"日付", 80, false},     {u"URL", 80, false},
};
// Counts the entries of kColumns: eight, matching the Column enum and the texts array built for
// each row.
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];

// The low byte is red, the next is green and the third is blue: 0x00FF8040 gives red 0x40, green
// 0x80 and blue 0xFF.
QColor fromColorref(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

PluginLinesDialog::PluginLinesDialog(PluginHost* host, Messages* messages, QWidget* parent)
    : QDialog(parent), rows_(lineSettingRows(host)), messages_(messages) {
  setObjectName(QStringLiteral("EXT_CHAT_OPT_DLG"));
  setWindowTitle(QStringLiteral("拡張条件の設定"));
  // Without a caller's Messages, the dialog makes its own BoxMessages over itself, and
  // ownMessages_ keeps it alive as long as the dialog.
  if (!messages_) {
    ownMessages_ = std::make_unique<BoxMessages>(this);
    messages_ = ownMessages_.get();
  }
  // Public so the URL opener can be replaced after construction.
  openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

  list_ = new QTableWidget(static_cast<int>(rows_.size()), kColumnCount, this);
  list_->setObjectName(QStringLiteral("1900"));
  QStringList headers;
  for (const ColumnSpec& c : kColumns) headers << QString::fromUtf16(c.header);
  list_->setHorizontalHeaderLabels(headers);
  for (int c = 0; c < kColumnCount; ++c) list_->setColumnWidth(c, kColumns[c].width);
  list_->verticalHeader()->hide();
  list_->setShowGrid(true);
  list_->setWordWrap(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->horizontalHeader()->setHighlightSections(false);
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const LineSettingRow& row = rows_[r];
    const std::u16string* texts[kColumnCount] = {&row.name, &row.color, &row.pane, &row.dll,
                                                 &row.version, &row.maker, &row.date, &row.url};
    for (int c = 0; c < kColumnCount; ++c) {
      auto* item = new QTableWidgetItem(toQString(*texts[c]));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (kColumns[c].right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      list_->setItem(r, c, item);
    }
    // Only the name column is checkable. accept reads its check state back into rows_.
    QTableWidgetItem* name = list_->item(r, kName);
    name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
    name->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
  }
  connect(list_, &QTableWidget::cellClicked, this, &PluginLinesDialog::clickCell);
  // cellClicked says nothing about clicks where there is no row.
  list_->viewport()->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(okCancelRow(this));
  resize(620, 260);
}

PluginLinesDialog::~PluginLinesDialog() = default;

bool PluginLinesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // A release on empty viewport space has no valid index, so it is reported as row -1 and gets
    // the no-item warning. The event is not consumed.
    if (mouse->button() == Qt::LeftButton && !list_->indexAt(at).isValid())
      clickCell(-1, list_->columnAt(at.x()));
  }
  return QDialog::eventFilter(watched, event);
}

void PluginLinesDialog::clickCell(int row, int column) {
  // Catches row -1 from the event filter as well as any stale row index.
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    messages_->show(kClickedNoItem, kCaptionWarning);
    return;
  }
  // The colour and URL columns differ, so at most one of these acts. A row with an empty URL does
  // nothing.
  if (column == kColor) chooseColor(row);
  if (column == kUrl && !rows_[row].url.empty()) openUrl(QUrl(toQString(rows_[row].url)));
}

void PluginLinesDialog::chooseColor(int row) {
  LineSettingRow& line = rows_[row];
  QColorDialog d(fromColorref(line.entry->object->colors[line.line]), this);
  // Qt's own colour dialog is used rather than the platform one.
  d.setOption(QColorDialog::DontUseNativeDialog);
  if (d.exec() != QDialog::Accepted) return;
  const QColor c = d.selectedColor();
  // The colour is stored before OK or Cancel of this dialog, and the cell then shows the text that
  // setLineColor leaves in line.color.
  setLineColor(&line, namiRgb(c.red(), c.green(), c.blue()));
  list_->item(row, kColor)->setText(toQString(line.color));
}

void PluginLinesDialog::accept() {
  // Check marks change only the table until OK. Here they reach rows_ and then
  // applyLineVisibility, before the dialog closes.
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
    rows_[r].checked = list_->item(r, kName)->checkState() == Qt::Checked;
  applyLineVisibility(rows_);
  QDialog::accept();
}

int showPluginLines(PluginHost* host, QWidget* parent, Messages* messages) {
  PluginLinesDialog d(host, messages, parent);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace candora::app
