/*
 * Runs queued jobs on a fixed set of threads and hands their follow-ups to the main-thread queue.
 * Run appends under the mutex and wakes one thread; Loop takes the oldest job, runs it unlocked
 * and counts it in busy_ meanwhile, which WaitIdle watches together with the queue.
 */
#include "engine/scene/WorkerPool.h"

#include <exception>
#include <memory>

#include "engine/scene/ServiceSlot.h"

#include "engine/scene/Log.h"

namespace engine {

WorkerPool::WorkerPool(std::size_t threads) {
  // The main-thread queue must outlive every pool, the shared one included.
  (void)MainThread::PendingCount();
  if (threads == 0) threads = 1;
  for (std::size_t i = 0; i < threads; ++i)
    threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Loop leaves once stopping_ is set and the queue is empty, so the joins below wait just for
    // jobs already running.
    jobs_.clear();
  }
  wake_.notify_all();
  for (auto& t : threads_)
    t.join();
}

void WorkerPool::Run(std::function<void()> work, std::function<void()> done) {
  if (!work) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back([work = std::move(work), done = std::move(done)]() mutable {
      work();
      if (done) MainThread::Post(std::move(done));
    });
  }
  wake_.notify_one();
}

// Must not be called from a job: that job counts in busy_ itself, so the wait would never end.
void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_ && jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Counted under the same lock as the pop, so WaitIdle cannot find the queue empty while this
      // job is in hand but uncounted.
      ++busy_;
    }
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("engine: exception in a worker job: ") + e.what());
    } catch (...) {
      Log::Error("engine: unknown exception in a worker job");
    }
    {
      std::lock_guard lock(mutex_);
      --busy_;
    }
    idle_.notify_all();
  }
}

WorkerPool& WorkerPool::Shared() {
  return ServiceSlot<WorkerPool>::Get([] { return std::make_unique<WorkerPool>(2); });
}

}  // namespace engine
