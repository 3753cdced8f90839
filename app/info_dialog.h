// "INFO_DLG" (バージョン情報): the store's figures and load times, and the
// system's lines in their Linux form.
#pragma once

#include <QDialog>
#include <QStringList>

#include "session/session.h"

namespace candora::app {

// Group "本ソフト": counts, times and, with stocks loaded, the ranges.
QStringList programLines(const Session& s);
// Group "システム": Qt, compiler, libc, processors, kernel, page size, working set.
QStringList systemLines();

class InfoDialog final : public QDialog {
  Q_OBJECT
 public:
  InfoDialog(const Session& s, QWidget* parent);
};

}  // namespace candora::app
