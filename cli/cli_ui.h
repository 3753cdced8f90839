// The companion's Messages and Progress: text on standard error, a bar when
// standard error is a terminal.
#pragma once

#include <chrono>
#include <string>

#include "platform/dates.h"
#include "platform/ui.h"

namespace candora::cli {

class StderrMessages final : public Messages {
 public:
  Answer show(const std::u16string& text, const std::u16string& caption, Buttons buttons) override;
  int shown() const { return shown_; }

 private:
  int shown_ = 0;
};

class TerminalProgress final : public Progress {
 public:
  TerminalProgress();
  ~TerminalProgress() override;
  void open(const std::u16string& caption) override;
  void close() override;
  void setTotal(int total) override;
  void setText(const std::u16string& text) override;
  void setSubText(const std::u16string& text) override;
  void step() override;

 private:
  void draw(bool force);
  bool tty_;
  int total_ = 0;
  int count_ = 0;
  std::string text_;
  std::string subText_;
  bool phaseShown_ = false;
  std::chrono::steady_clock::time_point lastDraw_;
};

// "YYYY/MM/DD".
std::string slashDate(StoreTime t);

}  // namespace candora::cli
