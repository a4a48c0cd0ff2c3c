#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A first-in-first-out queue of actions run one after another by a single
// background thread. A task that throws stops the queue for good: later tasks
// are accepted but never run. ExistQueueEvent is true from an Enqueue until
// the worker has found the queue empty after running everything before it.
class CorviThreadQueue {
 public:
  using Action = std::function<void()>;

  // The single queue, created on first use and kept to the end of the process.
  static CorviThreadQueue& Instance();

  CorviThreadQueue();
  ~CorviThreadQueue();
  CorviThreadQueue(const CorviThreadQueue&) = delete;
  CorviThreadQueue& operator=(const CorviThreadQueue&) = delete;

  void Enqueue(Action task);
  bool ExistQueueEvent() const { return isExistQueueEvent.load(); }
  // Stops the worker: it ends once the task it is running (if any) returns.
  void Dispose();

 private:
  // A manual-reset event.
  class Event {
   public:
    void Set();
    void Reset();
    void Wait();

   private:
    std::mutex mutex;
    std::condition_variable cv;
    bool signaled = false;
  };

  void WorkerLoop();

  std::mutex lock;  // guards taskQueue
  std::deque<Action> taskQueue;
  std::atomic<bool> isExistQueueEvent{false};
  std::atomic<bool> running{false};
  Event queueEvent;
  std::thread worker;
};
