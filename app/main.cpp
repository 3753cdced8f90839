// candora: the desktop program. Processor count, command-line switches,
// program and data folders, then the frame and the event loop.
#include <QApplication>
#include <QFont>
#include <cstdio>
#include <ctime>

#include "app/main_frame.h"
#include "chart/chart_options.h"
#include "platform/data_folder.h"
#include "session/command_line.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("candora"));
  QApplication::setOrganizationName(QStringLiteral("velvasoft"));
  // Japanese texts need a CJK face; Noto comes with the program's packages.
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPointSize(9);
  QApplication::setFont(font);

  candora::app::FrameSetup setup;
  for (int i = 1; i < argc; ++i) setup.switches |= candora::parseSwitches(argv[i]);
  setup.programFolder = candora::programFolder();
  setup.dataFolder = candora::defaultDataFolder();
  setup.now = std::time(nullptr);
  if (setup.dataFolder.empty()) {
    std::fprintf(stderr, "data folder cannot be created\n");
    return 1;
  }
  // The chart settings are read before the frame exists.
  candora::readChartOptions(candora::joinPath(setup.dataFolder, candora::kChartOptionsFile), &candora::chartOptions());
  auto* frame = new candora::app::MainFrame(setup);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->show();
  return app.exec();
}
