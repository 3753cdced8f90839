// The owner window as plug-ins see it: the program shows its own Qt dialogs
// on the plain records a plug-in hands over and writes the controls back on
// OK. Every caller that lets a plug-in open a dialog (the screening dialog's
// edit_condition, the selection dialog's edit_options) goes through this one.
#pragma once

#include <QString>

#include "plugin/nami_index.h"

class QWidget;

namespace candora::app {

class QtDialogHost final : public NamiDialogHost {
 public:
  explicit QtDialogHost(QWidget* owner) : owner_(owner) {}

  // "RANGE_DLG" (or whatever name the plug-in gives its range dialog).
  int32_t rangeDialog(const char16_t* dialogName, const char16_t* title, NamiRangeFields* fields) override;
  int32_t chooseFile(const char16_t* title, char16_t* path, int32_t length) override;
  // "GC_RANGE_DLG".
  int32_t goldenCrossDialog(const char16_t* dialogName, const char16_t* title,
                            NamiGoldenFields* fields) override;
  // "COND_SET_STR_LIST_DLG".
  int32_t listDialog(const char16_t* dialogName, const char16_t* title, NamiListFields* fields) override;
  int32_t chooseOpenFile(const char16_t* filter, char16_t* path, int32_t length) override;

 private:
  int32_t openFile(const QString& title, const QString& filter, char16_t* path, int32_t length);

  QWidget* owner_;
};

// A zero-terminated text of the interface (null reads as empty).
QString unitsText(const char16_t* text);
// Writes text into out with its terminator, cut to length - 1 units; a cut
// never leaves half of a surrogate pair behind.
void copyUnits(const QString& text, char16_t* out, int32_t length);

}  // namespace candora::app
