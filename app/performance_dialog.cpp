#include "app/performance_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "session/performance_rows.h"

namespace candora::app {

// Builds a read-only table of timings from the store and the plug-in host. There is one row per
// entry that performanceRows returns, and the caption above the table gives the unit as seconds.
PerformanceDialog::PerformanceDialog(const Session& s, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("INFO3_DLG"));
  setWindowTitle(QStringLiteral("パフォーマンス"));
  table_ = new QTreeWidget(this);
  table_->setRootIsDecorated(false);
  table_->setHeaderLabels({QStringLiteral("ファイル"), QStringLiteral("指標"), QStringLiteral("インターネット"),
                           QStringLiteral("ファイル読込"), QStringLiteral("計算"), QStringLiteral("検索"),
                           QStringLiteral("ファイル書込")});
  // One column of 80 pixels for each of the seven header labels.
  for (int c = 0; c < 7; ++c) table_->setColumnWidth(c, 80);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Strings fill the columns by position, so a row shorter than seven leaves its last cells empty.
  for (const PerformanceRow& row : performanceRows(&s.store, &s.plugins)) {
    auto* item = new QTreeWidgetItem(table_);
    for (size_t c = 0; c < row.size(); ++c) item->setText(static_cast<int>(c), QString::fromStdString(row[c]));
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("時間(秒)"), this));
  layout->addWidget(table_, 1);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(ok);
  resize(620, 420);
}

}  // namespace candora::app
