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
  std::unique_lock lock(mu_);
  jobs_.push_back(&mine);
  queued_.notify_one();
  mine.ran.wait(lock, [&] { return mine.done; });
  if (mine.error) std::rethrow_exception(mine.error);
}

void WriterThread::Loop() {
  std::unique_lock lock(mu_);
  for (;;) {
    queued_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left
    Job* job = jobs_.front();
    jobs_.pop_front();
    lock.unlock();
    try {
      (*job->fn)();
    } catch (...) {
      job->error = std::current_exception();
    }
    lock.lock();
    job->done = true;
    // Its owner reads the result once woken; this thread goes on at once.
    job->ran.notify_one();
  }
}

}  // namespace refserver
