#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/scene/MainThread.h"

namespace engine {

// A few worker threads for work that must not hold up a frame (decrypting and
// parsing replies, writing files). A job never touches game state: its result
// comes back only through MainThread::Post, so `done` runs on the main thread
// at the start of a later frame. A job that throws is reported and its `done`
// is not called.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads = 2);
  // Jobs not yet begun are dropped; running ones finish (and still post).
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Run(std::function<void()> work, std::function<void()> done = {});

  template <class R>
  void Run(std::function<R()> work, std::function<void(R)> done) {
    Run([work = std::move(work), done = std::move(done)]() mutable {
      auto result = std::make_shared<R>(work());
      MainThread::Post([done, result]() mutable {
        if (done) done(std::move(*result));
      });
    });
  }

  // Blocks until no job is queued or running.
  void WaitIdle();
  std::size_t threadCount() const { return threads_.size(); }

  // The process-wide pool (two threads).
  static WorkerPool& Shared();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  std::size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
