/*
 * A mutex-guarded list of functions that any thread may fill and the frame loop empties.
 * RunPending takes the whole list in one go and runs it outside the lock.
 */
#include "engine/scene/MainThread.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/scene/Log.h"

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
  // Calling an empty std::function would throw bad_function_call, so it is never queued.
  if (!fn) return;
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.items.push_back(std::move(fn));
}

void MainThread::RunPending() {
  Queue& q = TheQueue();
  std::vector<std::function<void()>> batch;
  {
    // The lock ends with this block, so a posted function can call Post without deadlock; its work
    // lands in the emptied list.
    std::lock_guard lock(q.mutex);
    batch.swap(q.items);
  }
  // One failing function must not drop the rest of the batch.
  for (auto& fn : batch) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("engine: exception in posted work: ") + e.what());
    } catch (...) {
      Log::Error("engine: unknown exception in posted work");
    }
  }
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
