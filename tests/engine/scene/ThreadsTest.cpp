/*
 * Checks the two ways work crosses threads: functions posted to the main thread, and pool jobs
 * whose results come back through that same queue. Posted functions wait until a frame step runs
 * them, so the tests let the threads finish first, check that nothing has happened yet, then step
 * a frame and look at the results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/scene/MainThread.h"
#include "engine/scene/WorkerPool.h"
#include "support/HeadlessApp.h"

namespace {

using engine::MainThread;

class ThreadsTest : public support::HeadlessApp {};

TEST_F(ThreadsTest, PostKeepsEachThreadsOrderAndRunsAtTheNextFrame) {
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::pair<int, int>> seen;  // touched on the main thread only
  std::thread::id mainId = std::this_thread::get_id();
  bool allOnMain = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        MainThread::Post([&, t, i] {
          allOnMain = allOnMain && std::this_thread::get_id() == mainId;
          seen.emplace_back(t, i);
        });
      }
    });
  }
  for (auto& th : threads)
    th.join();
  // All 2000 functions are queued by now, yet none has run, because no frame has been stepped.
  EXPECT_TRUE(seen.empty());
  frames.Step();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
  EXPECT_TRUE(allOnMain);
  // next[t] is the number expected next from thread t. The threads may interleave freely, but each
  // one's numbers must come as 0, 1, 2 and so on.
  std::vector<int> next(kThreads, 0);
  for (auto [t, i] : seen) {
    EXPECT_EQ(i, next[t]) << "thread " << t;
    next[t] = i + 1;
  }
}

TEST_F(ThreadsTest, WorkPostedWhileRunningWaitsForTheNextFrame) {
  std::vector<int> order;
  MainThread::Post([&] {
    order.push_back(1);
    // Posted while the queue is being run, so it falls behind 2 and into the following frame.
    MainThread::Post([&] { order.push_back(3); });
  });
  MainThread::Post([&] { order.push_back(2); });
  frames.Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  frames.Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThreadsTest, AFailingPostedFunctionDoesNotDropTheRest) {
  int ran = 0;
  MainThread::Post([] { throw std::runtime_error("bad reply"); });
  MainThread::Post([&] { ++ran; });
  EXPECT_NO_THROW(frames.Step());
  EXPECT_EQ(ran, 1);
}

TEST_F(ThreadsTest, WorkerResultsComeBackOnlyThroughTheMainThread) {
  engine::WorkerPool pool(3);
  std::thread::id mainId = std::this_thread::get_id();
  // Raised on several worker threads at once, so it must be atomic; results is touched on the main
  // thread and can be a plain vector.
  std::atomic<int> offMain{0};
  std::vector<int> results;
  for (int i = 0; i < 20; ++i) {
    pool.Run<int>(
        [&, i] {
          if (std::this_thread::get_id() != mainId) ++offMain;
          return i * i;
        },
        [&](int r) {
          EXPECT_EQ(std::this_thread::get_id(), mainId);
          results.push_back(r);
        });
  }
  pool.WaitIdle();
  EXPECT_TRUE(results.empty());  // nothing until a frame runs the posted results
  frames.Step();
  EXPECT_EQ(offMain.load(), 20);
  ASSERT_EQ(results.size(), 20u);
  // Three workers finish in no fixed order, so the results are sorted; the largest is 19 * 19 =
  // 361.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results[19], 361);
}

TEST_F(ThreadsTest, AThrowingJobSkipsItsResultAndThePoolGoesOn) {
  // With a single worker, the second job can run only if that thread outlives the first job's
  // exception.
  engine::WorkerPool pool(1);
  bool failedDone = false;
  bool okDone = false;
  pool.Run([] { throw std::runtime_error("disk full"); }, [&] { failedDone = true; });
  pool.Run([] {}, [&] { okDone = true; });
  pool.WaitIdle();
  frames.Step();
  EXPECT_FALSE(failedDone);
  EXPECT_TRUE(okDone);
}

}  // namespace
