#pragma once

#include <httplib.h>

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
// beyond that, connections wait for a worker.
class WorkerPool : public httplib::TaskQueue {
 public:
  WorkerPool(std::size_t minThreads, std::size_t maxThreads);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void enqueue(std::function<void()> fn) override;
  void shutdown() override;

  std::size_t Threads();

 private:
  void Work();
  void AddThreadLocked();

  std::size_t max_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool shutdown_ = false;
};

}  // namespace refserver
