/*
 * Keeps the session pointer and object name that every child window shares; isChart tells chart
 * windows apart by the name "mychild2".
 */
#include "app/child_window.h"

namespace candora::app {

ChildWindow::ChildWindow(const char* className, const QString& title, Session* session, QWidget* parent)
    : QWidget(parent), session_(session) {
  setObjectName(QString::fromLatin1(className));
  setWindowTitle(title);
}

bool ChildWindow::isChart() const { return objectName() == QStringLiteral("mychild2"); }

}  // namespace candora::app
