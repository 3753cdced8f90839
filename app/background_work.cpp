#include "app/background_work.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "app/busy_dialog.h"

namespace candora::app {
namespace {

// The calls the work makes for the interface thread. They pass through a
// queue under a lock of this file's own, and the work only wakes the
// interface thread's event loop: nothing of theirs crosses through Qt's
// event queue, whose locks the thread sanitizer cannot see.
class Handover {
 public:
  Handover()
      : interfaceThread_(QThread::currentThread()),
        dispatcher_(QAbstractEventDispatcher::instance(interfaceThread_)) {}

  // From the work: queued in order for the next drain().
  void post(std::function<void()> call) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back(std::move(call));
    }
    wake();
  }
  // Runs call on the interface thread, from the work waiting for it.
  void run(const std::function<void()>& call) {
    if (QThread::currentThread() == interfaceThread_) {  // waiting here would never end
      call();
      return;
    }
    bool ran = false;
    post([&] {
      call();
      std::lock_guard<std::mutex> lock(mutex_);
      ran = true;
      ranCall_.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex_);
    ranCall_.wait(lock, [&] { return ran; });
  }
  // From the work, last.
  void finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    wake();
  }
  // On the interface thread: runs what is queued; true once the work has
  // finished and all it queued has run.
  bool drain() {
    std::deque<std::function<void()>> now;
    bool finished;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      now.swap(calls_);
      finished = finished_;  // every call came before the finish
    }
    for (std::function<void()>& call : now) call();
    return finished;
  }

 private:
  void wake() {
    if (dispatcher_) dispatcher_->wakeUp();
  }
  QThread* interfaceThread_;
  QAbstractEventDispatcher* dispatcher_;
  std::mutex mutex_;
  std::condition_variable ranCall_;
  std::deque<std::function<void()>> calls_;
  bool finished_ = false;
};

class ForwardedProgress final : public Progress {
 public:
  ForwardedProgress(Handover* handover, BusyDialog* busy) : handover_(handover), busy_(busy) {}
  void open(const std::u16string& caption) override {
    handover_->post([b = busy_, caption] { b->open(caption); });
  }
  void close() override {
    handover_->post([b = busy_] { b->close(); });
  }
  void setTotal(int total) override {
    handover_->post([b = busy_, total] { b->setTotal(total); });
  }
  void setText(const std::u16string& text) override {
    handover_->post([b = busy_, text] { b->setText(text); });
  }
  void setSubText(const std::u16string& text) override {
    handover_->post([b = busy_, text] { b->setSubText(text); });
  }
  void step() override {
    handover_->post([b = busy_] { b->step(); });
  }
  void enableCancel(bool) override {}  // input is held back: nothing to press
  void showCounter(bool on) override {
    handover_->post([b = busy_, on] { b->showCounter(on); });
  }

 private:
  Handover* handover_;
  BusyDialog* busy_;
};

// A question waits for its answer, which the interface thread gives.
class ForwardedMessages final : public Messages {
 public:
  ForwardedMessages(Handover* handover, Messages* inner) : handover_(handover), inner_(inner) {}
  Answer show(const std::u16string& text, const std::u16string& caption, Buttons buttons) override {
    Answer a = Answer::kOk;
    handover_->run([&] { a = inner_->show(text, caption, buttons); });
    return a;
  }

 private:
  Handover* handover_;
  Messages* inner_;
};

}  // namespace

int runInBackground(const std::function<int(SessionUi&)>& work, Messages* messages, BusyDialog* busy,
                    const std::function<void()>& meanwhile) {
  Handover handover;
  ForwardedProgress progress(&handover, busy);
  ForwardedMessages forwarded(&handover, messages);
  SessionUi ui{&forwarded, &progress};
  int result = 0;
  busy->setPumping(false);  // the loop below delivers everything the pumps would
  std::thread worker([&] {
    result = work(ui);
    handover.finish();
  });
  if (meanwhile) meanwhile();
  // Not a QEventLoop: one would return at once if the program were told to
  // exit meanwhile, and a question the work asks would never be answered.
  // The timer bounds the wait should a wake-up ever be missed.
  QTimer tick;
  tick.start(50);
  while (!handover.drain())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  worker.join();
  busy->setPumping(true);
  return result;
}

}  // namespace candora::app
