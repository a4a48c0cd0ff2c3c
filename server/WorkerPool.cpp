#include "WorkerPool.h"

#include <algorithm>

namespace refserver {

WorkerPool::WorkerPool(std::size_t minThreads, std::size_t maxThreads,
                       std::chrono::milliseconds idleTime)
    : min_(std::min(minThreads, std::max<std::size_t>(1, maxThreads))),
      max_(std::max<std::size_t>(1, maxThreads)),
      idleTime_(idleTime) {
  std::lock_guard lock(mu_);
  for (std::size_t i = 0; i < min_; ++i)
    AddThreadLocked();
}

WorkerPool::~WorkerPool() {
  shutdown();
}

void WorkerPool::AddThreadLocked() {
  threads_.emplace_back([this] { Work(); });
}

void WorkerPool::JoinRetired() {
  std::vector<std::thread> done;
  {
    std::lock_guard lock(mu_);
    done.swap(retired_);
  }
  for (auto& t : done)
    if (t.joinable()) t.join();
}

void WorkerPool::enqueue(std::function<void()> fn) {
  {
    std::lock_guard lock(mu_);
    if (shutdown_) return;
    jobs_.push_back(std::move(fn));
    // Every queued job needs a worker of its own: it may hold it for a
    // whole keep-alive connection.
    if (idle_ < jobs_.size() && threads_.size() < max_) AddThreadLocked();
  }
  cv_.notify_one();
  JoinRetired();
}

void WorkerPool::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mu_);
    shutdown_ = true;
    threads.swap(threads_);
  }
  cv_.notify_all();
  for (auto& t : threads)
    if (t.joinable()) t.join();
  JoinRetired();
}

std::size_t WorkerPool::Threads() {
  std::size_t n;
  {
    std::lock_guard lock(mu_);
    n = threads_.size();
  }
  JoinRetired();
  return n;
}

void WorkerPool::Work() {
  for (;;) {
    std::function<void()> fn;
    {
      std::unique_lock lock(mu_);
      ++idle_;
      bool woken = cv_.wait_for(lock, idleTime_, [this] { return shutdown_ || !jobs_.empty(); });
      --idle_;
      if (!woken) {
        if (threads_.size() <= min_) continue;
        // Nothing to do for the idle time: this worker ends, and the next
        // enqueue (or the shutdown) joins it.
        auto self = std::find_if(threads_.begin(), threads_.end(), [](const std::thread& t) {
          return t.get_id() == std::this_thread::get_id();
        });
        if (self == threads_.end()) continue;  // taken by the shutdown, which joins it
        retired_.push_back(std::move(*self));
        threads_.erase(self);
        return;
      }
      if (jobs_.empty()) return;  // shut down with nothing left to serve
      fn = std::move(jobs_.front());
      jobs_.pop_front();
    }
    fn();
  }
}

}  // namespace refserver
