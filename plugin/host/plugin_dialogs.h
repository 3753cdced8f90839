// What the two plug-in dialogs of the main window show and do, apart from
// the widgets: the rows of "EXT_DLL_SELECT_DLG" (which libraries are enabled)
// and of "EXT_CHAT_OPT_DLG" (the active lines' colours and visibility), and
// what their clicks and OK change. The Qt dialogs fill their list views from
// these rows and hand the check marks back.
#pragma once

#include <string>
#include <vector>

#include "plugin/host/plugin_host.h"

namespace candora {

inline const std::u16string kClickedNoItem = u"アイテムのないところをクリックしても無効です";

// One bound plug-in object, enabled or not, in load order.
struct PluginSelectionRow {
  PluginEntry* entry;
  std::u16string file;    // "ファイル"
  std::u16string lines;   // "指標": each line name followed by " "
  std::u16string option;  // "オプション": the option text, drawn as a link
  bool hasOption;         // a click on the row edits the option
  bool checked;           // the file name is in extdll.csv
};
std::vector<PluginSelectionRow> selectionRows(const PluginHost* host);
// A click on a row with an option: edit_options with the dialog as owner,
// then the row shows the new option text.
void editRowOption(PluginSelectionRow* row, NamiDialogHost* owner);
// OK: the enabled names become the checked rows' file names in row order.
// They take effect at the next start and are written to extdll.csv at shutdown.
void applySelection(PluginHost* host, const std::vector<PluginSelectionRow>& rows);

// One line of an active plug-in, in running line order.
struct LineSettingRow {
  PluginEntry* entry;
  int line;
  std::u16string name;     // "条件名"
  std::u16string color;    // "色RGB": "%x %x %x"
  std::u16string pane;     // "表示場所"
  std::u16string dll;      // "DLL名"
  std::u16string version;  // "バージョン": "%i %i %i %i"
  std::u16string maker;    // "製造元"
  std::u16string date;     // "日付"
  std::u16string url;      // "URL"
  bool checked;            // visible is 1
};
std::vector<LineSettingRow> lineSettingRows(const PluginHost* host);
// The red, green and blue bytes of a COLORREF as "%x %x %x".
std::u16string colorText(int32_t colorref);
// A colour chosen from the "色RGB" cell: stored at once, so Cancel keeps it.
void setLineColor(LineSettingRow* row, int32_t colorref);
// OK: each line's visible becomes 1 when its row is checked, else 0.
void applyLineVisibility(const std::vector<LineSettingRow>& rows);

}  // namespace candora
