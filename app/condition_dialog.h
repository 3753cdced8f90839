// "COND_DLG" (抽出条件設定): the condition table of one set. A click on a
// column title edits that slot (the range or list editor, or the plug-in's
// own editor) and redraws the table; "抽出(&E)" closes the dialog with
// kExtract so the frame runs the extraction.
#pragma once

#include <QDialog>

#include "analysis/conditions.h"
#include "platform/ui.h"
#include "plugin/host/plugin_host.h"

class QComboBox;
class QTreeWidget;

namespace candora::app {

class ConditionDialog final : public QDialog {
  Q_OBJECT
 public:
  enum { kExtract = 2 };
  // stock is handed to a plug-in's editor (may be null).
  ConditionDialog(ConditionSets* sets, PluginHost* plugins, const StockRecord* stock, Messages* messages,
                  QWidget* parent = nullptr);
  // Makes set current and refills the table, as the drop-down list does.
  void chooseSet(int set);
  // What a click on column title `column` does.
  void editColumn(int column);
  void refill();
  QTreeWidget* table() const { return table_; }
  QComboBox* setList() const { return setList_; }

 private:
  ConditionSets* sets_;
  PluginHost* plugins_;
  const StockRecord* stock_;
  Messages* messages_;
  QComboBox* setList_;
  QTreeWidget* table_;
};

}  // namespace candora::app
