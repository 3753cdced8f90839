/*
 * Runs the chart option commands for every chart. The dialog command (314) runs
 * ChartOptionsDialog. Any other listed id goes to applyChartOptionCommand. After a change, the
 * frame's check marks are set again from the options, and every ChartWindow is told through
 * optionsChanged().
 */
#include "app/chart_commands.h"

#include <QAction>

#include "app/chart_options_dialog.h"
#include "app/chart_window.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/plugin_lines_dialog.h"
#include "chart/chart_options.h"
#include "chart/chart_view.h"

namespace candora::app {

bool isChartOptionCommand(int id) {
  // A linear scan of the eight ids.
  for (int c : kChartOptionCommands)
    if (c == id) return true;
  return false;
}

void syncChartOptionChecks(MainFrame* frame) {
  if (!frame) return;
  const ChartOptions& o = chartOptions();
  // Command id and checked state; each check mark mirrors an option's current value.
  const std::pair<int, bool> checks[] = {{kCmdVolumePane, o.volume != 0},
                                         {kCmdIndicator1, o.indicator1 != 0},
                                         {kCmdIndicator2, o.indicator2 != 0},
                                         {kCmdLegend, o.legend()}};
  for (const auto& [id, on] : checks)
    for (QAction* a : frame->actions(id)) {
      a->setCheckable(true);
      a->setChecked(on);
    }
}

void chartOptionCommand(MainFrame* frame, Messages* messages, int id) {
  if (id == kCmdChartOptions) {
    // Without messages the dialog is not shown, so nothing changes.
    if (!messages) return;
    ChartOptionsDialog dialog(&chartOptions(), messages, frame);
    // "拡張指標(&E)": the plug-in lines' settings, over the same dialog.
    QObject::connect(&dialog, &ChartOptionsDialog::extendedRequested, &dialog,
                     [frame, messages, &dialog] { showPluginLines(&frame->session().plugins, &dialog, messages); });
    dialog.exec();
  } else if (!applyChartOptionCommand(&chartOptions(), id)) {
    return;
  }
  syncChartOptionChecks(frame);
  // Every chart follows; the legend also changes the layout's margins.
  for (ChartView* view : chartWindows())
    if (auto* w = qobject_cast<ChartWindow*>(view->frame)) w->optionsChanged();
}

}  // namespace candora::app
