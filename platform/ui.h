// The two ways the core reaches the user. The program implements them with
// Qt, the companion with standard error and a terminal bar, tests with
// recorders.
#pragma once

#include <atomic>
#include <string>

namespace candora {

enum class Buttons { kOk, kYesNo };
enum class Answer { kOk, kYes, kNo };

class Messages {
 public:
  virtual ~Messages() = default;
  // Shows text under caption and returns the button pressed.
  virtual Answer show(const std::u16string& text, const std::u16string& caption,
                      Buttons buttons = Buttons::kOk) = 0;
};

// Standard captions.
inline const std::u16string kCaptionError = u"エラー";
inline const std::u16string kCaptionWarning = u"警告";
inline const std::u16string kCaptionMessage = u"メッセージ";

// The busy dialog's command set (2005-2012) plus the cancel flag long loops poll.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void open(const std::u16string& caption) { (void)caption; }
  virtual void close() {}
  virtual void setTotal(int total) = 0;                      // 2005
  virtual void setText(const std::u16string& text) = 0;      // 2006
  virtual void setSubText(const std::u16string& text) = 0;   // 2007
  virtual void step() = 0;                                   // 2008
  virtual void enableCancel(bool on) { (void)on; }           // 2010
  virtual void showCounter(bool on) { (void)on; }            // 2012
  // Lets a window system deliver pending events between items.
  virtual void pump() {}

  void cancel() { cancelled_.store(true); }                  // 2009
  bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  void resetCancel() { cancelled_.store(false); }

 private:
  std::atomic<bool> cancelled_{false};
};

// Does nothing and answers OK/Yes: for callers that have no user.
class NullProgress final : public Progress {
 public:
  void setTotal(int) override {}
  void setText(const std::u16string&) override {}
  void setSubText(const std::u16string&) override {}
  void step() override {}
};

}  // namespace candora
