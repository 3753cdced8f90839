// The chart option commands as the frame runs them for every chart: the
// pane and legend switches, the pane weights and the options dialog; the
// menus' check marks follow the options.
#pragma once

namespace candora {
class Messages;
}

namespace candora::app {

class MainFrame;

// 311-317 and 323.
bool isChartOptionCommand(int id);
inline constexpr int kChartOptionCommands[] = {311, 312, 313, 314, 315, 316, 317, 323};

// Changes the options (314: through "CHAT_OPT_DLG"), sets the check marks of
// frame's menus (when there is a frame) and repaints every chart.
void chartOptionCommand(MainFrame* frame, Messages* messages, int id);
// The check marks of 311, 312, 313 and 323 from the options.
void syncChartOptionChecks(MainFrame* frame);

}  // namespace candora::app
