/*
 * Supplies the command-line Messages and Progress. StderrMessages prints each message as one
 * "caption: text" line on standard error, counts it and answers without asking. TerminalProgress
 * redraws a 30-character bar in place when standard error is a terminal. Without a terminal it
 * prints the caption and only the first text of each phase. setTotal starts a phase, step advances
 * it, and close finishes the bar's line.
 */
#include "cli/cli_ui.h"

#include <unistd.h>

#include <cstdio>

#include "platform/codepage.h"

namespace candora::cli {

Answer StderrMessages::show(const std::u16string& text, const std::u16string& caption, Buttons buttons) {
  ++shown_;
  std::string body = toUtf8(text);
  while (!body.empty() && body.back() == '\n') body.pop_back();
  std::fprintf(stderr, "%s: %s\n", toUtf8(caption).c_str(), body.c_str());
  // No one can answer, so a yes/no question is taken as Yes and any other as Ok.
  return buttons == Buttons::kYesNo ? Answer::kYes : Answer::kOk;
}

TerminalProgress::TerminalProgress() : tty_(isatty(STDERR_FILENO)) {}

TerminalProgress::~TerminalProgress() { close(); }

void TerminalProgress::open(const std::u16string& caption) {
  if (!caption.empty()) std::fprintf(stderr, "%s\n", toUtf8(caption).c_str());
}

void TerminalProgress::close() {
  if (tty_ && total_ > 0) {
    // A last forced draw shows the final count, and the newline lets later output start on a fresh
    // line.
    draw(true);
    std::fprintf(stderr, "\n");
  }
  total_ = 0;
}

void TerminalProgress::setTotal(int total) {
  // Ends the previous phase's bar line before the new phase redraws from zero.
  if (tty_ && total_ > 0) std::fprintf(stderr, "\n");
  total_ = total;
  count_ = 0;
  phaseShown_ = false;
  draw(true);
}

void TerminalProgress::setText(const std::u16string& text) {
  text_ = toUtf8(text);
  // Without a terminal, one line per phase rather than one per stock.
  if (!tty_ && !phaseShown_ && !text_.empty()) {
    std::fprintf(stderr, "%s\n", text_.c_str());
    phaseShown_ = true;
  }
  draw(false);
}

void TerminalProgress::setSubText(const std::u16string& text) { subText_ = toUtf8(text); }

void TerminalProgress::step() {
  ++count_;
  draw(false);
}

void TerminalProgress::draw(bool force) {
  if (!tty_ || total_ <= 0) return;
  auto now = std::chrono::steady_clock::now();
  // Unforced redraws happen at most once every 100 ms, except when the count reaches the total, so
  // the full bar is always shown.
  if (!force && now - lastDraw_ < std::chrono::milliseconds(100) && count_ < total_) return;
  lastDraw_ = now;
  const int width = 30;
  // Example: count 7 of total 20 gives 7 * 30 / 20 = 10 '#' and 20 '.'; a count at or above the
  // total fills the whole bar.
  int filled = count_ >= total_ ? width : count_ * width / total_;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(width - filled), '.');
  std::fprintf(stderr, "\r[%s] %d/%d %s", bar.c_str(), count_, total_, text_.c_str());
  std::fflush(stderr);
}

std::string slashDate(StoreTime t) {
  const CivilDate d = breakDown(t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day);
  return buf;
}

}  // namespace candora::cli
