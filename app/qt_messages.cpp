/*
 * Converts between std::u16string and QString, and implements the two Messages: a modal box and a
 * standard-error writer.
 */
#include "app/qt_messages.h"

#include <QMessageBox>
#include <cstdio>

namespace candora::app {

QString toQString(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string fromQString(const QString& s) {
  // Copies the QString's UTF-16 units one for one, with no terminator needed.
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

Answer BoxMessages::show(const std::u16string& text, const std::u16string& caption, Buttons buttons) {
  QMessageBox box(buttons == Buttons::kYesNo ? QMessageBox::Question : QMessageBox::Warning,
                  toQString(caption), toQString(text),
                  buttons == Buttons::kYesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                  parent_);
  box.setObjectName(QStringLiteral("MessageBox"));
  const int r = box.exec();
  // An Ok-only box always answers kOk. Otherwise only the Yes button gives kYes, and any other way
  // of closing gives kNo.
  if (buttons == Buttons::kOk) return Answer::kOk;
  return r == QMessageBox::Yes ? Answer::kYes : Answer::kNo;
}

Answer StderrMessages::show(const std::u16string& text, const std::u16string& caption, Buttons buttons) {
  ++shown;
  std::fprintf(stderr, "%s: %s\n", toQString(caption).toUtf8().constData(),
               toQString(text).toUtf8().constData());
  // Yes/No questions are answered Yes; every other kind is answered Ok.
  return buttons == Buttons::kYesNo ? Answer::kYes : Answer::kOk;
}

}  // namespace candora::app
