/*
 * Implements the plug-ins' dialog host with Qt. Each call copies the plug-in's plain record (fixed
 * char16_t buffers and int flags) into a modal Qt dialog over parent_. Only on OK are the controls
 * written back into that same record. upTo and rangeOf read the buffers within fixed limits, and
 * putEdit, putRange and putPath cut and terminate on the way back. A null record or Cancel returns
 * kDialogCancel and leaves the record unchanged.
 */
#include "app/nami_dialog_host.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>

#include "app/list_editor_dialog.h"
#include "app/qt_messages.h"
#include "app/range_editor_dialog.h"

namespace candora::app {
namespace {

// Reads at most limit units and stops at the first zero, so a buffer without a terminator is never
// read past limit. A null text gives an empty string.
std::u16string upTo(const char16_t* text, int limit) {
  std::u16string s;
  for (int k = 0; text && k < limit && text[k]; ++k) s.push_back(text[k]);
  return s;
}

// Into an edit of kRangeEditChars characters, cut as the control would.
void putEdit(char16_t* out, const std::u16string& s) {
  // The output needs room for kRangeEditChars units plus the terminator written below; longer text
  // loses its tail.
  const size_t n = std::min<size_t>(s.size(), kRangeEditChars);
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), out);
  out[n] = 0;
}

int32_t putPath(const QString& chosen, char16_t* path, int32_t length) {
  // The Qt file dialogs return an empty string on Cancel, so 0 is returned and path is left
  // untouched. Otherwise one unit is kept for the terminator: with length 5, an eight-unit path
  // keeps its first four units.
  if (chosen.isEmpty() || length <= 0) return 0;
  const std::u16string s = fromQString(chosen);
  const size_t n = std::min<size_t>(s.size(), static_cast<size_t>(length - 1));
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), path);
  path[n] = 0;
  return 1;
}

RangeFields rangeOf(const NamiRangeFields& f) {
  return RangeFields{f.enabled != 0, f.useLower != 0, f.useUpper != 0, upTo(f.lower, kRangeEditChars),
                     upTo(f.upper, kRangeEditChars)};
}

void putRange(const RangeFields& back, NamiRangeFields* fields) {
  fields->enabled = back.enabled ? 1 : 0;
  fields->useLower = back.lowerOn ? 1 : 0;
  fields->useUpper = back.upperOn ? 1 : 0;
  putEdit(fields->lower, back.lower);
  putEdit(fields->upper, back.upper);
}

}  // namespace

int32_t QtDialogHost::rangeDialog(const char16_t* dialogName, const char16_t* title, NamiRangeFields* fields) {
  if (!fields) return kDialogCancel;
  // The dialog name becomes the object name; both it and the title are read up to 64 units.
  RangeEditorDialog d(toQString(upTo(dialogName, 64)), toQString(upTo(title, 64)), rangeOf(*fields), parent_);
  if (d.exec() != QDialog::Accepted) return kDialogCancel;
  putRange(d.fields(), fields);
  return kDialogOk;
}

int32_t QtDialogHost::goldenCrossDialog(const char16_t* dialogName, const char16_t* title,
                                        NamiGoldenFields* fields) {
  if (!fields) return kDialogCancel;
  RangeEditorDialog d(toQString(upTo(dialogName, 64)), toQString(upTo(title, 64)), rangeOf(fields->range),
                      parent_);
  d.setBoundsLabel(QStringLiteral("条件が成立してからの日数"));
  // The boxes are children of d, so d deletes them. kinds only keeps the pointers so their states
  // can be read after exec returns. Box k is labelled k+1 with that digit as its mnemonic, e.g.
  // "1(&1)".
  QCheckBox* kinds[kSignalKinds];
  for (int k = 0; k < kSignalKinds; ++k) {
    kinds[k] = new QCheckBox(QStringLiteral("%1(&%1)").arg(k + 1), &d);
    kinds[k]->setObjectName(QStringLiteral("kind%1").arg(k + 1));
    kinds[k]->setChecked(fields->kinds[k] != 0);
    d.extraRow()->addWidget(kinds[k]);
  }
  if (d.exec() != QDialog::Accepted) return kDialogCancel;
  putRange(d.fields(), &fields->range);
  for (int k = 0; k < kSignalKinds; ++k) fields->kinds[k] = kinds[k]->isChecked() ? 1 : 0;
  return kDialogOk;
}

int32_t QtDialogHost::listDialog(const char16_t* dialogName, const char16_t* title, NamiListFields* fields) {
  // Both the record and its choice must be present. Only the enabled flag is written back here.
  if (!fields || !fields->choice) return kDialogCancel;
  ListEditorDialog d(toQString(upTo(dialogName, 64)), toQString(upTo(title, 64)), fields->choice,
                     fields->enabled != 0, parent_);
  if (d.exec() != QDialog::Accepted) return kDialogCancel;
  fields->enabled = d.isConditionEnabled() ? 1 : 0;
  return kDialogOk;
}

int32_t QtDialogHost::chooseFile(const char16_t* title, char16_t* path, int32_t length) {
  // The path already in the buffer, read up to length units, is where the chooser starts.
  const QString start = toQString(upTo(path, length));
  return putPath(QFileDialog::getOpenFileName(parent_, toQString(upTo(title, 256)), start), path, length);
}

int32_t QtDialogHost::chooseOpenFile(const char16_t* filter, char16_t* path, int32_t length) {
  const QString start = toQString(upTo(path, length));
  return putPath(QFileDialog::getOpenFileName(parent_, QString(), start, toQString(upTo(filter, 256))),
                 path, length);
}

}  // namespace candora::app
