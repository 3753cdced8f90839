// "EXT_CHAT_OPT_DLG" (拡張条件の設定): every line of the active plug-ins with
// its colour, pane, library, version, maker, date and home page. The check
// marks become the lines' visibility on OK; a colour chosen here is stored
// at once, so Cancel keeps it.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "plugin/host/plugin_dialogs.h"

class QTableWidget;
class QUrl;

namespace candora::app {

class PluginLinesDialog final : public QDialog {
  Q_OBJECT
 public:
  enum Column { kName, kColor, kPane, kDll, kVersion, kMaker, kDate, kUrl };

  // messages: where the click on no row is reported (null: a message box).
  PluginLinesDialog(PluginHost* host, Messages* messages, QWidget* parent);
  ~PluginLinesDialog() override;
  QTableWidget* list() const { return list_; }
  // A click at (row, column); row -1 is a click below the last row.
  void clickCell(int row, int column);
  void accept() override;
  // Opens a home page; QDesktopServices unless replaced.
  std::function<bool(const QUrl&)> openUrl;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseColor(int row);

  std::vector<LineSettingRow> rows_;
  Messages* messages_;
  std::unique_ptr<Messages> ownMessages_;
  QTableWidget* list_;  // 1900
};

// The chart options' button 1217 "拡張指標(&E)": shows the dialog on host;
// 1 after OK, else 0.
int showPluginLines(PluginHost* host, QWidget* parent, Messages* messages = nullptr);

}  // namespace candora::app
