#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace refserver {

// The HTTPS server's workers. Each connection holds a worker for as long as
// it stays open (the server reads it blockingly), so a fixed pool lets a few
// idle sockets stall everyone else. This pool starts `minThreads` and adds one
// whenever a connection arrives with no worker free, up to `maxThreads`;
// beyond that, connections wait for a worker. A worker beyond the first
// `minThreads` that has had nothing to do for `idleTime` ends, so the
// threads of a burst are given back once it is over.
class WorkerPool : public httplib::TaskQueue {
 public:
  WorkerPool(std::size_t minThreads, std::size_t maxThreads, std::chrono::milliseconds idleTime);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void enqueue(std::function<void()> fn) override;
  void shutdown() override;

  std::size_t Threads();

 private:
  void Work();
  void AddThreadLocked();
  // Joins the workers that ended for want of work (they have left Work()).
  void JoinRetired();

  std::size_t min_;
  std::size_t max_;
  std::chrono::milliseconds idleTime_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::vector<std::thread> retired_;
  std::size_t idle_ = 0;
  bool shutdown_ = false;
};

}  // namespace refserver
