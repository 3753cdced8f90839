// "EXT_DLL_SELECT_DLG" (拡張指標DLLの選択): which plug-in libraries are
// enabled. The check marks become the enabled names on OK and count from the
// next start; the plug-ins running now stay as they are.
#pragma once

#include <QDialog>
#include <vector>

#include "plugin/host/plugin_dialogs.h"

class QTableWidget;

namespace candora::app {

class PluginSelectDialog final : public QDialog {
  Q_OBJECT
 public:
  PluginSelectDialog(PluginHost* host, QWidget* parent);
  QTableWidget* list() const { return list_; }
  // A click on a cell: the option column of a row with an option edits it.
  void clickCell(int row, int column);
  void accept() override;

 private:
  void showOption(int row);

  PluginHost* host_;
  std::vector<PluginSelectionRow> rows_;
  QTableWidget* list_;  // 1730
};

// Command 221: shows the dialog on host; 1 after OK, else 0.
int showPluginSelection(PluginHost* host, QWidget* parent);

}  // namespace candora::app
