// "COND_SET_STR_LIST_DLG" (抽出条件設定): the list editor. It shows a
// NamiListChoice, the two lists with their buttons, so the same dialog edits
// a built-in list condition (through ListEditorChoice) and the text
// plug-in's list, which keeps its own record.
#pragma once

#include <QDialog>

#include "analysis/cond_editors.h"
#include "platform/ui.h"
#include "plugin/nami_index.h"

class QCheckBox;
class QListWidget;

namespace candora::app {

class ListEditorDialog final : public QDialog {
  Q_OBJECT
 public:
  ListEditorDialog(const QString& name, const QString& title, NamiListChoice* choice, bool enabled,
                   QWidget* parent = nullptr);
  bool isConditionEnabled() const;
  // ">>" on candidate row and "削除" on chosen row, as the buttons do.
  void add(int candidate);
  void remove(int chosen);

  QCheckBox* enabledBox() const { return enabled_; }
  QListWidget* candidates() const { return candidates_; }
  QListWidget* chosen() const { return chosen_; }

 private:
  void refill();

  NamiListChoice* choice_;
  QCheckBox* enabled_;
  QListWidget* candidates_;
  QListWidget* chosen_;
};

// A built-in list condition's editor as a NamiListChoice: a refused entry
// is said through messages (caption "警告").
class ListEditorChoice final : public NamiListChoice {
 public:
  ListEditorChoice(ListEditor* editor, Messages* messages) : e_(editor), messages_(messages) {}
  int32_t candidateCount() override { return static_cast<int32_t>(e_->candidates.size()); }
  const char16_t* candidate(int32_t k) override { return e_->candidates.at(static_cast<size_t>(k)); }
  int32_t chosenCount() override { return static_cast<int32_t>(e_->chosen.size()); }
  const char16_t* chosen(int32_t k) override { return e_->chosen.at(static_cast<size_t>(k)); }
  int32_t add(int32_t candidate) override;
  int32_t remove(int32_t chosen) override;

 private:
  ListEditor* e_;
  Messages* messages_;
};

// The list editor on cond (slot 2, 5 or 6): OK stores enabled and the list,
// Cancel nothing. True when stored.
bool editListCondition(EXTRA_STR_LIST* cond, int slot, Messages* messages, QWidget* parent);

}  // namespace candora::app
