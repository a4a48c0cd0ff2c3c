#include "foundation/CorviThreadQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Waits (bounded) until the worker reports the queue empty.
bool WaitUntilIdle(const CorviThreadQueue& queue) {
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (queue.ExistQueueEvent()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(CorviThreadQueue, RunsTasksInOrderOnOneOtherThread) {
  CorviThreadQueue queue;
  EXPECT_FALSE(queue.ExistQueueEvent());
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  queue.Enqueue([open] { open.wait(); });  // holds the worker until all are queued
  for (int i = 0; i < 50; ++i) {
    queue.Enqueue([&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  }
  EXPECT_TRUE(queue.ExistQueueEvent());
  gate.set_value();
  ASSERT_TRUE(WaitUntilIdle(queue));
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(order[static_cast<size_t>(i)], i);
  for (auto id : threads) {
    EXPECT_EQ(id, threads[0]);
    EXPECT_NE(id, std::this_thread::get_id());
  }
}

TEST(CorviThreadQueue, AFailingTaskStopsEveryLaterTask) {
  int ranAfter = 0;
  {
    CorviThreadQueue queue;
    std::promise<void> failed;
    queue.Enqueue([&] {
      failed.set_value();
      throw std::runtime_error("task failed");
    });
    ASSERT_EQ(failed.get_future().wait_for(10s), std::future_status::ready);
    queue.Enqueue([&] { ++ranAfter; });  // accepted, never run
    EXPECT_TRUE(queue.ExistQueueEvent());
  }  // the worker has ended here
  EXPECT_EQ(ranAfter, 0);
}

TEST(CorviThreadQueue, DisposeEndsAnIdleWorker) {
  auto queue = std::make_unique<CorviThreadQueue>();
  queue->Dispose();
  EXPECT_FALSE(queue->ExistQueueEvent());
  queue.reset();  // joins; hangs here if the worker did not end
  // The shared instance exists and starts idle.
  EXPECT_FALSE(CorviThreadQueue::Instance().ExistQueueEvent());
}

}  // namespace
