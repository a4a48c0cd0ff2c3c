/*
 * Runs queued actions on one worker thread that sleeps on an event while idle. Enqueue raises the
 * event under the same lock the worker holds to find the queue empty and lower it, so no wake-up
 * is lost. Between tasks the event stays raised.
 */
#include "foundation/CorviThreadQueue.h"

#include <exception>
#include <memory>

#include "engine/scene/ServiceSlot.h"
#include "foundation/Debug.h"

void CorviThreadQueue::Event::Set() {
  {
    std::lock_guard guard(mutex);
    signaled = true;
  }
  cv.notify_all();
}

void CorviThreadQueue::Event::Reset() {
  std::lock_guard guard(mutex);
  signaled = false;
}

void CorviThreadQueue::Event::Wait() {
  std::unique_lock guard(mutex);
  // The predicate lets a Set made before the wait count and ignores spurious wake-ups.
  cv.wait(guard, [this] { return signaled; });
}

CorviThreadQueue& CorviThreadQueue::Instance() {
  return engine::ServiceSlot<CorviThreadQueue>::Get(
      [] { return std::make_unique<CorviThreadQueue>(); });
}

CorviThreadQueue::CorviThreadQueue() {
  // Must precede the thread start: a worker that reads false returns at once.
  running = true;
  worker = std::thread([this] { WorkerLoop(); });
}

CorviThreadQueue::~CorviThreadQueue() {
  Dispose();
  if (worker.joinable()) worker.join();
}

void CorviThreadQueue::Enqueue(Action task) {
  std::lock_guard guard(lock);
  taskQueue.push_back(std::move(task));
  queueEvent.Set();
  isExistQueueEvent = true;
}

void CorviThreadQueue::Dispose() {
  // Cleared before the Set, so the woken worker sees it and leaves without taking another task.
  running = false;
  isExistQueueEvent = false;
  queueEvent.Set();
}

void CorviThreadQueue::WorkerLoop() {
  while (true) {
    // Checked before every wait: a Dispose that lands between the empty check
    // and the reset below must not leave the worker blocked.
    if (!running) return;
    queueEvent.Wait();
    if (!running) return;
    Action task;
    {
      std::lock_guard guard(lock);
      if (taskQueue.empty()) {
        isExistQueueEvent = false;
        queueEvent.Reset();
      } else {
        task = std::move(taskQueue.front());
        taskQueue.pop_front();
      }
    }
    if (!task) continue;
    try {
      // Runs outside the lock, so a task may itself call Enqueue.
      task();
    } catch (...) {
      Debug::LogCurrentException(
          "foundation: a queued task failed; the queue stops and its waiting tasks are dropped");
      std::lock_guard guard(lock);
      running = false;
      taskQueue.clear();
    }
  }
}
