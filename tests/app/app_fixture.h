// One QApplication per test process, a shown main frame over a test data
// folder, and a helper that answers the next modal dialog or message box
// from the event loop, as a person would.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/main_frame.h"

namespace candora::testing {

inline QApplication* testApp() {
  static int argc = 1;
  static char name[] = "test_app";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

// The frame as the program starts it, on dataFolder, with no plug-ins and a
// fixed clock (2026/6/15), already shown.
inline std::unique_ptr<app::MainFrame> shownFrame(const std::string& dataFolder, Messages* messages) {
  app::FrameSetup setup;
  setup.programFolder = "/nonexistent";
  setup.dataFolder = dataFolder;
  setup.now = 1781524800;
  setup.messages = messages;
  auto frame = std::make_unique<app::MainFrame>(setup);
  frame->show();
  return frame;
}

// Calls answer with the first modal widget that opens (polling the event
// loop), so the test's exec() returns instead of waiting for a person.
inline void answerNextModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      answer(w);
    }
  });
  timer->start();
}

}  // namespace candora::testing
