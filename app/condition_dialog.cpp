/*
 * Shows the condition sets in a dialog and edits them. The constructor builds the buttons, a set
 * chooser and a tree whose headers come from conditionColumnTitles; refill then has
 * fillConditionTable write the current set's cells through TreeListView. A header click reaches
 * editColumn, which picks the range, list or plug-in editor for that column and refills when the
 * editor reports a change. Picking a set in the combo box changes sets_->current, which both
 * refill and editColumn read.
 */
#include "app/condition_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "analysis/cond_editors.h"
#include "app/list_editor_dialog.h"
#include "app/nami_dialog_host.h"
#include "app/qt_messages.h"
#include "app/range_editor_dialog.h"

namespace candora::app {
namespace {

// The core writes the table's cells through the list-view interface the
// plug-ins use too.
class TreeListView final : public NamiListView {
 public:
  explicit TreeListView(QTreeWidget* tree) : tree_(tree) {}
  virtual ~TreeListView() = default;
  // The columns come from the dialog's header labels, so column inserts from the core are ignored.
  void insertColumn(int32_t, const char16_t*, int32_t, int32_t) override {}
  void setItemText(int32_t item, int32_t column, const char16_t* text) override {
    // Writes at a negative item or outside the columns are dropped; missing rows are added first,
    // e.g. item 3 in an empty tree makes rows 0 to 3; null text shows as empty.
    if (item < 0 || column < 0 || column >= tree_->columnCount()) return;
    while (tree_->topLevelItemCount() <= item) new QTreeWidgetItem(tree_);
    tree_->topLevelItem(item)->setText(column, QString::fromUtf16(text ? text : u""));
  }

 private:
  QTreeWidget* tree_;
};

}  // namespace

ConditionDialog::ConditionDialog(ConditionSets* sets, PluginHost* plugins, const StockRecord* stock,
                                 Messages* messages, QWidget* parent)
    : QDialog(parent), sets_(sets), plugins_(plugins), stock_(stock), messages_(messages) {
  setObjectName(QStringLiteral("COND_DLG"));
  setWindowTitle(toQString(kConditionDialogTitle));
  auto* extract = new QPushButton(QStringLiteral("抽出(&E)"), this);
  extract->setObjectName(QStringLiteral("extract"));
  // done(kExtract) ends exec with 2, apart from accept's 1 and reject's 0.
  connect(extract, &QPushButton::clicked, this, [this] { done(kExtract); });
  auto* close = new QPushButton(QStringLiteral("OK(&O)"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  setList_ = new QComboBox(this);
  for (const char16_t* name : kSetNames) setList_->addItem(QString::fromUtf16(name));
  // The box is set before it is connected, so construction does not call chooseSet.
  setList_->setCurrentIndex(sets_->current);
  connect(setList_, &QComboBox::currentIndexChanged, this, &ConditionDialog::chooseSet);

  table_ = new QTreeWidget(this);
  table_->setRootIsDecorated(false);
  table_->setAllColumnsShowFocus(true);
  QStringList titles;
  for (const std::u16string& t : conditionColumnTitles(plugins_)) titles << toQString(t);
  table_->setHeaderLabels(titles);
  table_->header()->setSectionsClickable(true);
  table_->header()->setStretchLastSection(false);
  table_->setColumnWidth(0, 72);
  table_->setColumnWidth(1, 40);
  // List slots get 120 pixels, columns from kSlots on (which editColumn maps to plug-in lines) get
  // 96, and the other slots get 68.
  for (int c = kFirstSlot; c < titles.size(); ++c) table_->setColumnWidth(c, isListSlot(c) ? 120 : c >= kSlots ? 96 : 68);
  connect(table_->header(), &QHeaderView::sectionClicked, this, &ConditionDialog::editColumn);

  auto* grid = new QGridLayout(this);
  grid->addWidget(extract, 0, 0);
  grid->addWidget(setList_, 0, 1);
  grid->setColumnStretch(2, 1);
  grid->addWidget(close, 0, 3);
  grid->addWidget(table_, 1, 0, 1, 4);
  resize(900, 230);
  refill();
}

void ConditionDialog::chooseSet(int set) {
  // Out-of-range indices, such as -1 from an emptied combo box, are ignored.
  if (set < 0 || set >= kSets) return;
  sets_->current = set;
  // When called from outside the combo box, the box is moved to match; the check skips setting the
  // index it already shows.
  if (setList_->currentIndex() != set) setList_->setCurrentIndex(set);
  refill();
}

void ConditionDialog::refill() {
  TreeListView view(table_);
  fillConditionTable(*sets_, sets_->current, plugins_, &view);
}

void ConditionDialog::editColumn(int column) {
  const int set = sets_->current;
  bool changed = false;
  switch (editorForColumn(column, plugins_)) {
    case ColumnEditor::kNone:
      return;
    case ColumnEditor::kRange:
      changed = editRangeCondition(sets_->range(set, column), messages_, this);
      break;
    case ColumnEditor::kList:
      changed = editListCondition(sets_->list(set, column), column, messages_, this);
      break;
    case ColumnEditor::kPlugin: {
      PluginEntry* entry = nullptr;
      int line = 0;
      // The plug-in column maps to an entry and line at column - kSlots; a missing entry or object
      // ends with no change.
      if (!pluginLineAt(plugins_, column - kSlots, &entry, &line) || !entry || !entry->object) return;
      QtDialogHost host(this);
      // Only kDialogOk counts as a change; the host is built on this dialog.
      changed = entry->object->edit_condition(stock_, &host, set, line) == kDialogOk;
      break;
    }
  }
  if (changed) refill();
}

}  // namespace candora::app
