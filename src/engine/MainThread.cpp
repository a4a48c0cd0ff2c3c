/*
 * Queues functions from any thread and runs them, in posting order, on the thread that calls
 * RunPending.
 */
#include "engine/MainThread.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> items;
};

Queue& TheQueue() {
  static Queue q;
  return q;
}

}  // namespace

void MainThread::Post(std::function<void()> fn) {
  if (!fn) return;
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.items.push_back(std::move(fn));
}

void MainThread::RunPending() {
  Queue& q = TheQueue();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    // The functions run after the lock is released, so one of them may call Post without deadlock;
    // what it posts waits for the next RunPending.
    batch.swap(q.items);
  }
  for (auto& fn : batch) fn();
}

std::size_t MainThread::PendingCount() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.items.size();
}

void MainThread::Clear() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.items.clear();
}

}  // namespace engine
