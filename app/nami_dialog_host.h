// The owner window as the plug-ins see it: shows their range and list
// dialogs and the file choosers with Qt and hands the controls back. The
// plug-ins keep the dialogs' behaviour (parsing, their records).
#pragma once

#include "plugin/nami_index.h"

class QWidget;

namespace candora::app {

class QtDialogHost final : public NamiDialogHost {
 public:
  explicit QtDialogHost(QWidget* parent) : parent_(parent) {}
  virtual ~QtDialogHost() = default;
  int32_t rangeDialog(const char16_t* dialogName, const char16_t* title, NamiRangeFields* fields) override;
  int32_t chooseFile(const char16_t* title, char16_t* path, int32_t length) override;
  int32_t goldenCrossDialog(const char16_t* dialogName, const char16_t* title, NamiGoldenFields* fields) override;
  int32_t listDialog(const char16_t* dialogName, const char16_t* title, NamiListFields* fields) override;
  int32_t chooseOpenFile(const char16_t* filter, char16_t* path, int32_t length) override;

 private:
  QWidget* parent_;
};

}  // namespace candora::app
