#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

namespace refserver {

// A mutex that admits its waiters in the order they came. Commands run one
// at a time; with an ordinary mutex a busy server lets the same few threads
// win again and again while others wait past the game's 10 s limit. In
// arrival order a command waits at most for the commands queued before it.
// Ownership passes straight to the first waiter, which alone is woken.
class FairMutex {
 public:
  void lock() {
    std::unique_lock lock(mu_);
    if (!held_ && waiters_.empty()) {
      held_ = true;
      return;
    }
    Waiter me;
    waiters_.push_back(&me);
    me.cv.wait(lock, [&] { return me.granted; });
  }
  void unlock() {
    std::lock_guard lock(mu_);
    if (waiters_.empty()) {
      held_ = false;
      return;
    }
    Waiter* next = waiters_.front();
    waiters_.pop_front();
    next->granted = true;  // held_ stays true: the lock is now the next waiter's
    next->cv.notify_one();
  }

 private:
  struct Waiter {
    std::condition_variable cv;
    bool granted = false;
  };
  std::mutex mu_;
  std::deque<Waiter*> waiters_;
  bool held_ = false;
};

}  // namespace refserver
