/*
 * About dialog showing kProductName and kVersionText, with OK and two buttons that only emit
 * infoRequested and performanceRequested; the dialogs themselves are opened elsewhere. The second
 * button is enabled only when loaded is true.
 */
#include "app/version_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace candora::app {

VersionDialog::VersionDialog(bool loaded, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VER_DLG"));
  setWindowTitle(QString::fromUtf8(kProductName) + QStringLiteral("のバージョン情報"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8(kProductName) + QStringLiteral(" ") +
                                   QString::fromUtf8(kVersionText),
                               this));
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
  info_ = new QPushButton(QStringLiteral("情報1(&1)"), this);
  perf_ = new QPushButton(QStringLiteral("情報2(&2)"), this);
  perf_->setEnabled(loaded);
  row->addWidget(ok);
  row->addWidget(info_);
  row->addWidget(perf_);
  layout->addLayout(row);
  // OK closes the dialog; the other two buttons leave it open and only emit their signals.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(info_, &QPushButton::clicked, this, &VersionDialog::infoRequested);
  connect(perf_, &QPushButton::clicked, this, &VersionDialog::performanceRequested);
}

}  // namespace candora::app
