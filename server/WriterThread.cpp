#include "WriterThread.h"

#include <pthread.h>

namespace refserver {

WriterThread::WriterThread() : thread_([this] { Loop(); }) {
  // Named, so a profile or a thread list shows the one thread every write takes turns on.
  pthread_setname_np(thread_.native_handle(), "state writer");
}

WriterThread::~WriterThread() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  queued_.notify_one();
  thread_.join();
}

void WriterThread::Run(const std::function<void()>& job) {
  if (std::this_thread::get_id() == thread_.get_id()) {
    job();
    return;
  }
  Job mine;
  mine.fn = &job;
  {
    std::lock_guard lock(mu_);
    jobs_.push_back(&mine);
  }
  queued_.notify_one();
  mine.ran.acquire();
  if (mine.error) std::rethrow_exception(mine.error);
}

void WriterThread::Loop() {
  std::deque<Job*> batch;
  for (;;) {
    {
      std::unique_lock lock(mu_);
      queued_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left
      batch.swap(jobs_);
    }
    for (Job* job : batch) {
      try {
        (*job->fn)();
      } catch (...) {
        job->error = std::current_exception();
      }
      // Its owner reads the result once woken; this thread goes on at once.
      job->ran.release();
    }
    batch.clear();
  }
}

}  // namespace refserver
