// Messages for the program: message boxes with the exact caption, text and
// buttons; and, for unattended runs, standard error (nobody would answer a box).
#pragma once

#include <QWidget>

#include "platform/ui.h"

namespace candora::app {

class BoxMessages final : public Messages {
 public:
  explicit BoxMessages(QWidget* parent) : parent_(parent) {}
  Answer show(const std::u16string& text, const std::u16string& caption, Buttons buttons) override;

 private:
  QWidget* parent_;
};

// Writes "caption: text" on standard error and answers Yes (an unattended
// run goes on as far as it can), counting what it wrote.
class StderrMessages final : public Messages {
 public:
  Answer show(const std::u16string& text, const std::u16string& caption, Buttons buttons) override;
  int shown = 0;
};

QString toQString(const std::u16string& s);
std::u16string fromQString(const QString& s);

}  // namespace candora::app
