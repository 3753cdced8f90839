// A manual-reset event: once set it stays set until reset.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace candora {

class Event {
 public:
  void set() {
    std::lock_guard<std::mutex> lock(mu_);
    set_ = true;
    cv_.notify_all();
  }
  void reset() {
    std::lock_guard<std::mutex> lock(mu_);
    set_ = false;
  }
  bool isSet() const {
    std::lock_guard<std::mutex> lock(mu_);
    return set_;
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return set_; });
  }
  // True when set within the timeout.
  bool waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, timeout, [this] { return set_; });
  }

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  bool set_ = false;
};

// Processor count as the passes use it: at least 1, at most 64.
int processorCount();

}  // namespace candora
