#include "app/chart_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/qt_messages.h"
#include "session/session.h"

namespace candora::app {

ChartWindow::ChartWindow(Session* session, QWidget* parent)
    : ChildWindow("mychild2", QStringLiteral("チャート"), session, parent) {
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("chat_child"));
  label_->setAlignment(Qt::AlignCenter);
  label_->setAutoFillBackground(true);
  QPalette p = label_->palette();
  p.setColor(QPalette::Window, Qt::white);
  label_->setPalette(p);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
}

void ChartWindow::sessionChanged() {
  const int i = session_->currentStock;
  if (!session_->loaded || i < 0 || i >= session_->store.stockCount) {
    setWindowTitle(QStringLiteral("チャート"));
    label_->clear();
    return;
  }
  const StockRecord* s = &session_->store.stocks[i];
  const QString title = QString::number(s->code) + QStringLiteral(" ") + toQString(std::u16string(stockName(s)));
  setWindowTitle(title);
  label_->setText(title);
}

}  // namespace candora::app
