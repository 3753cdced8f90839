// The condition dialog's behaviour without its widgets: the table's titles
// and cells, the range editor's parsing and the list editor's two lists.
// The dialogs show what these give and hand the user's input back.
#pragma once

#include <string>
#include <vector>

#include "analysis/conditions.h"
#include "plugin/host/plugin_host.h"

namespace candora {

// --- the condition table ("COND_DLG") ---------------------------------------------

inline constexpr const char16_t* kConditionDialogTitle = u"抽出条件設定";

// "条件", "銘柄", the titles of slots 2-17, then the active plug-in lines'
// names in running order.
std::vector<std::u16string> conditionColumnTitles(const PluginHost* plugins);

// Every cell of set's table: the row titles in column 0, column 1 empty,
// each slot's showInList, then the plug-in conditions from column 18.
void fillConditionTable(const ConditionSets& sets, int set, const PluginHost* plugins,
                        NamiListView* table);

// Which editor a click on column title `column` opens.
enum class ColumnEditor { kNone, kRange, kList, kPlugin };
ColumnEditor editorForColumn(int column, const PluginHost* plugins);

// --- range editor ("COND_SET_RANGE_DLG") ------------------------------------------

constexpr int kBoundChars = 15;  // the value boxes take at most this many characters

struct RangeFields {
  bool enabled = false;
  bool lowerOn = false;
  bool upperOn = false;
  std::u16string lower;  // the value boxes' texts
  std::u16string upper;
};

inline const std::u16string kBadLowerText = u"下限値には15文字以内の数値を入力してください。";
inline const std::u16string kBadUpperText = u"上限値には15文字以内の数値を入力してください。";

// The controls as the editor opens on r: bounds "%.2f".
RangeFields rangeFieldsOf(const EXTRA_RANGE& r);

// OK: stores all five fields and returns true, or returns false with the
// message to show (caption "警告") and leaves r as it was. A bound whose box
// is checked must be a decimal number of at most 15 characters; an unchecked
// bound that does not read keeps its value. Bounds are kept to two
// decimals, as the table shows them and cond.csv keeps them.
bool applyRangeFields(const RangeFields& f, EXTRA_RANGE* r, std::u16string* message);

// --- list editor ("COND_SET_STR_LIST_DLG") -----------------------------------------

inline const std::u16string kListFullText = u"選択できる文字列は15個までです。";

// The candidates of a list slot: slot 2 the market-name pool in pool order,
// slot 5 the one-candle names, slot 6 the two- and three-candle names.
std::vector<const char16_t*> listCandidates(int slot);

struct ListEditor {
  std::vector<const char16_t*> candidates;
  std::vector<const char16_t*> chosen;  // top first
  bool enabled = false;
};

// The editor opened on cond for slot: the chosen list is the condition's.
ListEditor openListEditor(const EXTRA_STR_LIST& cond, int slot);

// ">>": puts candidate k at the top of the chosen list unless an entry equal
// to it (ignoring ASCII case) is there. Refuses a 16th entry: false with
// kListFullText in *message. An index outside the candidates does nothing.
bool listEditorAdd(ListEditor* e, int candidate, std::u16string* message);
// "削除": removes chosen entry k.
void listEditorRemove(ListEditor* e, int chosen);
// OK: stores enabled and rebuilds cond's list in candidate order from the
// candidates that are chosen.
void applyListEditor(const ListEditor& e, EXTRA_STR_LIST* cond);

}  // namespace candora
