#include "app/background_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <thread>

#include "app/busy_dialog.h"

namespace candora::app {
namespace {

// Progress commands in the order the work gives them; queued calls to one
// receiver are delivered in order.
class ForwardedProgress final : public Progress {
 public:
  explicit ForwardedProgress(BusyDialog* busy) : busy_(busy) {}
  void open(const std::u16string& caption) override {
    post([b = busy_, caption] { b->open(caption); });
  }
  void close() override {
    post([b = busy_] { b->close(); });
  }
  void setTotal(int total) override {
    post([b = busy_, total] { b->setTotal(total); });
  }
  void setText(const std::u16string& text) override {
    post([b = busy_, text] { b->setText(text); });
  }
  void setSubText(const std::u16string& text) override {
    post([b = busy_, text] { b->setSubText(text); });
  }
  void step() override {
    post([b = busy_] { b->step(); });
  }
  void enableCancel(bool) override {}  // input is held back: nothing to press
  void showCounter(bool on) override {
    post([b = busy_, on] { b->showCounter(on); });
  }

 private:
  template <typename F>
  void post(F&& f) {
    QMetaObject::invokeMethod(busy_, std::forward<F>(f), Qt::QueuedConnection);
  }
  BusyDialog* busy_;
};

// A question waits for its answer on the interface thread.
class ForwardedMessages final : public Messages {
 public:
  ForwardedMessages(Messages* inner, QObject* context) : inner_(inner), context_(context) {}
  Answer show(const std::u16string& text, const std::u16string& caption, Buttons buttons) override {
    if (QThread::currentThread() == context_->thread()) return inner_->show(text, caption, buttons);
    Answer a = Answer::kOk;
    QMetaObject::invokeMethod(
        context_, [&] { a = inner_->show(text, caption, buttons); }, Qt::BlockingQueuedConnection);
    return a;
  }

 private:
  Messages* inner_;
  QObject* context_;
};

}  // namespace

int runInBackground(const std::function<int(SessionUi&)>& work, Messages* messages, BusyDialog* busy,
                    const std::function<void()>& meanwhile) {
  ForwardedProgress progress(busy);
  ForwardedMessages forwarded(messages, busy);
  SessionUi ui{&forwarded, &progress};
  std::atomic<bool> done{false};
  int result = 0;
  busy->setPumping(false);  // the loop below delivers everything the pumps would
  std::thread worker([&] {
    result = work(ui);
    done = true;
    QMetaObject::invokeMethod(busy, [] {}, Qt::QueuedConnection);  // wakes the loop
  });
  if (meanwhile) meanwhile();
  // Not a QEventLoop: one would return at once if the program were told to
  // exit meanwhile, and a question the work asks would never be answered.
  while (!done) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  worker.join();
  QCoreApplication::sendPostedEvents(busy);  // the progress posted last
  busy->setPumping(true);
  return result;
}

}  // namespace candora::app
