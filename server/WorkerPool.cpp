#include "WorkerPool.h"

#include <algorithm>

namespace refserver {

WorkerPool::WorkerPool(std::size_t minThreads, std::size_t maxThreads)
    : max_(std::max<std::size_t>(1, maxThreads)) {
  std::lock_guard lock(mu_);
  for (std::size_t i = 0; i < std::min(minThreads, max_); ++i)
    AddThreadLocked();
}

WorkerPool::~WorkerPool() {
  shutdown();
}

void WorkerPool::AddThreadLocked() {
  threads_.emplace_back([this] { Work(); });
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
}

std::size_t WorkerPool::Threads() {
  std::lock_guard lock(mu_);
  return threads_.size();
}

void WorkerPool::Work() {
  for (;;) {
    std::function<void()> fn;
    {
      std::unique_lock lock(mu_);
      ++idle_;
      cv_.wait(lock, [this] { return shutdown_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;  // shut down with nothing left to serve
      fn = std::move(jobs_.front());
      jobs_.pop_front();
    }
    fn();
  }
}

}  // namespace refserver
