#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <semaphore>
#include <thread>

namespace refserver {

// Runs jobs one at a time on a thread of its own, in the order they were
// handed in. `Run` blocks its caller until the job has run and rethrows what
// the job threw.
//
// The commands that write take turns on one SQLite connection. Passing the
// turn from one waiting request thread to the next (a fair mutex) costs a
// wake-up and a trip through the scheduler for every command: on a busy
// machine the turn sits with a thread that was woken but has not run yet,
// and the writes crawl while the processors are full of other work. This
// thread runs the queued jobs back to back and never waits for the next
// one's owner to be scheduled; each caller is woken once, with its result.
// It takes every queued job at once, and wakes each caller through the
// caller's own semaphore: the lock callers queue under is never one the
// thread must win back between two jobs.
class WriterThread {
 public:
  WriterThread();
  // Runs what is queued, then ends the thread.
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Called from a job (which already holds the turn), the job runs at once.
  void Run(const std::function<void()>& job);

 private:
  struct Job {
    const std::function<void()>* fn = nullptr;
    std::exception_ptr error;
    std::binary_semaphore ran{0};
  };
  void Loop();

  std::mutex mu_;
  std::condition_variable queued_;
  std::deque<Job*> jobs_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace refserver
