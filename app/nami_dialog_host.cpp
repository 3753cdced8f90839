#include "app/nami_dialog_host.h"

#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "app/golden_dialog.h"
#include "app/list_choice_dialog.h"
#include "app/range_dialog.h"

namespace candora::app {

QString unitsText(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

void copyUnits(const QString& text, char16_t* out, int32_t length) {
  if (!out || length < 1) return;
  qsizetype n = std::min<qsizetype>(text.size(), length - 1);
  if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate()) --n;
  for (qsizetype i = 0; i < n; ++i) out[i] = text.at(i).unicode();
  out[n] = 0;
}

int32_t QtDialogHost::rangeDialog(const char16_t* dialogName, const char16_t* title, NamiRangeFields* fields) {
  if (!fields) return kDialogCancel;
  RangeDialog d(unitsText(dialogName), unitsText(title), *fields, owner_);
  if (d.exec() != QDialog::Accepted) return kDialogCancel;
  d.writeBack(fields);
  return kDialogOk;
}

int32_t QtDialogHost::goldenCrossDialog(const char16_t* dialogName, const char16_t* title,
                                        NamiGoldenFields* fields) {
  if (!fields) return kDialogCancel;
  GoldenDialog d(unitsText(dialogName), unitsText(title), *fields, owner_);
  if (d.exec() != QDialog::Accepted) return kDialogCancel;
  d.writeBack(fields);
  return kDialogOk;
}

int32_t QtDialogHost::listDialog(const char16_t* dialogName, const char16_t* title, NamiListFields* fields) {
  if (!fields) return kDialogCancel;
  ListChoiceDialog d(unitsText(dialogName), unitsText(title), *fields, owner_);
  if (d.exec() != QDialog::Accepted) return kDialogCancel;
  d.writeBack(fields);
  return kDialogOk;
}

int32_t QtDialogHost::chooseFile(const char16_t* title, char16_t* path, int32_t length) {
  return openFile(unitsText(title), QString(), path, length);
}

int32_t QtDialogHost::chooseOpenFile(const char16_t* filter, char16_t* path, int32_t length) {
  return openFile(QString(), unitsText(filter), path, length);
}

// Qt's own dialog (not the desktop's) so that it looks and answers the same
// everywhere, tests included; it has no read-only box to hide.
int32_t QtDialogHost::openFile(const QString& title, const QString& filter, char16_t* path, int32_t length) {
  if (!path || length < 1) return 0;
  const QString current = unitsText(path);
  QFileDialog d(owner_, title);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  if (!filter.isEmpty()) d.setNameFilter(filter);
  if (!current.isEmpty()) {
    const QFileInfo info(current);
    d.setDirectory(info.absolutePath());
    d.selectFile(info.fileName());
  }
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return 0;
  // A path cut to fit would name another file: a choice too long is no choice.
  const QString chosen = d.selectedFiles().constFirst();
  if (chosen.size() > length - 1) return 0;
  copyUnits(chosen, path, length);
  return 1;
}

}  // namespace candora::app
